// The longest the UI thread's event loop stalls while a season's all-time list
// (50,000 registrations) arrives over HTTP from a Core on loopback and is read into
// records: a timer ticking every millisecond records its largest gap. The list is
// read on the Core client's decoder thread, so the UI thread only takes in the
// bytes and the records.
//
// BM_AllTimeListStall times the Core client alone. BM_AllTimeListAtTheDesk times
// what a check-in desk goes through when its list is loaded again (it is kept for
// 30 seconds): the new list arrives, replaces the one before, and the desk, whose
// search field holds a name, searches the new one; the old list is freed once
// nobody holds it any more.

#include "fake_core.h"
#include "kit/text_field.h"
#include "platform/clock.h"
#include "sample_registrations.h"
#include "services/api_service.h"
#include "station_harness.h"
#include "stations/host_section.h"
#include "stations/host_station.h"
#include "stations/host_station_model.h"
#include "widget_bench.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

using namespace vorn;

// Records the largest gap between the ticks of a timer every millisecond.
class GapMeter {
public:
    GapMeter()
    {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            worst_ = std::max(worst_, double(sinceTick_.nsecsElapsed()) / 1e6);
            sinceTick_.restart();
        });
        sinceTick_.start();
        ticker_.start();
    }
    double worstMs() const { return worst_; }

private:
    QTimer ticker_;
    QElapsedTimer sinceTick_;
    double worst_ = 0;
};

void BM_AllTimeListStall(benchmark::State& state)
{
    const int count = int(state.range(0));
    test::FakeCore core;
    core.start();
    core.answer(QStringLiteral("GET"), QStringLiteral("/api/registrations"),
                test::FakeAnswer::text(bench::registrations(count, 1), 200, "application/json"));
    const Clock clock;
    double worstGapMs = 0;
    double wallMs = 0;
    // The list before is let go only once the next one is there, as a station does.
    QList<Registration> held;
    for (auto _ : state) {
        ApiService api(core.baseUrl(), QStringLiteral("token"), clock);
        QElapsedTimer wall;
        wall.start();
        const GapMeter meter;
        QList<Registration> all = QCoro::waitFor(api.getRegistrations(std::nullopt));
        if (all.size() != count) {
            state.SkipWithError("the list did not arrive whole");
            return;
        }
        worstGapMs = std::max(worstGapMs, meter.worstMs());
        wallMs = double(wall.nsecsElapsed()) / 1e6;
        held = std::move(all);
    }
    state.counters["longest_stall_ms"] = worstGapMs;
    state.counters["load_wall_ms"] = wallMs;
}
BENCHMARK(BM_AllTimeListStall)->Arg(5000)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_AllTimeListAtTheDesk(benchmark::State& state)
{
    const int count = int(state.range(0));
    test::StationHarness harness;
    // Each load brings a season that differs in one guest from the one before.
    const QByteArray seasons[] = {bench::registrations(count, 1), bench::registrations(count, 2)};
    const QByteArray day = bench::registrations(200, 1);
    auto loads = std::make_shared<std::atomic<int>>(0);
    harness.venue.core.answer(QStringLiteral("GET"), QStringLiteral("/api/registrations"),
                              [&seasons, day, loads](const test::RecordedRequest& r) {
                                  if (r.query.hasQueryItem(QStringLiteral("date"))) {
                                      return test::FakeAnswer::text(day, 200, "application/json");
                                  }
                                  return test::FakeAnswer::text(seasons[loads->fetch_add(1) % 2],
                                                                200, "application/json");
                              });
    harness.storeSetup(harness.venue.url(), StationType::host);
    AppState& app = harness.start();
    bench::BenchWindow window;
    auto* desk = new HostStation(app);
    window.add(desk);
    window.show();
    // Typing a name has the desk load the list.
    desk->searchField()->setText(QStringLiteral("nguy"));
    bench::runUntil(
        [&] { return !app.allTimeLoading() && app.allTimeRegistrations().size() == count; });
    desk->renderNow();

    double worstGapMs = 0;
    for (auto _ : state) {
        app.invalidateAllTimeRegistrations();
        const Registration* beforeData = app.allTimeRegistrations().constData();
        const GapMeter meter;
        QCoro::waitFor(app.ensureAllTimeRegistrationsLoaded());
        if (app.allTimeRegistrations().constData() == beforeData ||
            app.allTimeRegistrations().size() != count) {
            state.SkipWithError("the list was not loaded again");
            return;
        }
        // The desk searches the new list as the app has it render; the old list goes
        // once nothing holds it.
        QElapsedTimer settle;
        settle.start();
        bench::runUntil([&] { return settle.elapsed() > 1500; });
        worstGapMs = std::max(worstGapMs, meter.worstMs());
        if (desk->section(hostkeys::previousVisits)->isHidden()) {
            state.SkipWithError("the desk shows no earlier visits of the name");
            return;
        }
    }
    state.counters["longest_stall_ms"] = worstGapMs;
}
BENCHMARK(BM_AllTimeListAtTheDesk)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VORN_WIDGET_BENCHMARK_MAIN()
