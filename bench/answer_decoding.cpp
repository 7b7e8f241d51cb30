// What a poll's answer costs the UI thread once it is read on the decoder's worker:
// a day of 2,000 registrations answered unchanged (the digest matches: the records
// of last time come back) or changed (read in full on the worker), against reading
// it on the UI thread as before; and the hop to the worker for a small answer
// against reading it at once, which sets the decoder's inline limit.
// Times are the UI thread's CPU time (the worker's is not counted), least of the
// iterations, in milliseconds.

#include "models/registration.h"
#include "sample_registrations.h"
#include "services/answer_decoder.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <string>

namespace {

using vorn::AnswerDecoder;
using vorn::Json;
using vorn::Registration;
using vorn::bench::registrations;

double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QList<Registration> viaDecoder(AnswerDecoder& decoder, const QByteArray& body)
{
    std::function<QList<Registration>(const QByteArray&)> read = [](const QByteArray& b) {
        return Registration::listFromJson(b);
    };
    return QCoro::waitFor(decoder.decode(QStringLiteral("/api/registrations"), body, read));
}

void BM_DayPoll(benchmark::State& state)
{
    const QByteArray a = registrations(2000, 1);
    const QByteArray b = registrations(2000, 2);
    AnswerDecoder decoder;
    viaDecoder(decoder, a);
    double unchanged = 1e9, changed = 1e9, onUiThread = 1e9;
    bool flip = false;
    for (auto _ : state) {
        double t0 = threadMs();
        benchmark::DoNotOptimize(viaDecoder(decoder, flip ? a : b));
        double t1 = threadMs();
        benchmark::DoNotOptimize(viaDecoder(decoder, flip ? a : b));  // the same again
        double t2 = threadMs();
        benchmark::DoNotOptimize(Registration::listFromJson(flip ? a : b));
        double t3 = threadMs();
        changed = std::min(changed, t1 - t0);
        unchanged = std::min(unchanged, t2 - t1);
        onUiThread = std::min(onUiThread, t3 - t2);
        flip = !flip;
    }
    state.counters["body_kb"] = double(a.size()) / 1024;
    state.counters["unchanged_ui_ms"] = unchanged;
    state.counters["changed_ui_ms"] = changed;
    state.counters["before_ui_ms"] = onUiThread;
    state.counters["before_over_changed"] = onUiThread / changed;
}
BENCHMARK(BM_DayPoll)->Iterations(40)->Unit(benchmark::kMillisecond);

// A small answer: read at once, or sent to the worker (forced by a queued read).
void BM_SmallAnswer(benchmark::State& state)
{
    const QByteArray body = registrations(int(state.range(0)), 1);
    double inlineMs = 1e9, hopMs = 1e9, wallHopMs = 1e9;
    for (auto _ : state) {
        AnswerDecoder decoder;
        double t0 = threadMs();
        benchmark::DoNotOptimize(Registration::listFromJson(body));
        double t1 = threadMs();
        // A large unkeyed read first puts the small one behind it on the worker.
        std::function<int(const QByteArray&)> nothing = [](const QByteArray& b) {
            return int(b.size());
        };
        auto ahead = decoder.decode(QString(), QByteArray(AnswerDecoder::inlineLimit, ' '),
                                    nothing);
        std::function<QList<Registration>(const QByteArray&)> read = [](const QByteArray& b) {
            return Registration::listFromJson(b);
        };
        auto start = std::chrono::steady_clock::now();
        double t2 = threadMs();
        auto small = decoder.decode(QString(), body, read);
        benchmark::DoNotOptimize(QCoro::waitFor(std::move(small)));
        double t3 = threadMs();
        auto wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
        QCoro::waitFor(std::move(ahead));
        inlineMs = std::min(inlineMs, t1 - t0);
        hopMs = std::min(hopMs, t3 - t2);
        wallHopMs = std::min(wallHopMs, wall.count());
    }
    state.counters["body_kb"] = double(body.size()) / 1024;
    state.counters["inline_ui_ms"] = inlineMs;
    state.counters["worker_ui_ms"] = hopMs;
    state.counters["worker_wall_ms"] = wallHopMs;
}
BENCHMARK(BM_SmallAnswer)->Arg(2)->Arg(10)->Arg(50)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
