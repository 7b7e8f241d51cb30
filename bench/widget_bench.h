#pragma once

// What the benchmarks of screens share: the window a screen is measured in, a way
// to run the event loop until something holds, and their main(), which runs
// Google Benchmark inside a QApplication.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QSize>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

namespace vorn::bench {

// A window whose whole area is one column for the screen under measure; shown by
// the benchmark when it is ready.
class BenchWindow : public QWidget {
public:
    explicit BenchWindow(QSize size = {1280, 800})
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        resize(size);
    }

    void add(QWidget* screen) { layout()->addWidget(screen); }

    // Until the window is painted, so that the cost of showing what changed counts.
    void paint()
    {
        QCoreApplication::processEvents();
        repaint();
    }
};

// Runs the event loop until `done` holds, looking every 10 ms.
inline void runUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer look;
    look.setInterval(10);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    look.start();
    if (!done()) {
        loop.exec();
    }
}

// Offscreen unless QT_QPA_PLATFORM says otherwise, so that a run can be watched.
inline int runWidgetBenchmarks(int argc, char** argv)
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

}  // namespace vorn::bench

#define VORN_WIDGET_BENCHMARK_MAIN()                         \
    int main(int argc, char** argv)                          \
    {                                                        \
        return vorn::bench::runWidgetBenchmarks(argc, argv); \
    }
