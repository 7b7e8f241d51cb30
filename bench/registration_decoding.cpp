// Decoding the registrations list (what every 3-second poll does, and the all-time
// list behind station search) against the bare JSON parse of the same bytes.
// BM_Decode times, interleaved in each iteration: nlohmann's bare parse, the fast
// parser's bare parse, the app's decode from the bytes to the records, and the
// decode as it was before the fast parser (nlohmann, element by element), and the
// walk: the fast parse, a default record per element and every member's key found
// in an index of the keys, reading no value — what any decode into these records
// does before it reads one, so the least a decode can cost here. It reports
// the least time of each over the iterations as counters in milliseconds, with the
// ratios the goals are set in. Freeing the records is timed apart (free_ms): the
// app frees a list when the next answer replaces it. The times are the thread's CPU
// time, which other work on a shared machine disturbs less than the wall clock.

#include "json/key_index.h"
#include "json/object_list_decoder.h"
#include "models/registration.h"
#include "models/registration_fields.h"

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace {

using vorn::Json;

// Appends rather than prepends: g++ 12 at -O3 warns falsely (-Wrestrict) about
// a literal + std::string.
std::string cat(std::initializer_list<std::string_view> parts)
{
    std::string out;
    for (std::string_view part : parts) {
        out.append(part);
    }
    return out;
}

// A realistic registration: about thirty keys, accented and non-Latin names,
// stamps, a station marker, packages, savings and notes.
Json makeRegistration(int i)
{
    static const std::array<const char*, 8> firstNames = {
        "Élodie", "Zoë", "Mateo", "Ava", "Søren", "Aiko", "Chloé", "李娜",
    };
    static const std::array<const char*, 8> lastNames = {
        "Nguyễn", "O'Brien", "García", "Smith", "Ødegård", "Tanaka", "Dubois", "王",
    };
    static const std::array<const char*, 7> statuses = {
        "registered", "checked_in", "elf_processed", "photographed",
        "previewing", "checkout",   "complete",
    };
    const unsigned r = static_cast<unsigned>(i) * 2654435761U;
    const std::string first = firstNames[r % firstNames.size()];
    const std::string last = lastNames[(r >> 8) % lastNames.size()];
    const std::string n = std::to_string(i);
    const std::string minute = std::to_string(10 + i % 50);

    Json o = Json::object();
    o["id"] = i + 1;
    o["event_id"] = 3;
    o["sync_id"] = cat({"bk_", std::to_string(r % 100000)});
    o["code"] = cat({"A-", std::to_string(1000 + i)});
    o["first_name"] = first;
    o["last_name"] = last;
    o["email"] = cat({"family", n, "@example.org"});
    o["phone"] = cat({"(555) 010-", std::to_string(1000 + i % 9000)});
    o["child_name"] = i % 3 == 0 ? "Lily 🎄" : "Noah";
    o["postal_code"] = cat({"H2X 1Y", std::to_string(i % 10)});
    o["street_address"] = cat({n, " Rue Sainte-Catherine"});
    o["date_of_birth"] = nullptr;
    o["age_range"] = "3-5";
    o["group_size"] = 1 + i % 5;
    o["optins"] = R"({"marketing":true,"sms":false})";
    o["notes"] = i % 4 == 0 ? "Twins, one is shy" : "";
    o["order_text"] = nullptr;
    o["promo_code"] = i % 5 == 0 ? "JOY25" : "";
    o["status"] = statuses[r % statuses.size()];
    o["status_display"] = nullptr;
    o["reservation_time"] = cat({std::to_string(9 + i % 8), ":", i % 2 ? "05" : "30"});
    o["is_late"] = i % 7 == 0;
    o["sort_order"] = i;
    o["is_retake"] = false;
    o["is_queue_active"] = i % 2 == 0;
    o["created_at"] = cat({"2026-12-16T09:", minute, ":00.123456-05:00"});
    o["updated_at"] = cat({"2026-12-16T10:", minute, ":00Z"});
    o["current_station"] = "elf";
    o["structured_notes"] = {{"Wish", "a red bike 🚲"}, {"Allergy", "none"}};
    o["station_marker"] = {{"booking_type", i % 6 == 0 ? "vip" : "standard"},
                           {"type_label", nullptr},
                           {"package_name", "Gold"},
                           {"fill", "#FFD700"},
                           {"border", "#B8860B"}};
    o["added_packages"] = Json::array({
        {{"label", "Gold Package"}, {"includes", "3 prints, 1 frame"}, {"qty", 1}},
        {{"label", ""}, {"name", "Ornament"}, {"includes", nullptr}, {"qty", 2}},
    });
    o["booking_table"] = cat({"T", std::to_string(i % 12)});
    o["savings"] = Json::array({{{"code", "JOY25"}, {"amount", "5.00"}, {"label", "Joy"}}});
    o["amount_prepaid"] = 25.5;
    o["optin"] = true;
    o["email_uploaded"] = false;
    return o;
}

const QByteArray& payload(int count)
{
    static std::map<int, QByteArray> cache;
    auto& bytes = cache[count];
    if (bytes.isEmpty()) {
        Json list = Json::array();
        for (int i = 0; i < count; ++i) {
            list.push_back(makeRegistration(i));
        }
        bytes = vorn::json::dump(list);
    }
    return bytes;
}

// A std::chrono clock over the calling thread's CPU time.
struct ThreadCpuClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<ThreadCpuClock>;
    static constexpr bool is_steady = true;

    static time_point now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return time_point(std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec));
    }
};

