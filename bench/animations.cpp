// What the looping animations cost the whole process, in per cent of one core,
// while they show and while their window is minimised: a camera station that lost
// its Core (the "Lost connection" banner and the pulsing red border), the start
// screen looking for a Core (radar rings and the edge glow), and the idle
// slideshow's transitions between two photographs. Each figure is the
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
#include "widget_bench.h"
#include "widgets/idle_slideshow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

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
    bench::BenchWindow window{{1180, 820}};

    void show(QWidget* screen, bool minimised)
    {
        window.add(screen);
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

// A photograph-like picture: smooth colour with fine grain, as a camera saves it.
QString writePhoto(const QTemporaryDir& dir, int seed)
{
    QImage photo(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            const unsigned grain = (unsigned(x) * 2654435761U ^ unsigned(y + seed) * 40503U) >> 28;
            line[x] =
                qRgb((x / 8 + seed * 70) % 256, (y / 6 + int(grain)) % 256, (x + y) / 14 % 256);
        }
    }
    const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(seed));
    photo.save(path, "JPG", 85);
    return path;
}

// One transition (0 fade, 1 slide, 2 zoom) from one photograph to the next: the
// process's CPU use while it runs, and averaged over a slide's whole time on
// screen (a transition every `idleSlide`), which is what a screensaver left on all
// day costs.
void BM_IdleSlideshowTransition(benchmark::State& state)
{
    const auto transition = static_cast<IdleTransition>(state.range(0));
    const Timings timings;
    QTemporaryDir dir;
    const QString first = writePhoto(dir, 1);
    const QString second = writePhoto(dir, 2);
    double during = 0;
    for (auto _ : state) {
        Window w;
        auto* slideshow = new IdleSlideshow;
        w.show(slideshow, false);
        slideshow->present(0, IdleSlide{.picture = first, .card = {}}, transition,
                           timings.idleTransition);
        QEventLoop loaded;
        QTimer::singleShot(1000, &loaded, &QEventLoop::quit);
        loaded.exec();
        slideshow->present(1, IdleSlide{.picture = second, .card = {}}, transition,
                           timings.idleTransition);
        // The second picture is decoded on a worker first; the transition follows.
        bench::runUntil([&] { return slideshow->transitioning(); });
        QElapsedTimer wall;
        const double before = cpuSeconds();
        wall.start();
        bench::runUntil([&] { return !slideshow->transitioning(); });
        during = 100.0 * (cpuSeconds() - before) / (double(wall.nsecsElapsed()) / 1e9);
    }
    state.counters["cpu_percent_during"] = during;
    state.counters["cpu_percent_over_a_slide"] =
        during * double(timings.idleTransition.count()) / double(timings.idleSlide.count());
    state.SetLabel(transition == IdleTransition::fade    ? "fade"
                   : transition == IdleTransition::slide ? "slide"
                                                         : "zoom");
}
BENCHMARK(BM_IdleSlideshowTransition)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

VORN_WIDGET_BENCHMARK_MAIN()
