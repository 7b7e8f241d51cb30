// The check-in desk on a busy day: a poll of 2,000 registrations that brings an
// equal list (counter: widgets it changed) and one that changed one guest,
// and the search field filtering per keystroke with 50,000 registrations of all
// days loaded, as the desk does it (its frame, then the rest of the matches at the
// next turn) and as the rules alone.

#include "fake_platform.h"
#include "kit/text_field.h"
#include "state_shapes.h"
#include "stations/host_station.h"
#include "stations/host_station_model.h"
#include "widget_bench.h"

namespace {

using namespace vorn;

const char* const kStages[] = {"registered", "checked_in", "elf_processed", "photographed",
                               "previewing",  "checkout",   "complete",      "cancelled"};
const char* const kFirst[] = {"Ada", "Bo", "Chen", "Dara", "Eli", "Femi", "Gus", "Hana"};
const char* const kLast[] = {"Berg", "Okafor", "Raman", "Sato", "Moreau", "Nwosu", "Lind", "Ruiz"};

// Built afresh each time, as a poll's parse does: equal values, separate texts.
QList<Registration> registrations(int count, int dayOffset)
{
    QList<Registration> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        Registration r;
        r.id = 1 + i + dayOffset * 100000;
        r.firstName = QString::fromLatin1(kFirst[i % 8]);
        r.lastName = QStringLiteral("%1 %2").arg(QString::fromLatin1(kLast[(i / 8) % 8])).arg(i);
        r.code = QStringLiteral("K%1").arg(i + dayOffset * 7, 5, 10, QLatin1Char('0'));
        r.email = QStringLiteral("guest%1@example.org").arg(i);
        r.phone = QStringLiteral("555%1").arg(i, 7, 10, QLatin1Char('0'));
        r.status = QString::fromLatin1(kStages[i % 8]);
        r.sortOrder = i;
        r.createdAt = QStringLiteral("2026-12-%1T09:%2:00")
                          .arg(16 - dayOffset % 15, 2, 10, QLatin1Char('0'))
                          .arg(i % 60, 2, 10, QLatin1Char('0'));
        if (i % 2 == 0) {
            r.reservationTime = QStringLiteral("2026-12-16T%1:%2:00")
                                    .arg(9 + i % 8, 2, 10, QLatin1Char('0'))
                                    .arg(i % 4 * 15, 2, 10, QLatin1Char('0'));
        }
        list.append(r);
    }
    return list;
}

QList<Registration> allDays(int count)
{
    QList<Registration> all;
    all.reserve(count);
    for (int day = 1; all.size() < count; ++day) {
        all.append(registrations(std::min(2000, count - static_cast<int>(all.size())), day));
    }
    return all;
}

struct Desk {
    test::FakePlatform platform;
    AppState state{platform.services()};
    bench::BenchWindow window;
    HostStation* station = nullptr;

    explicit Desk(int day, int all = 0)
    {
        test::setUpCoordinated(state, QStringLiteral("http://127.0.0.1:9"), StationType::host);
        test::editStatus(state, [](ConnectionStatus& c) { c.connected = true; });
        test::editData(state, [&](StationData& d) {
            d.registrations = registrations(day, 0);
            d.overview = OverviewStats{.totalRegistered = day};
            if (all > 0) {
                d.allTimeList = allDays(all);
            }
        });
        window.show();
        station = new HostStation(state);
        window.add(station);
        station->renderNow();
        window.paint();
    }
};

void BM_UnchangedPoll2000(benchmark::State& state)
{
    Desk desk(2000);
    int touched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::editData(desk.state, [](StationData& d) { d.registrations = registrations(2000, 0); });
        state.ResumeTiming();
        desk.station->renderNow();
        QCoreApplication::processEvents();
        touched += desk.station->lastRenderChanges();
    }
    state.counters["widgets_touched"] = touched;
}
BENCHMARK(BM_UnchangedPoll2000)->Unit(benchmark::kMillisecond);

// A poll in which one guest of the 2,000 changed (what the desk renders after the
// decoder has read a changed answer): every card is compared, one is redrawn.
void BM_OneChangedPoll2000(benchmark::State& state)
{
    Desk desk(2000);
    int touched = 0;
    qsizetype n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::editData(desk.state, [&](StationData& d) {
            d.registrations = registrations(2000, 0);
            d.registrations[1000].firstName = QStringLiteral("Changed %1").arg(n++);
        });
        state.ResumeTiming();
        desk.station->renderNow();
        QCoreApplication::processEvents();
        touched += desk.station->lastRenderChanges();
    }
    state.counters["widgets_touched_per_poll"] = double(touched) / double(state.iterations());
}
BENCHMARK(BM_OneChangedPoll2000)->Unit(benchmark::kMillisecond);

const QStringList& typedTerms()
{
    static const QStringList typed = {QStringLiteral("b"),      QStringLiteral("be"),
                                      QStringLiteral("ber"),    QStringLiteral("berg"),
                                      QStringLiteral("berg 1"), QStringLiteral("k00"),
                                      QStringLiteral("zzz")};
    return typed;
}

// What one keystroke costs the desk until its frame is painted: the term, the
// sections' first rows and the previous visits over 50,000 registrations of all
// days, and painting the whole window.
void BM_KeystrokeWith50000(benchmark::State& state)
{
    Desk desk(2000, 50000);
    qsizetype n = 0;
    for (auto _ : state) {
        desk.station->searchField()->setText(typedTerms()[n++ % typedTerms().size()]);
        desk.window.repaint();
        state.PauseTiming();
        desk.station->renderNow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeystrokeWith50000)->Unit(benchmark::kMillisecond);

// What follows a keystroke at the next turn of the event loop: the rest of each
// section's matches, below the fold.
void BM_KeystrokeRestWith50000(benchmark::State& state)
{
    Desk desk(2000, 50000);
    qsizetype n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        desk.station->searchField()->setText(typedTerms()[n++ % typedTerms().size()]);
        desk.window.repaint();
        state.ResumeTiming();
        desk.station->renderNow();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeRestWith50000)->Unit(benchmark::kMillisecond);

// The rules alone, as the desk runs them: the day's sections and their matches,
// and the previous visits of one term over the index of all days.
void BM_FilterRulesWith50000(benchmark::State& state)
{
    const QList<Registration> day = registrations(2000, 0);
    RegistrationSearchIndex dayIndex(kHostSearchFields);
    dayIndex.index(day);
    RegistrationSearchIndex all(kHostSearchFields);
    all.index(allDays(50000));
    qsizetype n = 0;
    for (auto _ : state) {
        const QString& term = typedTerms()[n++ % typedTerms().size()];
        benchmark::DoNotOptimize(hostSections(day, {}));
        benchmark::DoNotOptimize(dayIndex.matchingIds(term));
        benchmark::DoNotOptimize(previousVisits(all, term, QStringLiteral("2026-12-16")));
    }
}
BENCHMARK(BM_FilterRulesWith50000)->Unit(benchmark::kMillisecond);

}  // namespace

VORN_WIDGET_BENCHMARK_MAIN()