// The decode before the fast parser: nlohmann, one element at a time.
QList<vorn::Registration> decodeAsBefore(const QByteArray& bytes)
{
    return vorn::json::streamedObjectList<vorn::Registration>(
        bytes, [](vorn::Registration& r, const Json& object) {
            vorn::registration_fields::readRegistration(r, object);
        });
}

// The least time of each part over the iterations: on a machine shared with other
// work, a part is only ever slowed down by it.
struct Fastest {
    ThreadCpuClock::duration least = ThreadCpuClock::duration::max();

    void add(ThreadCpuClock::duration d) { least = std::min(least, d); }
    double ms() const { return std::chrono::duration<double, std::milli>(least).count(); }
};

// Every key of makeRegistration, in a KeyIndex as the decoder's table has them.
const vorn::json::KeyIndex& registrationKeys()
{
    static const vorn::json::KeyIndex index = [] {
        std::vector<std::string_view> keys;
        static const Json sample = makeRegistration(0);
        for (const auto& [key, value] : sample.items()) {
            keys.push_back(key);
        }
        return vorn::json::KeyIndex(keys);
    }();
    return index;
}

QList<vorn::Registration> walk(const QByteArray& bytes)
{
    using namespace vorn::json;
    QList<vorn::Registration> out;
    withFastParse(bytes, [&](const JsonView& root) {
        out.reserve(static_cast<qsizetype>(sizeOf(root)));
        forEachElement(root, [&](const JsonView& element) {
            int found = 0;
            forEachRawMember(element, [&](std::string_view key, const JsonView& value) {
                found += registrationKeys().find(key) + static_cast<int>(kindOf(value));
            });
            out.emplaceBack().id = found;
        });
    });
    return out;
}

void BM_Decode(benchmark::State& state)
{
    using Clock = ThreadCpuClock;
    const QByteArray& bytes = payload(static_cast<int>(state.range(0)));
    Fastest nlohmannParse;
    Fastest fastParse;
    Fastest decode;
    Fastest freeing;
    Fastest before;
    Fastest walked;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(vorn::json::parse(bytes));
        const auto t1 = Clock::now();
        vorn::json::withFastParse(
            bytes, [](const vorn::json::JsonView& root) { benchmark::DoNotOptimize(root); });
        const auto t2 = Clock::now();
        nlohmannParse.add(t1 - t0);
        fastParse.add(t2 - t1);
        {
            QList<vorn::Registration> records = vorn::Registration::listFromJson(bytes);
            benchmark::DoNotOptimize(records);
            const auto t3 = Clock::now();
            decode.add(t3 - t2);
            records = {};
            freeing.add(Clock::now() - t3);
        }
        const auto t4 = Clock::now();
        {
            QList<vorn::Registration> records = decodeAsBefore(bytes);
            benchmark::DoNotOptimize(records);
            before.add(Clock::now() - t4);
        }
        const auto t5 = Clock::now();
        {
            QList<vorn::Registration> records = walk(bytes);
            benchmark::DoNotOptimize(records);
            walked.add(Clock::now() - t5);
        }
    }
    state.counters["nlohmann_parse_ms"] = nlohmannParse.ms();
    state.counters["fast_parse_ms"] = fastParse.ms();
    state.counters["decode_ms"] = decode.ms();
    state.counters["free_ms"] = freeing.ms();
    state.counters["before_ms"] = before.ms();
    state.counters["walk_ms"] = walked.ms();
    // Goal: at most 2.
    state.counters["decode_per_fast_parse"] = decode.ms() / fastParse.ms();
    state.counters["before_per_decode"] = before.ms() / decode.ms();
    state.counters["walk_per_fast_parse"] = walked.ms() / fastParse.ms();
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

// Each part alone, for a profiler or a quick look at one figure.
void BM_NlohmannParse(benchmark::State& state)
{
    const QByteArray& bytes = payload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::json::parse(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_FastParse(benchmark::State& state)
{
    const QByteArray& bytes = payload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        vorn::json::withFastParse(
            bytes, [](const vorn::json::JsonView& root) { benchmark::DoNotOptimize(root); });
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_DecodeOnly(benchmark::State& state)
{
    const QByteArray& bytes = payload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorn::Registration::listFromJson(bytes));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_Decode)->Arg(100)->Arg(1000)->Arg(10000)->Arg(50000)->MinTime(5.0)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_NlohmannParse)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastParse)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
