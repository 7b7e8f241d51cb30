// The entitlements desk's search with a season of 50,000 registrations of earlier
// days loaded: what a keystroke costs until the window is painted, for terms that
// match many, some, few or none of them.

#include "fake_platform.h"
#include "kit/text_field.h"
#include "state_shapes.h"
#include "stations/entitlements_model.h"
#include "stations/entitlements_station.h"
#include "widget_bench.h"

namespace {

using namespace vorn;

QList<Registration> season(int count)
{
    static const char* const first[] = {"Ada", "Bo", "Chen", "Dara", "Eli", "Femi", "Gus", "Hana"};
    QList<Registration> all;
    all.reserve(count);
    for (int i = 0; i < count; ++i) {
        Registration r;
        r.id = i + 1;
        r.firstName = QString::fromLatin1(first[i % 8]);
        r.lastName = QStringLiteral("Berg %1").arg(i);
        r.code = QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0'));
        r.email = QStringLiteral("guest%1@example.org").arg(i);
        r.status = QStringLiteral("complete");
        r.createdAt = QStringLiteral("2026-12-01T10:00:00");
        all.append(r);
    }
    return all;
}

struct Desk {
    test::FakePlatform platform;
    AppState state{platform.services()};
    bench::BenchWindow window;
    EntitlementsStation* station = nullptr;

    Desk()
    {
        test::setUpCoordinated(state, QStringLiteral("http://127.0.0.1:9"),
                               StationType::entitlements);
        test::editStatus(state, [](ConnectionStatus& c) { c.connected = true; });
        test::editData(state, [&](StationData& d) {
            d.allTimeList = season(50000);
            d.entitlementConfig.enabled = true;
        });
        window.show();
        station = new EntitlementsStation(state);
        window.add(station);
        station->renderNow();
        window.paint();
    }
};

const char* const kTerms[] = {"ada", "berg 4", "k0001", "zzz"};

// One keystroke that brings a term's matches, until the window is painted; the
// field is cleared between, untimed. The counter is the number of matches.
void BM_KeystrokeWith50000(benchmark::State& state)
{
    Desk desk;
    const QString term = QString::fromLatin1(kTerms[state.range(0)]);
    for (auto _ : state) {
        desk.station->searchField()->setText(term);
        desk.station->renderNow();
        desk.window.paint();
        state.PauseTiming();
        desk.station->searchField()->clear();
        desk.station->renderNow();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(term.toStdString());
    state.counters["matches"] =
        static_cast<double>(entitlementRows(term, {}, desk.state.allTimeRegistrations()).size());
}
BENCHMARK(BM_KeystrokeWith50000)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace

VORN_WIDGET_BENCHMARK_MAIN()
