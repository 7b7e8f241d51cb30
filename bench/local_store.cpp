// The local store with 5,000 registrations of the day: what one change costs the
// UI thread (the save is only handed to the writer thread), against serialising
// the whole list there as a save through the preference store must; the queue,
// overview and schedule reads of every poll; and the writer's own work per save.

#include "services/local_store.h"
#include "fake_platform.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace vorn;

namespace {

constexpr int kRecords = 5000;

// One store of the day, filled once and shared by the benchmarks.
struct Venue {
    QTemporaryDir dir;
    test::FakePlatform platform;
    std::unique_ptr<LocalStore> store;

    Venue()
    {
        store = std::make_unique<LocalStore>(platform.preferences, platform.clock, file());
        QCoro::waitFor(store->load());
        for (int i = 0; i < kRecords; ++i) {
            Json request = Json::object();
            request["first_name"] = "Firstname" + std::to_string(i);
            request["last_name"] = "Lastname";
            request["email"] = "family" + std::to_string(i) + "@example.org";
            request["phone"] = "+1 555 010 " + std::to_string(1000 + i);
            request["child_name"] = "Ann; Bo";
            request["child_age"] = "4; 7";
            request["group_size"] = 4;
            request["notes"] = "Prefers the blue backdrop; one child is shy of the beard.";
            request["postal_code"] = "10115";
            if (i % 2 == 0) {
                request["reservation_time"] = "2026-12-16T" + std::to_string(10 + i % 6) + ":" +
                                              std::to_string(10 + i % 50) + ":00.000";
            }
            const qint64 id = store->createRegistration(request).id;
            // Spread over the stages: registered, checked in, then 1 to 4 advances
            // (photographed ... complete), checked in again, cancelled.
            const int stage = i % 8;
            if (stage == 7) {
                store->move(StageMove::cancel, id);
            } else if (stage > 0) {
                store->move(StageMove::checkIn, id);
                for (int step = 1; step < stage && stage < 6; ++step) {
                    store->move(StageMove::advance, id);
                }
            }
        }
        store->waitForSaves();
    }

    QString file() const { return dir.filePath(QStringLiteral("local_store.json")); }
};

Venue& venue()
{
    static Venue v;
    return v;
}

// One change on the UI thread: the record is copied and changed, and the whole
// state handed to the writer, which keeps writing the newest state meanwhile.
void BM_OneChange(benchmark::State& state)
{
    LocalStore& store = *venue().store;
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.reassign(
            id, (id % 2 != 0) ? QStringLiteral("camera") : QStringLiteral("preview")));
        id = id % kRecords + 1;
    }
    store.waitForSaves();
}
BENCHMARK(BM_OneChange)->Unit(benchmark::kMicrosecond);

// Baseline: the whole list as one JSON text, as a save through the preference
// store would have to make it on the UI thread after every change.
void BM_WholeListAsText(benchmark::State& state)
{
    const QList<Json> objects = venue().store->storedObjects();
    for (auto _ : state) {
        Json list = Json::array();
        for (const Json& o : objects) {
            list.push_back(o);
        }
        benchmark::DoNotOptimize(json::dump(list));
    }
}
BENCHMARK(BM_WholeListAsText)->Unit(benchmark::kMicrosecond);

// The writer thread's work for one save: the file's text, written, synced and
// renamed over the old file. This is how far the disk can trail the screen.
void BM_WriterSave(benchmark::State& state)
{
    LocalStore& store = *venue().store;
    qint64 id = 1;
    for (auto _ : state) {
        store.move(StageMove::start, id);
        store.waitForSaves();
        id = id % kRecords + 1;
    }
}
BENCHMARK(BM_WriterSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GetQueueCamera(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(venue().store->getQueue(QStringLiteral("camera")));
    }
}
BENCHMARK(BM_GetQueueCamera)->Unit(benchmark::kMicrosecond);

void BM_GetQueueHost(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(venue().store->getQueue(QStringLiteral("host")));
    }
}
BENCHMARK(BM_GetQueueHost)->Unit(benchmark::kMicrosecond);

void BM_GetOverview(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(venue().store->getOverview());
    }
}
BENCHMARK(BM_GetOverview)->Unit(benchmark::kMicrosecond);

void BM_GetRegistrationsForToday(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            venue().store->getRegistrationsForDate(QStringLiteral("2026-12-16")));
    }
}
BENCHMARK(BM_GetRegistrationsForToday)->Unit(benchmark::kMicrosecond);

void BM_GenerateSchedule(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(venue().store->generateSchedule());
    }
}
BENCHMARK(BM_GenerateSchedule)->Unit(benchmark::kMicrosecond);

// Entering Local Mode: reading and decoding the 5,000 records once per run.
void BM_Load(benchmark::State& state)
{
    venue().store->waitForSaves();
    for (auto _ : state) {
        LocalStore store(venue().platform.preferences, venue().platform.clock, venue().file());
        QCoro::waitFor(store.load());
        benchmark::DoNotOptimize(store.nextId());
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    venue();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
