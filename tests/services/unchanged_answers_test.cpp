// A poll whose answer is the same as last time changes nothing and renders nothing:
// the station keeps the very records it had. A different answer shows. One row per
// polled loader.

#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;

namespace {

// One polled loader: the Core gives first until the station has settled, then second. The load
// call has to be one that fetches path for this type of station, or the changed answer would never
// show.
struct PollCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    StationType station;
    const char* path;
    Json first;
    Json second;
    std::function<QCoro::Task<>(AppState&)> load;
    // True when the state shows `second`.
    std::function<bool(const AppState&)> showsSecond;
};

// Only the stamp differs between the two answers. The registration stays 1, so a new timestamp
// alone has to count as a change.
Json handoff(const char* stamp)
{
    return Json{{"has_handoff", true}, {"registration_id", 1}, {"timestamp", stamp}};
}

Json schedule(int slot)
{
    return Json{{"has_schedule", true},
                {"time_slots", Json::array({Json{{"slot_id", slot}, {"start_time", "10:00"}}})}};
}

bool firstName(const QList<Registration>& list, const char* name)
{
    // The empty check comes first because first() must not be called on an empty list.
    return !list.isEmpty() && list.first().firstName == QString::fromUtf8(name);
}

std::vector<PollCase> pollCases()
{
    // Large enough that the day's list is read on the worker.
    Json day = Json::array();
    for (int i = 1; i <= 200; ++i) {
        day.push_back(registrationJson(i, "registered"));
    }
    Json dayChanged = day;
    // Index 199 is id 200, the last entry, so the row's check looks at last(). The other 199
    // entries stay equal.
    dayChanged[199] = registrationJson(200, "registered", "Grace");
    auto load = [](AppState& s) { return s.loadData(); };
    return {
        {"Queue", StationType::camera, "/api/queue/camera",
         Json::array({registrationJson(1, "checked_in")}),
         Json::array({registrationJson(1, "checked_in", "Grace")}), load,
         [](const AppState& s) { return firstName(s.queue(), "Grace"); }},
        {"Registrations", StationType::host, "/api/registrations", day, dayChanged, load,
         [](const AppState& s) { return !s.registrations().isEmpty() && s.registrations().last().firstName == u"Grace"; }},
        {"Overview", StationType::host, "/api/overview", Json{{"total_registered", 2}},
         Json{{"total_registered", 3}}, load,
         [](const AppState& s) { return s.overview() && s.overview()->totalRegistered == 3; }},
        {"Schedule", StationType::host, "/api/schedule", schedule(11), schedule(12),
         [](AppState& s) { return s.loadSchedule(); },
         [](const AppState& s) {
             // schedule() puts exactly one slot in its list, so first() is the slot whose id went
             // from 11 to 12.
             return s.schedule() && s.schedule()->timeSlots.first().slotId == 12;
         }},
        {"Handoff", StationType::customerData, "/api/handoff/latest", handoff("t1"),
         handoff("t2"), [](AppState& s) { return s.loadHandoff(); },
         [](const AppState& s) { return s.handoffTimestamp() == u"t2"; }},
    };
}

class UnchangedAnswerTest : public ::testing::TestWithParam<PollCase>, public StationHarness {};

TEST_P(UnchangedAnswerTest, TheSameAnswerRendersNothingAndADifferentOneShows)
{
    const PollCase& c = GetParam();
    // Scripted before start(), so that the station's own first loads already get this answer.
    venue.core.answer("GET", QString::fromUtf8(c.path), FakeAnswer::json(c.first));
    storeSetup(venue.url(), c.station);
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    QCoro::waitFor(c.load(s));
    // Without this check the last one could pass on data that was there from the beginning.
    ASSERT_FALSE(c.showsSecond(s));
    // Copying a Qt list shares its storage, so this copy can later show whether the station still
    // holds the same lists.
    const StationData before = s.feed().data();

    int changes = 0;
    // Connected only after the first load, so changes from starting up are not counted.
    QObject::connect(&s, &AppState::changed, [&] { ++changes; });
    QCoro::waitFor(c.load(s));
    EXPECT_EQ(changes, 0);
    // Rules out that nothing changed merely because the poll failed and the connection was lost.
    EXPECT_TRUE(s.connected());
    // The lists are the very ones shown before, not equal copies.
    EXPECT_TRUE(s.queue().isSharedWith(before.queue));
    EXPECT_TRUE(s.registrations().isSharedWith(before.registrations));

    venue.core.answer("GET", QString::fromUtf8(c.path), FakeAnswer::json(c.second));
    QCoro::waitFor(c.load(s));
    // More than one signal is fine here; only silence would be wrong.
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(c.showsSecond(s));
}

// The names come out with the row's name at the end, such as
// Polls/UnchangedAnswerTest.TheSameAnswerRendersNothingAndADifferentOneShows/Queue.
INSTANTIATE_TEST_SUITE_P(Polls, UnchangedAnswerTest, ::testing::ValuesIn(pollCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
