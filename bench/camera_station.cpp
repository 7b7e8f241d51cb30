// The camera station with 1,000 customers in its queue and 1,000 registrations
// of the day: the first render (cards made, laid out and painted), a poll that
// brings an equal list (what every 3-second poll usually does), and a poll in
// which one customer changed.

#include "stations/camera_station.h"
#include "fake_platform.h"
#include "state_shapes.h"
#include "widget_bench.h"
#include "widgets/queue_card.h"

namespace {

using namespace vorn;

constexpr int kCustomers = 1000;

// Built afresh each time, as a poll's parse does: equal values, separate texts.
QList<Registration> queue()
{
    QList<Registration> list;
    list.reserve(kCustomers);
    // Fields derive from i alone, so two calls give records equal in every value; a random or
    // time-based field here would turn the unchanged poll into a changed one.
    for (int i = 0; i < kCustomers; ++i) {
        Registration r;
        r.id = 1000 + i;
        r.firstName = QStringLiteral("Guest");
        r.lastName = QStringLiteral("Number %1").arg(i);
        r.code = QStringLiteral("K%1").arg(i, 4, 10, QLatin1Char('0'));
        r.status = QStringLiteral("checked_in");
        r.groupSize = 1 + i % 4;
        r.isQueueActive = i % 3 == 0;
        // Even i only, so i % 4 is 0 or 2 and the minutes come out as 00 or 30: i = 10 gives 12 +
        // 3 = 15 and 2 * 15 = 30, hence 15:30. Odd customers have no reservation time.
        if (i % 2 == 0) {
            r.reservationTime = QStringLiteral("2025-12-15T%1:%2:00")
                                    .arg(12 + i % 7, 2, 10, QLatin1Char('0'))
                                    .arg(i % 4 * 15, 2, 10, QLatin1Char('0'));
        }
        if (i % 10 == 0) {
            StationMarkerPayload marker;
            marker.bookingType = QStringLiteral("vip");
            marker.fill = QStringLiteral("#F5D76E");
            marker.packageName = QStringLiteral("Gold");
            r.stationMarker = marker;
        }
        list.append(r);
    }
    return list;
}

// The queue's customers again under the same ids, with every seventh moved to a later stage: i = 0
// is previewing, 7 is checkout, 14 is complete. The queue list itself still has them as
// checked_in.
QList<Registration> day()
{
    QList<Registration> list = queue();
    const char* stages[] = {"previewing", "checkout", "complete"};
    for (int i = 0; i < list.size(); i += 7) {
        list[i].status = QString::fromLatin1(stages[i % 3]);
    }
    return list;
}

// Member order matters: state is built from platform's services, and destruction in reverse takes
// the window down before the state that the station was given.
struct Screen {
    test::FakePlatform platform;
    AppState state{platform.services()};
    bench::BenchWindow window;
    CameraStation* station = nullptr;

    // The data is in place and the window's show events are handled before a station exists, so
    // open() covers the station's work alone.
    Screen()
    {
        state.settings().setStationType(StationType::camera);
        test::editStatus(state, [](ConnectionStatus& c) { c.connected = true; });
        test::editData(state, [](StationData& d) {
            d.queue = queue();
            d.registrations = day();
        });
        window.show();
        QCoreApplication::processEvents();
    }

    // Must run before anything uses station, which is null until then.
    void open()
    {
        station = new CameraStation(state);
        window.add(station);
        station->renderNow();
        window.paint();
    }

    // Replaces the data only; the caller renders, which lets the benchmarks keep this step
    // untimed.
    void poll(QList<Registration> q, QList<Registration> d)
    {
        test::editData(state, [&](StationData& data) {
            data.queue = std::move(q);
            data.registrations = std::move(d);
        });
    }
};

void BM_FirstRender(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = std::make_unique<Screen>();
        state.ResumeTiming();
        screen->open();
        state.PauseTiming();
        screen.reset();
        // Deferred deletions wait for an event loop, and none runs here; delivering them now keeps
        // them out of the next timed pass.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstRender)->Unit(benchmark::kMillisecond);

void BM_UnchangedRender(benchmark::State& state)
{
    Screen screen;
    screen.open();
    for (auto _ : state) {
        state.PauseTiming();
        screen.poll(queue(), day());
        state.ResumeTiming();
        screen.station->renderNow();
        // Timed as well, so that events posted by the render count towards the poll.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_UnchangedRender)->Unit(benchmark::kMicrosecond);

void BM_OneCardChanged(benchmark::State& state)
{
    Screen screen;
    screen.open();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QList<Registration> changed = queue();
        // The flag alternates, n = 1 giving false and n = 2 true, so from the second poll on each
        // list differs from the last; a fixed value would soon measure equal lists.
        changed[5].isQueueActive = ++n % 2 == 0;
        screen.poll(std::move(changed), day());
        state.ResumeTiming();
        screen.station->renderNow();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_OneCardChanged)->Unit(benchmark::kMicrosecond);

}  // namespace

VORN_WIDGET_BENCHMARK_MAIN()
