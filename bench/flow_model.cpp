// The overview station's flow model over a day of 5,000 guests: what one poll
// costs it (taking the poll's list and working out the board's figures), over the
// whole day from opening to close; the same at the end of the day from the
// registrations the poll decoded, once with guests moving and once when nothing
// moved; and the day's history: making its text (on the writer thread) and the
// copy of the model a save hands over (on the UI thread).

#include "models/flow_model.h"
#include "flow_line.h"

#include <benchmark/benchmark.h>

using namespace vorn;
using namespace vorn::test;

namespace {

constexpr int kGuests = 5000;
constexpr int kPollSeconds = 3;
constexpr int kDaySeconds = 12 * 3600;

const QDateTime opening(QDate(2026, 12, 17), QTime(9, 0));

// Guests arrive every 8 s until 5,000 have come; the camera keeps up only just.
FlowLine busyDay()
{
    FlowLine line(opening);
    line.arrivalEvery = 8;
    line.arrivalLimit = kGuests;
    line.service = {6, 8, 6, 6, 5};
    line.pollEvery = kPollSeconds;
    return line;
}

// Every poll of the day, opening to close: the line is run outside the timing.
void DayOfPolls(benchmark::State& state)
{
    FlowLine line = busyDay();
    FlowModel model;
    qint64 moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<FlowSighting>& seen = line.run(kPollSeconds);
        const QDateTime at = line.now();
        state.ResumeTiming();
        moved += model.observe(at, seen) ? 1 : 0;
        benchmark::DoNotOptimize(model.figures());
    }
    state.counters["guests"] = static_cast<double>(line.arrived());
    state.counters["polls_with_moves"] = static_cast<double>(moved);
}
BENCHMARK(DayOfPolls)->Iterations(kDaySeconds / kPollSeconds)->Unit(benchmark::kMicrosecond);

// The end of the day, from the poll's registrations as the station holds them.
struct Evening {
    FlowModel model;
    FlowLine line = busyDay();
    QList<Registration> registrations;

    Evening()
    {
        for (int t = 0; t < kDaySeconds; t += kPollSeconds) {
            const std::vector<FlowSighting>& seen = line.run(kPollSeconds);
            model.observe(line.now(), seen);
        }
        const std::vector<FlowSighting>& seen = line.run(0);
        for (const FlowSighting& s : seen) {
            Registration r;
            r.id = s.id;
            r.status = s.place == FlowPlace::done
                           ? QStringLiteral("complete")
                           : flowStageStatus(static_cast<FlowStage>(s.place));
            registrations.append(r);
        }
    }
};

Evening& evening()
{
    static Evening e;
    return e;
}

void EndOfDayPollNothingMoved(benchmark::State& state)
{
    Evening& e = evening();
    FlowModel model = e.model;
    QDateTime at = e.line.now();
    for (auto _ : state) {
        at = at.addSecs(kPollSeconds);
        model.observe(at, e.registrations);
        benchmark::DoNotOptimize(model.figures());
    }
    state.counters["registrations"] = static_cast<double>(e.registrations.size());
}
BENCHMARK(EndOfDayPollNothingMoved)->Unit(benchmark::kMicrosecond);

// Every poll moves ten guests one stage on and back (a worst case of changes).
void EndOfDayPollTenMoves(benchmark::State& state)
{
    Evening& e = evening();
    FlowModel model = e.model;
    QList<Registration> moved = e.registrations;
    QDateTime at = e.line.now();
    bool forward = true;
    for (auto _ : state) {
        state.PauseTiming();
        for (qsizetype i = 0; i < 10; ++i) {
            Registration& r = moved[i * 7];
            r.status = forward ? QStringLiteral("checkout") : QStringLiteral("previewing");
        }
        forward = !forward;
        at = at.addSecs(kPollSeconds);
        state.ResumeTiming();
        model.observe(at, moved);
        benchmark::DoNotOptimize(model.figures());
    }
}
BENCHMARK(EndOfDayPollTenMoves)->Unit(benchmark::kMicrosecond);

// The day's history as the text the station writes (every 15 s at most).
void HistoryText(benchmark::State& state)
{
    const FlowModel& model = evening().model;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray text = model.toJson();
        bytes = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(HistoryText)->Unit(benchmark::kMillisecond);

// What a save costs the UI thread: the copy of the model handed to the writer.
void HistoryHandOver(benchmark::State& state)
{
    const FlowModel& model = evening().model;
    for (auto _ : state) {
        FlowModel copy = model;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(HistoryHandOver)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
