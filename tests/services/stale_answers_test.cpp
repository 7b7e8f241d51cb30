// An answer that arrives after the station moved on (to another Core, another day,
// another hand-off station) is about something no longer shown: it changes nothing.
// One row per loader.

#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// The held-back answer uses this date to tell a request made after the change from the stale one,
// so it must differ from the day the station starts on.
const QString kOtherDay = QStringLiteral("2026-12-20");

// How the station moves on while the stale request is out.
enum class Change { anotherCore, anotherDay, anotherHandoffStation };

// One loader paired with one way of moving on. The answer carries a marker, such as id 99 or the
// timestamp "stale", and showsStale looks for that marker in the state the loader fills.
struct StaleCase {
    const char* name;
    StationType station;
    const char* path;  // the request held back
    Json staleAnswer;
    Change change;
    // Returns the running task without waiting for it, so that the test can change the station
    // while the request is out.
    std::function<QCoro::Task<>(AppState&)> load;
    // True when the stale answer shows anywhere.
    std::function<bool(const AppState&)> showsStale;
};

Json staleSchedule()
{
    return Json{{"has_schedule", true},
                {"time_slots", Json::array({Json{{"slot_id", 99}, {"start_time", "09:00"}}})}};
}

bool hasId(const QList<Registration>& list, qint64 id)
{
    return std::any_of(list.begin(), list.end(),
                       [id](const Registration& r) { return r.id == id; });
}

// The schedule may be absent or have no slots, and both are ruled out before the first slot is
// read.
bool scheduleIsStale(const AppState& s)
{
    return s.schedule() && !s.schedule()->timeSlots.isEmpty() &&
           s.schedule()->timeSlots.first().slotId == 99;
}

// Rows that share a path differ in the change or the loader, because the same answer can go stale
// in more than one way. Each station type has to be one whose loader asks for the given path.
std::vector<StaleCase> staleCases()
{
    const Json staleList = Json::array({registrationJson(99, "checked_in", "Stale")});
    return {
        {"DataFromAnotherCore", StationType::camera, "/api/queue/camera", staleList,
         Change::anotherCore, [](AppState& s) { return s.loadData(); },
         [](const AppState& s) { return hasId(s.queue(), 99); }},
        {"DataForAnotherDay", StationType::host, "/api/registrations", staleList,
         Change::anotherDay, [](AppState& s) { return s.loadData(); },
         [](const AppState& s) { return hasId(s.registrations(), 99); }},
        {"ScheduleFromAnotherCore", StationType::host, "/api/schedule", staleSchedule(),
         Change::anotherCore, [](AppState& s) { return s.loadSchedule(); }, &scheduleIsStale},
        {"ScheduleForAnotherDay", StationType::host, "/api/schedule", staleSchedule(),
         Change::anotherDay, [](AppState& s) { return s.loadSchedule(); }, &scheduleIsStale},
        {"ConfigurationFromAnotherCore", StationType::camera, "/api/config/stations",
         Json{{"testButton", false}}, Change::anotherCore,
         [](AppState& s) { return s.loadConfig(); },
         [](const AppState& s) { return !s.config().testButton; }},
        {"HandoffFromAnotherCore", StationType::customerData, "/api/handoff/latest",
         Json{{"has_handoff", true}, {"registration_id", 1}, {"timestamp", "stale"}},
         Change::anotherCore, [](AppState& s) { return s.loadHandoff(); },
         [](const AppState& s) { return s.handoffTimestamp() == "stale"; }},
        {"HandoffOfAnotherStation", StationType::customerData, "/api/handoff/latest",
         Json{{"has_handoff", true}, {"registration_id", 1}, {"timestamp", "stale"}},
         Change::anotherHandoffStation, [](AppState& s) { return s.loadHandoff(); },
         [](const AppState& s) { return s.handoffTimestamp() == "stale"; }},
        {"AllTimeListFromAnotherCore", StationType::host, "/api/registrations", staleList,
         Change::anotherCore, [](AppState& s) { return s.ensureAllTimeRegistrationsLoaded(); },
         [](const AppState& s) { return hasId(s.allTimeRegistrations(), 99); }},
        {"CloudStatusFromAnotherCore", StationType::camera, "/api/status",
         Json{{"event_name", "Stale Fair"}, {"cloud", Json{{"state", "offline"}}}},
         Change::anotherCore, [](AppState& s) { return s.refreshCloudStatus(true); },
         [](const AppState& s) {
             // The pointer-like status is tested first, since no cloud status may have been
             // received yet.
             return s.cloudStatus() && s.cloudStatus()->state == CloudState::offline;
         }},
        {"StatusCheckOfAnotherCore", StationType::camera, "/api/status",
         Json{{"event_name", "Stale Fair"}}, Change::anotherCore,
         [](AppState& s) { return s.retryConnection(); },
         [](const AppState& s) { return s.eventName() == "Stale Fair"; }},
    };
}

