// A Core that misbehaves (slow, cut off, garbage, error pages, gone) never crashes the
// station, never leaves a guard flag set, and the station comes back by itself.

#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <random>

using namespace vorn;
using namespace vorn::test;

namespace {

enum class Misbehaviour { healthy, slow, cut, garbage, serverError, refused };

const char* name(Misbehaviour m)
{
    switch (m) {
        case Misbehaviour::healthy:
            return "Healthy";
        case Misbehaviour::slow:
            return "Slow";
        case Misbehaviour::cut:
            return "Cut";
        case Misbehaviour::garbage:
            return "Garbage";
        case Misbehaviour::serverError:
            return "ServerError";
        case Misbehaviour::refused:
            return "Refused";
    }
    return "";
}

// A Core whose every answer follows the misbehaviour set from the test's thread.
class UnreliableStation : public StationHarness {
public:
    std::atomic<Misbehaviour> mode{Misbehaviour::healthy};

    UnreliableStation()
    {
        timings.watchdogStatusLimit = 300ms;
        timings.watchdogRelaunchLimit = 300ms;
        timings.requestLimit = 300ms;
        venue.core.setDefaultAnswer([this](const RecordedRequest& r) { return answer(r); });
        venue.watchdog.setDefaultAnswer([this](const RecordedRequest&) {
            FakeAnswer a = FakeAnswer::json(Json{{"ok", true}});
            if (mode == Misbehaviour::slow) {
                a.delay = std::chrono::milliseconds(slowMs.load());
            }
            return a;
        });
    }

    ~UnreliableStation() { finishStopping(); }

    void set(Misbehaviour m)
    {
        // Slow answers come after every time limit of the state has passed.
        slowMs = static_cast<int>(std::max({timings.requestLimit, timings.watchdogStatusLimit,
                                            timings.watchdogRelaunchLimit})
                                      .count()) +
                 150;
        mode = m;
        if (m == Misbehaviour::refused) {
            if (listening) {
                // Stopping waits for connections the client opened and has not used
                // yet; the station's next polls use them while the loop runs.
                listening = false;
                stopping = std::async(std::launch::async, [this] { venue.core.stop(); });
            }
        } else if (!listening) {
            finishStopping();
            ASSERT_TRUE(venue.core.restart());
            listening = true;
        }
    }

    void finishStopping()
    {
        if (stopping.valid()) {
            waitUntil([&] { return stopping.wait_for(0ms) == std::future_status::ready; }, 10000);
            stopping.get();
        }
    }

    // Every guard flag is down.
    void expectNoFlagSet() const
    {
        EXPECT_FALSE(state->cloudCheckBusy());
        EXPECT_FALSE(state->watchdogProbeBusy());
        EXPECT_FALSE(state->autoConnecting());
        EXPECT_FALSE(state->allTimeLoading());
        EXPECT_FALSE(state->relaunching());
    }

    // A round still out when the Core turned healthy may have met a server busy
    // with slow answers and failed its short limit; what counts is that a poll of
    // the healthy Core connects again.
    static void expectConnectsAgain(AppState& s)
    {
        EXPECT_TRUE(waitUntil(
            [&] {
                QCoro::waitFor(s.loadData());
                return s.connected();
            },
            10000));
    }

    // The state's own timers, after the deleted ones are collected.
    QList<QTimer*> timers() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return state->findChildren<QTimer*>();
    }
    qsizetype activeTimers() const
    {
        const QList<QTimer*> all = timers();
        return std::count_if(all.begin(), all.end(), [](QTimer* t) { return t->isActive(); });
    }

private:
    FakeAnswer answer(const RecordedRequest& r) const
    {
        FakeAnswer a = healthyAnswer(r);
        switch (mode.load()) {
            case Misbehaviour::healthy:
            case Misbehaviour::refused:
                break;
            case Misbehaviour::slow:
                a.delay = std::chrono::milliseconds(slowMs.load());
                break;
            case Misbehaviour::cut:
                a.cutAfter = a.body.size() / 2;
                break;
            case Misbehaviour::garbage:
                a = FakeAnswer::text("{\"event_name\": [", 200, "application/json");
                break;
            case Misbehaviour::serverError:
                a = FakeAnswer::html("<h1>500 Internal Server Error</h1>", 500);
                break;
        }
        return a;
    }

    std::atomic<int> slowMs{0};
    bool listening = true;
    std::future<void> stopping;
};

class MisbehavingCoreTest : public ::testing::TestWithParam<Misbehaviour>,
                            public UnreliableStation {};

