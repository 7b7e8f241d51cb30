// What the looping animations cost the whole process, in per cent of one core,
// while they show and while their window is minimised: a camera station that lost
// its Core (the "Lost connection" banner and the pulsing red border) and the start
// screen looking for a Core (radar rings and the edge glow). Each figure is the
// process's CPU time over a few seconds of the event loop divided by the wall time,
// so it includes painting into the window's backing store (offscreen here; a real
// display adds the copy to the screen on top).

#include "fake_platform.h"
#include "kit/navigator.h"
#include "run_task.h"
#include "screens/start/start_screen.h"
#include "screens/station/station_screen.h"
#include "services/standalone_store.h"
#include "state_shapes.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>

#include <functional>
#include <memory>

namespace {

using namespace vorn;
using vorn::test::runTask;

constexpr int kMeasureMs = 4000;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the event loop for `ms` and gives the process's CPU use over it.
double cpuPercentOver(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double before = cpuSeconds();
    wall.start();
    loop.exec();
    return 100.0 * (cpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
}

struct Window {
    test::FakePlatform platform;
    AppState state{platform.services()};
    StandaloneStore standalone{platform.preferences, platform.clock};
    QWidget window;

    Window()
    {
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.resize(1180, 820);
    }

    void show(QWidget* screen, bool minimised)
    {
        window.layout()->addWidget(screen);
        window.show();
        if (minimised) {
            window.showMinimized();
        }
        // Settles the first layout and paint, which are not what is measured.
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }
};

void measure(benchmark::State& state, const std::function<void(Window&)>& open)
{
    const bool minimised = state.range(0) != 0;
    double percent = 0;
    for (auto _ : state) {
        Window w;
        open(w);
        if (minimised) {
            w.window.showMinimized();
        }
        percent = cpuPercentOver(kMeasureMs);
    }
    state.counters["cpu_percent"] = percent;
    state.SetLabel(minimised ? "minimised" : "shown");
}

void BM_LostConnectionPulse(benchmark::State& state)
{
    measure(state, [](Window& w) {
        // Nothing answers on the discard port of this computer: the station keeps
        // showing that it lost its Core.
        test::setUpCoordinated(w.state, QStringLiteral("http://127.0.0.1:9"), StationType::camera);
        test::editStatus(w.state, [](ConnectionStatus& c) { c.connected = false; });
        w.show(new Navigator(new StationScreen(w.state, w.standalone)), false);
    });
}
BENCHMARK(BM_LostConnectionPulse)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// The same station connected, with nothing moving: what the pulse's figure is
// measured against.
void BM_ConnectedStationAtRest(benchmark::State& state)
{
    measure(state, [](Window& w) {
        test::setUpCoordinated(w.state, QStringLiteral("http://127.0.0.1:9"), StationType::camera);
        test::editStatus(w.state, [](ConnectionStatus& c) { c.connected = true; });
        w.show(new Navigator(new StationScreen(w.state, w.standalone)), false);
    });
}
BENCHMARK(BM_ConnectedStationAtRest)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

void BM_StartScreenSearching(benchmark::State& state)
{
    measure(state, [](Window& w) {
        // A coordinated device that knows no Core yet.
        runTask(w.state.loadPreferences());
        w.state.settings().setAppMode(AppMode::coordinated);
        w.show(new StartScreen(w.state), false);
    });
}
BENCHMARK(BM_StartScreenSearching)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
