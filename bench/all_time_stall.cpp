// The longest the UI thread's event loop stalls while a season's all-time list
// (50,000 registrations) arrives over HTTP from a Core on loopback and is read into
// records: a timer ticking every millisecond records its largest gap. The list is
// read on the Core client's decoder thread, so the UI thread only receives the bytes
// and takes the records back.

#include "fake_core.h"
#include "sample_registrations.h"
#include "platform/clock.h"
#include "services/api_service.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

using namespace vorn;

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
    for (auto _ : state) {
        ApiService api(core.baseUrl(), QStringLiteral("token"), clock);
        QElapsedTimer sinceTick;
        double gap = 0;
        QTimer ticker;
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gap = std::max(gap, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        QElapsedTimer wall;
        wall.start();
        sinceTick.start();
        ticker.start();
        const QList<Registration> all = QCoro::waitFor(api.getRegistrations(std::nullopt));
        ticker.stop();
        if (all.size() != count) {
            state.SkipWithError("the list did not arrive whole");
            return;
        }
        worstGapMs = std::max(worstGapMs, gap);
        wallMs = double(wall.nsecsElapsed()) / 1e6;
    }
    state.counters["longest_stall_ms"] = worstGapMs;
    state.counters["load_wall_ms"] = wallMs;
}
BENCHMARK(BM_AllTimeListStall)->Arg(5000)->Arg(50000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