TEST_P(MisbehavingCoreTest, StationSurvivesAndComesBackByItself)
{
    timings.dataPoll = 40ms;
    timings.configPoll = 90ms;
    timings.requestLimit = 200ms;
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    ASSERT_TRUE(s.connected());

    set(GetParam());
    ASSERT_TRUE(waitUntil([&] { return s.errorText().has_value(); }));
    EXPECT_EQ(s.errorText(), "Connection lost");
    EXPECT_FALSE(s.connected());
    // Everything a screen may start meanwhile.
    s.invalidateAllTimeRegistrations();
    auto allTime = s.ensureAllTimeRegistrationsLoaded();
    auto retry = s.retryConnection();
    auto cloud = s.refreshCloudStatus(true);
    auto relaunch = s.relaunchCore();
    QTest::qWait(300);

    set(Misbehaviour::healthy);
    ASSERT_TRUE(waitUntil([&] { return s.connected() && !s.errorText(); }));
    QCoro::waitFor(std::move(allTime));
    QCoro::waitFor(std::move(retry));
    QCoro::waitFor(std::move(cloud));
    QCoro::waitFor(std::move(relaunch));
    // Once nothing is outstanding, no guard is left standing.
    s.stopPolling();
    ASSERT_TRUE(waitForQuiet());
    expectNoFlagSet();
    expectConnectsAgain(s);
    EXPECT_EQ(s.queue().size(), 1);
    EXPECT_TRUE(s.schedule());
    EXPECT_FALSE(s.needsPairing());
}

INSTANTIATE_TEST_SUITE_P(AppState, MisbehavingCoreTest,
                         ::testing::Values(Misbehaviour::slow, Misbehaviour::cut,
                                           Misbehaviour::garbage, Misbehaviour::serverError,
                                           Misbehaviour::refused),
                         [](const auto& info) { return std::string(name(info.param)); });

class SoakTest : public ::testing::Test, public UnreliableStation {};

TEST_F(SoakTest, TwoHundredPollsAgainstACoreThatFailsAtRandom)
{
    timings.dataPoll = 10ms;
    timings.configPoll = 50ms;
    timings.requestLimit = 60ms;
    timings.watchdogStatusLimit = 60ms;
    timings.watchdogRelaunchLimit = 60ms;
    timings.relaunchWait = 100ms;
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    ASSERT_TRUE(s.isPolling());
    const qsizetype made = timers().size();

    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> pick(0, 5);
    for (int cycle = 0; cycle < 200; ++cycle) {
        if (cycle % 4 == 0) {
            set(static_cast<Misbehaviour>(pick(random)));
        }
        if (cycle % 25 == 0) {
            s.invalidateAllTimeRegistrations();
            s.ensureAllTimeRegistrationsLoaded();
            s.relaunchCore();
        }
        QTest::qWait(static_cast<int>(timings.dataPoll.count()));
    }

    set(Misbehaviour::healthy);
    ASSERT_TRUE(waitUntil([&] { return s.connected() && !s.errorText(); }));
    EXPECT_FALSE(s.needsPairing());
    // The data and configuration timers run; the others wait for their next use, and
    // no timer was made and left behind on the way.
    EXPECT_EQ(activeTimers(), 2);
    EXPECT_EQ(timers().size(), made);

    s.stopPolling();
    ASSERT_TRUE(waitForQuiet()) << describeLiveReplies();
    expectNoFlagSet();
    expectConnectsAgain(s);
    EXPECT_EQ(activeTimers(), 0);
    EXPECT_EQ(timers().size(), made - 2) << "the polling timers went";
    EXPECT_EQ(s.queue().size(), 1);
    EXPECT_EQ(s.registrations().size(), 2);
}

TEST_F(SoakTest, DestroyingTheStateWithRequestsInFlightIsSafe)
{
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    venue.core.answer("POST", "/api/pair", FakeAnswer::json(Json{{"token", "t"}}));
    venue.core.answer("POST", "/api/schedule/refresh", FakeAnswer::empty(204));
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    set(Misbehaviour::slow);
    s.loadData();
    s.loadConfig();
    s.loadSchedule();
    s.invalidateAllTimeRegistrations();
    s.ensureAllTimeRegistrationsLoaded();
    s.refreshCloudStatus(true);
    s.refreshScheduleFromCloud();
    s.retryConnection();
    s.relaunchCore();
    s.pair(QStringLiteral("12345678"), QString());
    auto lookup = s.lookupBookings(QStringLiteral("smith"), true);
    ASSERT_GT(liveReplies(), 5);
    state.reset();
    ASSERT_TRUE(waitForQuiet());
    // The lookup's own failure reaches its caller; it must merely not crash.
    QCoro::waitFor(outcomeOf(std::move(lookup)));
}

TEST_F(SoakTest, DestroyingTheStateDuringStartUpIsSafe)
{
    set(Misbehaviour::slow);
    storeSetup(venue.url(), StationType::host);
    state = std::make_unique<AppState>(platform.services(), timings);
    auto loading = state->loadPreferences();
    QTest::qWait(50);
    state.reset();
    ASSERT_TRUE(waitUntil([&] { return loading.isReady(); }));
    EXPECT_TRUE(waitForQuiet());
}

}  // namespace