class StaleAnswerTest : public ::testing::TestWithParam<StaleCase>, public StationHarness {};

// The order matters: settle, hold the answer back, start the load, see the request arrive, move
// the station on, then let the load finish and look for the marker.
TEST_P(StaleAnswerTest, ChangesNothing)
{
    const StaleCase& c = GetParam();
    // A second venue with its own address. It stays up to the end of the test, so a station that
    // moves to it finds a Core that answers.
    FakeVenue other;
    storeSetup(venue.url(), c.station);
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    // Shows that the marker is absent after a normal start, so finding it later can only mean that
    // the stale answer was applied.
    ASSERT_FALSE(c.showsStale(s));

    // Held back past the change; asked again for the other day or station, the Core
    // answers as a healthy one would.
    const QString path = QString::fromLatin1(c.path);
    FakeAnswer stale = FakeAnswer::json(c.staleAnswer);
    // Long enough for the change to be made while the answer is still on its way. It is set after
    // the start, so the station's first loads are not slowed.
    stale.delay = 400ms;
    venue.core.answer("GET", path, [stale, path](const RecordedRequest& r) {
        // The new day or station shows in the query. With another Core the repeated request goes
        // to the other venue, so this handler needs no test for that change.
        const bool moved = r.queryValue(QStringLiteral("date")) == kOtherDay ||
                           r.queryValue(QStringLiteral("station")) == QLatin1String("preview");
        return moved ? healthyAnswerTo(path) : stale;
    });
    // Starting the station may already have asked for this path, so the wait below looks for a
    // rise above this count and not for a first request.
    const qsizetype asked = venue.core.requestCount("GET", path);
    // A QCoro task begins to run when it is called, so the request goes out now. Keeping the task
    // lets it be awaited after the change.
    auto load = c.load(s);
    // Without this wait the change could come before the request left, and the load would then ask
    // the new place and prove nothing about stale answers.
    ASSERT_TRUE(waitUntil([&] { return venue.core.requestCount("GET", path) > asked; }));
    switch (c.change) {
        case Change::anotherCore:
            QCoro::waitFor(s.setServerUrl(other.url()));
            break;
        case Change::anotherDay:
            QCoro::waitFor(s.setViewDate(kOtherDay));
            break;
        case Change::anotherHandoffStation:
            QCoro::waitFor(s.setHandoffStation(QStringLiteral("preview")));
            break;
    }
    // The original load must end before the checks. Otherwise they could pass simply because the
    // late answer had not arrived yet.
    QCoro::waitFor(std::move(load));
    ASSERT_TRUE(waitForQuiet());
    EXPECT_FALSE(c.showsStale(s));
    // Dropping a stale answer is not a failure: the station stays connected and shows no error.
    EXPECT_TRUE(s.connected());
    EXPECT_FALSE(s.errorText());
}

INSTANTIATE_TEST_SUITE_P(Loaders, StaleAnswerTest, ::testing::ValuesIn(staleCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
