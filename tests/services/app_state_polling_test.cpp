// What the polling loads and keeps, the cloud status, the hand-off and the searches,
// over real HTTP.

#include "services/api_service.h"
#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>

using namespace vorn;
using namespace vorn::test;

namespace {

// Checks what AppState loads by polling and what it keeps when an answer fails, comes late or
// belongs to a Core or station it has left. The first part covers polls, configuration and dates,
// followed by last good values, cloud status, hand-offs and searches. Tests let start-up settle,
// change an answer on the fake Core, await one load and compare the state with request counts. Age
// limits are tested by moving the platform's clock, while request limits and poll intervals run in
// real time. The hand-off fixtures build on this one and add a hand-off that the test can change
// between polls.
class PollingTest : public ::testing::Test, public StationHarness {
protected:
    AppState& startStation(StationType station)
    {
        storeSetup(venue.url(), station);
        AppState& s = start();
        // Tests take their request counts after this call, so start-up requests must be finished
        // by then. EXPECT is used because ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(waitForQuiet());
        return s;
    }
};

TEST_F(PollingTest, KioskPollsWithoutAQueueRequest)
{
    AppState& s = startStation(StationType::kiosk);
    QCoro::waitFor(s.loadData());
    EXPECT_EQ(venue.requestsUnder(QStringLiteral("/api/queue/")), 0);
    // One request comes from start-up and one from the explicit load, so two is the least that
    // shows both rounds ran without the queue.
    EXPECT_GE(venue.core.requestCount("GET", "/api/registrations"), 2);
    EXPECT_GE(venue.core.requestCount("GET", "/api/overview"), 2);
    EXPECT_TRUE(s.queue().isEmpty());
    EXPECT_EQ(s.registrations().size(), 2);
    EXPECT_TRUE(s.connected());
}

TEST_F(PollingTest, TimersPollDataAndConfiguration)
{
    // Both intervals are short and different, so the two timers run side by side. The counts
    // awaited below, such as five overviews, can be reached only by repeated rounds, since the
    // test itself asks for none.
    timings.dataPoll = 30ms;
    timings.configPoll = 60ms;
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    ASSERT_TRUE(waitUntil([&] {
        return venue.core.requestCount("GET", "/api/overview") >= 5 &&
               venue.core.requestCount("GET", "/api/config/entitlements") >= 3 &&
               venue.core.requestCount("GET", "/api/schedule") >= 3;
    }));
    s.stopPolling();
    EXPECT_FALSE(s.isPolling());
    ASSERT_TRUE(waitForQuiet());
    // A configuration load under way may still go on to its next step; what must
    // stop is a new round of either poll.
    const qsizetype dataPolls = venue.core.requestCount("GET", "/api/overview");
    const qsizetype configPolls = venue.core.requestCount("GET", "/api/config/stations");
    // 150 ms would hold about five data rounds at 30 ms and two configuration rounds at 60 ms, so
    // a timer left running would raise one of the counts.
    QTest::qWait(150);
    EXPECT_EQ(venue.core.requestCount("GET", "/api/overview"), dataPolls);
    EXPECT_EQ(venue.core.requestCount("GET", "/api/config/stations"), configPolls);
}

TEST_F(PollingTest, APollThatFailsAfterANewerOneSucceededChangesNothing)
{
    AppState& s = startStation(StationType::camera);
    // The first of the next overview requests is held past the limit; later ones
    // are answered at once.
    auto held = std::make_shared<std::atomic<bool>>(false);
    // The flag is shared through a pointer because an atomic cannot be copied, while the handler
    // object can be copied along with the pointer and still see the same flag.
    venue.core.answer("GET", "/api/overview", [held, this](const RecordedRequest& r) {
        FakeAnswer a = healthyAnswer(r);
        // exchange() returns the old value and sets the flag in one step. The first request gets
        // false and is held, later ones get true and are answered at once, even if two arrive
        // close together.
        if (!held->exchange(true)) {
            // The hold is 300 ms longer than the request limit, so the older poll ends in a
            // time-out and not in a late success.
            a.delay = timings.requestLimit + 300ms;
        }
        return a;
    });
    const qsizetype asked = venue.core.requestCount("GET", "/api/overview");
    auto older = s.loadData();
    // The newer poll starts only once the older one's request is the one held.
    ASSERT_TRUE(waitUntil([&] { return venue.core.requestCount("GET", "/api/overview") > asked; }));
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(s.connected());
    // The older poll fails only now, after the newer one succeeded. If its failure were applied,
    // the station would show a lost connection while the Core is answering.
    QCoro::waitFor(std::move(older));
    EXPECT_TRUE(s.connected());
    EXPECT_FALSE(s.errorText());
    EXPECT_TRUE(s.cloudStatus());
}

// A station moved to another Core, or cleared of its Core, while a poll of the
// first was out: what that poll brings back shows nothing, stores nothing and says
// nothing about the connection.
TEST_F(PollingTest, AnswersFromAReplacedBackendChangeNothing)
{
    FakeVenue other;
    AppState& s = startStation(StationType::camera);
    const auto late = [](Json body) {
        FakeAnswer a = FakeAnswer::json(std::move(body));
        a.delay = 300ms;
        return a;
    };
    // Id 99 and the theme id stale exist only in these delayed answers, so either one turning up
    // later proves that a reply from the old Core was applied.
    venue.core.answer("GET", "/api/queue/camera",
                      late(Json::array({registrationJson(99, "checked_in", "Stale")})));
    venue.core.answer("GET", "/api/config/theme", late(themeJson("stale", "Stale")));
    const qsizetype themes = venue.core.requestCount("GET", "/api/config/theme");
    auto poll = s.loadData();
    auto config = s.loadConfig();
    // Moving on before the request had reached the old Core would test nothing. The wait makes
    // sure that the configuration load has an answer outstanding there.
    ASSERT_TRUE(
        waitUntil([&] { return venue.core.requestCount("GET", "/api/config/theme") > themes; }));
    QCoro::waitFor(s.setServerUrl(other.url()));
    ASSERT_TRUE(s.connected());
    QCoro::waitFor(std::move(poll));
    QCoro::waitFor(std::move(config));
    ASSERT_EQ(s.queue().size(), 1);
    EXPECT_NE(s.queue()[0].id, 99);
    ASSERT_TRUE(s.theme());
    EXPECT_EQ(s.theme()->id, "frost");
    // The cached theme is checked as well as the shown one: a stale answer written only to the
    // preferences would come up at the next start.
    EXPECT_FALSE(platform.preferences.text(QStringLiteral("cached_theme"))
                     .value_or(QString())
                     .contains(QLatin1String("stale")));

    // Cleared: a late success neither brings the connection back nor shows its
    // customers.
    other.core.answer("GET", "/api/queue/camera",
                      late(Json::array({registrationJson(98, "checked_in", "Gone")})));
    auto success = s.loadData();
    s.clearServer();
    QCoro::waitFor(std::move(success));
    EXPECT_FALSE(s.connected());
    EXPECT_FALSE(s.errorText());
    // Whether the queue is emptied or keeps its earlier entry after the clearing is left open
    // here; only the late customer 98 must not be first in it.
    EXPECT_TRUE(s.queue().isEmpty() || s.queue()[0].id != 98);
}

TEST_F(PollingTest, ConfigurationPollSyncsIdlePicturesWithTheToken)
{
    AppState& s = startStation(StationType::camera);
    Json listing = Json::object();
    // The listing names b.png before a.png, so finding a.png first below shows that the state
    // sorts. The size of 1 agrees with the one-byte body P served for each picture.
    listing["images"] = Json::array({Json{{"name", "b.png"}, {"size", 1}, {"modified", "t"}},
                                     Json{{"name", "a.png"}, {"size", 1}, {"modified", "t"}}});
    venue.core.answer("GET", "/api/idle/images", FakeAnswer::json(listing));
    for (const char* name : {"a.png", "b.png"}) {
        venue.core.answer("GET", QStringLiteral("/api/idle/images/") + QLatin1String(name),
                          FakeAnswer::text("P", 200, "image/png"));
    }
    QCoro::waitFor(s.loadConfig());
    // The pictures may still be downloading when loadConfig() is done, so the finished list is
    // awaited separately.
    ASSERT_TRUE(waitUntil([&] { return s.idleImages().size() == 2; }));
    EXPECT_TRUE(s.idleImages()[0].endsWith(u"/idle_images/a.png")) << "sorted";
    for (const RecordedRequest& r : venue.core.requests()) {
        if (r.path.startsWith(u"/api/idle/images")) {
            EXPECT_EQ(r.header("X-Device-Token"), "tok-1") << r.path.toStdString();
        }
    }

    // The same pictures again: kept, not fetched again.
    ASSERT_TRUE(waitForQuiet());
    const QStringList pictures = s.idleImages();
    QCoro::waitFor(s.loadConfig());
    ASSERT_TRUE(waitForQuiet());
    QTest::qWait(50);
    EXPECT_EQ(s.idleImages(), pictures);
    // The count covers both configuration loads. Name, size and modification mark are the same the
    // second time, so the picture already on the device has to be used.
    EXPECT_EQ(venue.core.requestCount("GET", "/api/idle/images/a.png"), 1);
}

TEST_F(PollingTest, ViewDateReloadsTheDaysDataAndSchedule)
{
    AppState& s = startStation(StationType::host);
    QCoro::waitFor(s.setViewDate(QStringLiteral("2026-12-20")));
    EXPECT_FALSE(s.viewingToday());
    EXPECT_EQ(venue.core.requests("GET", "/api/registrations").last().queryValue("date"),
              "2026-12-20");
    EXPECT_EQ(venue.core.requests("GET", "/api/schedule").last().queryValue("date"), "2026-12-20");

    // Going back to today differs between the two requests: the registrations still name the day,
    // 2026-12-16, while the schedule request carries no date at all.
    QCoro::waitFor(s.setViewDate(std::nullopt));
    EXPECT_TRUE(s.viewingToday());
    EXPECT_EQ(venue.core.requests("GET", "/api/registrations").last().queryValue("date"),
              "2026-12-16");
    EXPECT_FALSE(venue.core.requests("GET", "/api/schedule").last().query.hasQueryItem("date"));
}

TEST_F(PollingTest, ScheduleOverrideLoadsAMissingSchedule)
{
    // Set before the start, so that the camera station has no reason to load a schedule. The count
    // of 0 then makes the single request after the override attributable to the switch.
    venue.core.answer("GET", "/api/config/stations",
                      FakeAnswer::json(Json{{"cameraScheduleEnabled", false}}));
    AppState& s = startStation(StationType::camera);
    ASSERT_FALSE(s.showSchedule());
    EXPECT_EQ(venue.core.requestCount("GET", "/api/schedule"), 0);
    QCoro::waitFor(s.setShowScheduleOverride(true));
    EXPECT_EQ(venue.core.requestCount("GET", "/api/schedule"), 1);
    ASSERT_TRUE(s.schedule());
    EXPECT_TRUE(s.schedule()->hasSchedule);
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("override_show_schedule")), true);

    // A schedule already held is not fetched again by the switch.
    QCoro::waitFor(s.setShowScheduleOverride(true));
    EXPECT_EQ(venue.core.requestCount("GET", "/api/schedule"), 1);
}

TEST_F(PollingTest, ScheduleRefreshFromTheCloudAsksTheCoreThenReloads)
{
    venue.core.answer("POST", "/api/schedule/refresh", FakeAnswer::json(Json::object()));
    AppState& s = startStation(StationType::host);
    const qsizetype loads = venue.core.requestCount("GET", "/api/schedule");
    QCoro::waitFor(s.refreshScheduleFromCloud());
    EXPECT_EQ(venue.core.requestCount("POST", "/api/schedule/refresh"), 1);
    // The order is refresh first, then one ordinary load, as the refresh answer is an empty object
    // and brings no schedule itself.
    EXPECT_EQ(venue.core.requestCount("GET", "/api/schedule"), loads + 1);

    // A Core that cannot be reached is simply not asked.
    venue.core.stop();
    QCoro::waitFor(s.refreshScheduleFromCloud());
    // With the Core stopped the call must still finish, and the schedule loaded before stays in
    // place.
    EXPECT_TRUE(s.schedule());
}

TEST_F(PollingTest, ThemeIsCachedForTheNextStart)
{
    AppState& s = startStation(StationType::camera);
    ASSERT_TRUE(s.theme());
    EXPECT_EQ(s.theme()->id, "frost");
    EXPECT_EQ(s.themeCatalog().size(), 2);
    const auto cached = platform.preferences.text(QStringLiteral("cached_theme"));
    const auto cachedList = platform.preferences.text(QStringLiteral("cached_theme_catalog"));
    ASSERT_TRUE(cached && cachedList);
    // The cached text is parsed back and compared as values, so the test does not depend on how
    // the JSON was formatted when it was stored.
    EXPECT_EQ(ServerTheme::fromJson(json::parse(cached->toUtf8())), *s.theme());
    EXPECT_EQ(ServerTheme::listFromJson(json::parse(cachedList->toUtf8())), s.themeCatalog());

    // The next start shows the cached theme before the Core has answered.
    venue.core.stop();
    // A second AppState shares the stored preferences but has loaded nothing itself. With the Core
    // stopped, a theme after loadPreferences() can come only from the cache.
    AppState next(platform.services(), timings);
    QCoro::waitFor(next.loadPreferences());
    ASSERT_TRUE(next.theme());
    EXPECT_EQ(next.theme()->id, "frost");
    EXPECT_EQ(next.themeCatalog().size(), 2);
}

// --- Last good values -----------------------------------------------------------

enum class Fault { garbage, errorPage, cut, slow };

// One faulty path and the way it fails. caseName() turns the pair into the test's name, so two
// equal pairs would give duplicate names, which gtest rejects.
struct LastGoodCase {
    const char* path;
    Fault fault;
};

std::string caseName(const ::testing::TestParamInfo<LastGoodCase>& info)
{
    std::string name = info.param.path;
    std::string out;
    for (char c : name) {
        // gtest allows only letters, digits and underscores in these names, so the slashes are
        // replaced: /api/schedule with Fault::cut becomes _api_scheduleCut. The cast is needed
        // because isalnum is undefined for negative char values.
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    // Indexed by the value of Fault, so the names must stay in the order of the enumerators, and a
    // new fault needs an entry here.
    const char* faults[] = {"Garbage", "ErrorPage", "Cut", "Slow"};
    return out + faults[static_cast<int>(info.param.fault)];
}

class LastGoodTest : public ::testing::TestWithParam<LastGoodCase>, public StationHarness {};

TEST_P(LastGoodTest, AFailedLoadKeepsTheLastGoodValues)
{
    if (GetParam().fault == Fault::slow) {
        // Shortens the slow cases: the answer comes after 1000 + 400 = 1400 ms, by which time the
        // request has been given up. The other faults fail without waiting for the limit.
        timings.requestLimit = 1s;
    }
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    // The later comparisons mean something only if there is a value to lose. Were these empty from
    // the start, a load that wiped everything would still compare equal.
    ASSERT_TRUE(s.schedule() && s.catalog() && s.theme());
    ASSERT_TRUE(s.config().testButton);
    ASSERT_TRUE(s.entitlementConfig().enabled);
    const auto schedule = s.schedule();
    const auto catalog = s.catalog();
    const auto theme = s.theme();
    const auto themes = s.themeCatalog();
    const auto config = s.config();
    const auto entitlements = s.entitlementConfig();
    const auto cachedTheme = platform.preferences.text(QStringLiteral("cached_theme"));
    const auto cachedThemes = platform.preferences.text(QStringLiteral("cached_theme_catalog"));

    const QString path = QString::fromLatin1(GetParam().path);
    FakeAnswer bad;
    // Each fault breaks a different stage: JSON that ends too early under a good status, an error
    // status with a page, a healthy body broken off after 3, and a healthy answer that comes past
    // the limit.
    switch (GetParam().fault) {
        case Fault::garbage:
            bad = FakeAnswer::text("{\"half\": ", 200, "application/json");
            break;
        case Fault::errorPage:
            bad = FakeAnswer::html("<h1>Internal Server Error</h1>", 500);
            break;
        case Fault::cut:
            bad = healthyAnswerTo(path);
            bad.cutAfter = 3;
            break;
        case Fault::slow:
            bad = healthyAnswerTo(path);
            bad.delay = timings.requestLimit + 400ms;
            break;
    }
    venue.core.answer("GET", path, bad);
    // Both loads run for every path, because the schedule is not part of the configuration load.
    // The count of 2 below is one request from start-up and one from here, so it also shows that
    // the fault was really met.
    QCoro::waitFor(s.loadConfig());
    QCoro::waitFor(s.loadSchedule());
    EXPECT_EQ(venue.core.requestCount("GET", path), 2) << "the faulty path was asked again";

    EXPECT_EQ(s.schedule(), schedule);
    EXPECT_EQ(s.catalog(), catalog);
    EXPECT_EQ(s.theme(), theme);
    EXPECT_EQ(s.themeCatalog(), themes);
    EXPECT_EQ(s.config(), config);
    EXPECT_EQ(s.entitlementConfig(), entitlements);
    // The stored copies must survive too. A broken answer written to the cache would spoil the
    // next start even while the current screen still looked right.
    EXPECT_EQ(platform.preferences.text(QStringLiteral("cached_theme")), cachedTheme);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("cached_theme_catalog")), cachedThemes);
    EXPECT_FALSE(s.needsPairing());
}

std::vector<LastGoodCase> lastGoodCases()
{
    std::vector<LastGoodCase> cases;
    for (const char* path :
         {"/api/schedule", "/api/config/stations", "/api/config/fields", "/api/config/theme",
          "/api/config/themes", "/api/catalog", "/api/config/entitlements"}) {
        // Seven paths with four faults make 28 pairs. The error page is left out for the schedule
        // and the catalog, which leaves 26 cases.
        for (Fault fault : {Fault::garbage, Fault::errorPage, Fault::cut, Fault::slow}) {
            // Another status than 200 is the Core's way of saying it has no schedule
            // or catalog: that is an answer, not a failure.
            const bool noneForStatus =
                QByteArray(path) == "/api/schedule" || QByteArray(path) == "/api/catalog";
            if (!(noneForStatus && fault == Fault::errorPage)) {
                cases.push_back({path, fault});
            }
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AppState, LastGoodTest, ::testing::ValuesIn(lastGoodCases()), caseName);

TEST_F(PollingTest, ScheduleAndCatalogAreNoneWhenTheCoreHasNone)
{
    AppState& s = startStation(StationType::host);
    ASSERT_TRUE(s.schedule() && s.catalog());
    // A 404 for these two paths is an answer, so the held values must go. This is the counterpart
    // of the cases above, where a failed load keeps them.
    venue.core.answer("GET", "/api/schedule", FakeAnswer::empty(404));
    venue.core.answer("GET", "/api/catalog", FakeAnswer::empty(404));
    QCoro::waitFor(s.loadConfig());
    QCoro::waitFor(s.loadSchedule());
    EXPECT_FALSE(s.schedule());
    EXPECT_FALSE(s.catalog());
    EXPECT_FALSE(s.catalogAvailable());
}

// --- Cloud status ---------------------------------------------------------------

Json statusWithCloud(const char* state)
{
    // The state is given by its name in the Core's JSON, such as offline, and the event name stays
    // the same, so only the cloud part differs from a healthy status.
    return Json{{"event_name", "Winter Fair"}, {"cloud", Json{{"state", state}}}};
}

TEST_F(PollingTest, CloudStatusIsAskedAtMostEveryThirtySecondsUnlessForced)
{
    AppState& s = startStation(StationType::camera);
    const auto statuses = [&] { return venue.core.requestCount("GET", "/api/status"); };
    const qsizetype first = statuses();
    QCoro::waitFor(s.refreshCloudStatus(false));
    EXPECT_EQ(statuses(), first);
    // The clock is moved by hand, so no time really passes. At 29 seconds the last check still
    // counts as fresh; two more make 31, and the next call goes out.
    platform.clock.current = platform.clock.current.addSecs(29);
    QCoro::waitFor(s.refreshCloudStatus(false));
    EXPECT_EQ(statuses(), first);
    platform.clock.current = platform.clock.current.addSecs(2);
    QCoro::waitFor(s.refreshCloudStatus(false));
    EXPECT_EQ(statuses(), first + 1);
    EXPECT_EQ(s.cloudCheckedAt(), platform.clock.current);
    // The clock has not moved since the check just made, so this request can be due only to the
    // force argument.
    QCoro::waitFor(s.refreshCloudStatus(true));
    EXPECT_EQ(statuses(), first + 2);
    EXPECT_FALSE(s.cloudCheckBusy());
}

TEST_F(PollingTest, PollsRefreshTheCloudStatusWhenItIsOld)
{
    AppState& s = startStation(StationType::camera);
    venue.core.answer("GET", "/api/status", FakeAnswer::json(statusWithCloud("offline")));
    // The Core would now say offline, but the last check has no age yet, so this poll must not ask
    // and the state stays connected.
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::connected);  // checked just now

    platform.clock.current = platform.clock.current.addSecs(31);
    QCoro::waitFor(s.loadData());
    // The cloud check goes on beside the poll, so its result is read only when the requests have
    // settled.
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::offline);
    ASSERT_TRUE(s.cloudWarning());
    EXPECT_EQ(s.cloudWarning()->state, CloudState::offline);
}

TEST_F(PollingTest, FailedCloudCheckKeepsTheStatusAndTheTime)
{
    AppState& s = startStation(StationType::camera);
    venue.core.answer("GET", "/api/status", FakeAnswer::text("not json"));
    platform.clock.current = platform.clock.current.addSecs(40);
    QCoro::waitFor(s.refreshCloudStatus(false));
    ASSERT_TRUE(s.cloudStatus());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::connected);
    // The time does move: it becomes that of the failed attempt, 40 seconds on, while the status
    // from the last readable answer is kept.
    EXPECT_EQ(s.cloudCheckedAt(), platform.clock.current);
    EXPECT_FALSE(s.cloudCheckBusy());
}

TEST_F(PollingTest, ACoreThatStopsReportingItsCloudLeavesNoStatus)
{
    AppState& s = startStation(StationType::camera);
    ASSERT_TRUE(s.cloudStatus());
    // This status is readable but has no cloud part. Unlike an unreadable answer, it counts as
    // news and removes the status that was held.
    venue.core.answer("GET", "/api/status", FakeAnswer::json(Json{{"event_name", "Winter Fair"}}));
    QSignalSpy spy(&s, &AppState::changed);
    QCoro::waitFor(s.refreshCloudStatus(true));
    EXPECT_FALSE(s.cloudStatus());
    // The busy flag and the status both change during the check, yet listeners are to be told
    // once.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(PollingTest, CloudStatusArrivingAfterTheBackendWasReplacedIsDropped)
{
    FakeVenue other;
    AppState& s = startStation(StationType::camera);
    FakeAnswer late = FakeAnswer::json(statusWithCloud("offline"));
    late.delay = 300ms;
    venue.core.answer("GET", "/api/status", late);
    auto check = s.refreshCloudStatus(true);
    // The task has already run up to its request, so the flag is set before anything is awaited.
    EXPECT_TRUE(s.cloudCheckBusy());
    QCoro::waitFor(s.setServerUrl(other.url()));
    ASSERT_EQ(s.cloudStatus()->state, CloudState::connected);
    QCoro::waitFor(std::move(check));
    // Both requests went to the first Core: one at start-up and the forced one. The second Core's
    // own check is recorded in the other venue and is not counted here.
    EXPECT_EQ(venue.core.requestCount("GET", "/api/status"), 2);  // the late answer came
    ASSERT_TRUE(s.cloudStatus());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::connected);
    EXPECT_FALSE(s.cloudCheckBusy());
}

TEST_F(PollingTest, ApplyCloudNotifiesOnlyForAChangedStatus)
{
    AppState& s = startStation(StationType::camera);
    QSignalSpy spy(&s, &AppState::changed);
    CloudStatus same = *s.cloudStatus();
    platform.clock.current = platform.clock.current.addSecs(5);
    s.applyCloud(same);
    // The same status still renews the time of the check, but silently, so a listener to changed()
    // does not hear of it.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(s.cloudCheckedAt(), platform.clock.current);

    CloudStatus changed = same;
    changed.state = CloudState::reconnecting;
    s.applyCloud(changed);
    EXPECT_EQ(spy.count(), 1);
    // The state stays reconnecting and only the number of failures differs, which is enough for a
    // second notice. Applying the same value once more leaves the count at 2.
    changed.failures = 3;
    s.applyCloud(changed);
    EXPECT_EQ(spy.count(), 2);
    s.applyCloud(changed);
    EXPECT_EQ(spy.count(), 2);
}

// --- The hand-off of the customer data station ---------------------------------------

class HandoffTest : public PollingTest {
protected:
    // Guards latest, which the fake Core's handler reads while the test replaces it through
    // handOff().
    std::mutex mutex;
    Json latest = Json{{"has_handoff", false}};

    void SetUp() override
    {
        // Installed before the test body and so before start(). The handler reads latest at every
        // request, so handOff() takes effect with the next poll without a new answer being set.
        venue.core.answer("GET", "/api/handoff/latest", [this](const RecordedRequest&) {
            const std::lock_guard lock(mutex);
            return FakeAnswer::json(latest);
        });
        // Two customers are prepared so that a test can tell a new hand-off from one left on
        // screen. Their orders have ids 70 and 80.
        for (qint64 id : {7, 8}) {
            const QString base = QStringLiteral("/api/registrations/%1").arg(id);
            venue.core.answer(
                "GET", base,
                FakeAnswer::json(registrationJson(id, "checkout", id == 7 ? "Ada" : "Grace")));
            venue.core.answer("GET", base + QStringLiteral("/order"),
                              FakeAnswer::json(Json{{"id", id * 10}, {"total", 12.5}}));
        }
    }

    void handOff(std::optional<qint64> id, const char* stamp)
    {
        const std::lock_guard lock(mutex);
        // Without an id the stamp is not used at all, so callers may pass an empty one.
        latest = id ? Json{{"has_handoff", true}, {"registration_id", *id}, {"timestamp", stamp}}
                    : Json{{"has_handoff", false}};
    }

    qsizetype fetches(qint64 id) const
    {
        // Counts the customer's own path and not the order below it, so a complete hand-off, which
        // loads both, adds one.
        return venue.core.requestCount("GET", QStringLiteral("/api/registrations/%1").arg(id));
    }
};

TEST_F(HandoffTest, IsFetchedAgainOnlyWhenItsTimeStampChanges)
{
    handOff(7, "2026-12-16T10:00:00Z");
    AppState& s = startStation(StationType::customerData);
    for (int i = 0; i < 3; ++i) {
        QCoro::waitFor(s.loadData());
    }
    // Start-up and three more polls all saw the same time stamp, so the customer was loaded once
    // and kept for the later rounds.
    EXPECT_EQ(fetches(7), 1);
    EXPECT_EQ(venue.requestsUnder(QStringLiteral("/api/queue/")), 0);
    EXPECT_EQ(venue.core.requests("GET", "/api/handoff/latest").last().queryValue("station"),
              "checkout");
    ASSERT_TRUE(s.handoffRegistration());
    EXPECT_EQ(s.handoffRegistration()->id, 7);
    ASSERT_TRUE(s.handoffOrder());
    EXPECT_EQ(s.handoffTimestamp(), "2026-12-16T10:00:00Z");

    // The customer is the same and only the stamp differs, so the second fetch shows that the
    // stamp decides, not the id.
    handOff(7, "2026-12-16T10:05:00Z");  // the same customer handed off again
    QCoro::waitFor(s.loadData());
    EXPECT_EQ(fetches(7), 2);

    handOff(std::nullopt, "");
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(s.handoffRegistration());  // the last hand-off stays shown
    EXPECT_EQ(s.handoffRegistration()->id, 7);
}

// A customer who cannot be loaded is reported once and tried again with the next
// hand-off only; the Core answered, so it is never called lost.
struct BadHandoffCase {
    const char* name;
    const char* path;  // of customer 8
    FakeAnswer answer;
};

// HandoffTest already brings in gtest's Test class. WithParamInterface adds only the parameter,
// whereas TestWithParam would bring in a second Test base.
class BadHandoffTest : public HandoffTest, public ::testing::WithParamInterface<BadHandoffCase> {};

TEST_P(BadHandoffTest, IsReportedOnceAndNeverMarksTheCoreLost)
{
    handOff(7, "t1");
    AppState& s = startStation(StationType::customerData);
    QCoro::waitFor(s.loadData());
    ASSERT_EQ(s.handoffRegistration()->id, 7);

    // The fault is put in place only after customer 7 is on screen, so that the test can catch the
    // old customer being left there under the new hand-off.
    venue.core.answer("GET", QString::fromLatin1(GetParam().path), GetParam().answer);
    handOff(8, "t2");
    QCoro::waitFor(s.loadData());
    EXPECT_TRUE(s.connected());
    EXPECT_FALSE(s.errorText());
    EXPECT_FALSE(s.handoffRegistration()) << "never customer 7 in place of 8";
    EXPECT_FALSE(s.handoffOrder());
    EXPECT_TRUE(s.handoffError());
    // The stamp of the failed hand-off is kept. As an unchanged stamp is not fetched again, this
    // is what stops the next three polls from asking for customer 8.
    EXPECT_EQ(s.handoffTimestamp(), "t2");

    const qsizetype asked = fetches(8);
    for (int i = 0; i < 3; ++i) {
        QCoro::waitFor(s.loadData());
    }
    EXPECT_EQ(fetches(8), asked) << "not on every poll";
    EXPECT_TRUE(s.connected());

    // A new stamp ends the failed state: customer 7 is loaded as a fresh hand-off, and the error
    // goes with it.
    handOff(7, "t3");
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(s.handoffRegistration());
    EXPECT_EQ(s.handoffRegistration()->id, 7);
    EXPECT_FALSE(s.handoffError());
}

// The first two cases fail on the customer, the third on the order. There the customer loads well,
// but an order without an id must still drop both, so half a hand-off is not shown.
INSTANTIATE_TEST_SUITE_P(
    AppState, BadHandoffTest,
    ::testing::Values(
        BadHandoffCase{"RegistrationNotFound", "/api/registrations/8", FakeAnswer::empty(404)},
        BadHandoffCase{"RegistrationUnreadable", "/api/registrations/8",
                       FakeAnswer::text("<html>", 200, "text/html")},
        BadHandoffCase{"OrderWithoutId", "/api/registrations/8/order",
                       FakeAnswer::json(Json{{"total", 30}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandoffTest, EachRequestHasALimitOfItsOwn)
{
    // Customer and order are asked one after the other at 1.4 s each, 2.8 s in all. Under one
    // shared limit of 2 s the order would be given up; with a limit each it arrives.
    timings.requestLimit = 2s;
    handOff(8, "t1");
    FakeAnswer customer = FakeAnswer::json(registrationJson(8, "checkout", "Grace"));
    FakeAnswer order = FakeAnswer::json(Json{{"id", 80}, {"total", 30}});
    // Together past one limit, each well within its own.
    customer.delay = order.delay = 1400ms;
    venue.core.answer("GET", "/api/registrations/8", customer);
    venue.core.answer("GET", "/api/registrations/8/order", order);
    AppState& s = startStation(StationType::customerData);
    ASSERT_TRUE(waitUntil([&] { return s.handoffRegistration().has_value(); }));
    EXPECT_EQ(s.handoffRegistration()->id, 8);
    EXPECT_EQ(s.handoffOrder()->total, 30);
}

TEST_F(HandoffTest, AnAnswerForAStationNoLongerFollowedChangesNothing)
{
    AppState& s = startStation(StationType::customerData);
    FakeAnswer late = FakeAnswer::json(
        Json{{"has_handoff", true}, {"registration_id", 7}, {"timestamp", "t-checkout"}});
    late.delay = 300ms;
    // Only the request for checkout is held back; any other station is told at once that there is
    // no hand-off. Whatever shows customer 7 later must therefore come from the outdated poll.
    venue.core.answer("GET", "/api/handoff/latest", [late](const RecordedRequest& r) {
        return r.queryValue("station") == "checkout" ? late
                                                      : FakeAnswer::json(Json{{"has_handoff", false}});
    });
    const qsizetype asked = venue.core.requestCount("GET", "/api/handoff/latest");
    auto poll = s.loadData();
    ASSERT_TRUE(waitUntil(
        [&] { return venue.core.requestCount("GET", "/api/handoff/latest") > asked; }));
    // The followed station changes while the checkout request is out. Its answer must neither set
    // the stamp nor lead to a request for customer 7, which the last check counts.
    QCoro::waitFor(s.setHandoffStation(QStringLiteral("preview")));
    QCoro::waitFor(std::move(poll));
    EXPECT_FALSE(s.handoffRegistration());
    EXPECT_FALSE(s.handoffTimestamp());
    EXPECT_EQ(fetches(7), 0);
}

TEST_F(HandoffTest, ChangingTheFollowedStationStartsAfresh)
{
    handOff(7, "t1");
    AppState& s = startStation(StationType::customerData);
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(s.handoffRegistration());
    // The fake answers alike for every station, so the hand-off is withdrawn before the switch.
    // Otherwise the poll for preview would bring customer 7 back and hide whether the old one was
    // cleared.
    handOff(std::nullopt, "");
    QCoro::waitFor(s.setHandoffStation(QStringLiteral("preview")));
    EXPECT_EQ(platform.preferences.text(QStringLiteral("handoff_station")), "preview");
    EXPECT_FALSE(s.handoffRegistration());
    EXPECT_FALSE(s.handoffOrder());
    EXPECT_FALSE(s.handoffTimestamp());
    EXPECT_EQ(venue.core.requests("GET", "/api/handoff/latest").last().queryValue("station"),
              "preview");
}

// --- Searches -----------------------------------------------------------------------

CloudUnavailableException lookupFailure(AppState& s)
{
    // outcomeOf() delivers the exception as a value, which is then thrown again here so that its
    // type can be caught.
    const std::exception_ptr failure =
        QCoro::waitFor(outcomeOf(s.lookupBookings(QStringLiteral("smith"), true))).failure;
    try {
        // A lookup that succeeded leaves a null pointer, and rethrowing that is undefined. It
        // passes on to the failure report below instead.
        if (failure) {
            std::rethrow_exception(failure);
        }
    } catch (const CloudUnavailableException& e) {
        return e;
    } catch (...) {
    }
    ADD_FAILURE() << "the lookup did not fail with CloudUnavailableException";
    // ADD_FAILURE does not leave the function, so something must be returned. The empty exception
    // then also fails the caller's comparisons.
    return CloudUnavailableException(QString(), QString());
}

TEST_F(PollingTest, LookupWithoutABackendFindsNothing)
{
    // This AppState has not read its preferences, so it has no backend. The lookup gives an empty
    // list there and does not throw.
    AppState s(platform.services(), timings);
    EXPECT_TRUE(QCoro::waitFor(s.lookupBookings(QStringLiteral("smith"), true)).isEmpty());
}

TEST_F(PollingTest, LookupPassesMatchesOn)
{
    Json match =
        Json{{"confirmation_code", "ABC123"}, {"first_name", "Jo"}, {"last_name", "Smith"}};
    venue.core.answer("GET", "/api/reservations/lookup",
                      FakeAnswer::json(Json{{"reservations", Json::array({match})}}));
    AppState& s = startStation(StationType::kiosk);
    const auto matches = QCoro::waitFor(s.lookupBookings(QStringLiteral("smith"), true));
    ASSERT_EQ(matches.size(), 1);
    const auto sent = venue.core.requests("GET", "/api/reservations/lookup").last();
    EXPECT_EQ(sent.queryValue("q"), "smith");
    EXPECT_EQ(sent.queryValue("by"), "name");
}

TEST_F(PollingTest, LookupRefusedByTheCloudAppliesItsStatusAndPassesItOn)
{
    Json refusal = Json{{"error", "cloud_offline"},
                        {"message", "Online bookings can't be checked right now."},
                        {"cloud", Json{{"state", "offline"}, {"failures", 4}}}};
    // The refusal carries a cloud object of its own. The state must take offline and 4 failures
    // from it without a separate status request, and still hand the exception to the caller.
    venue.core.answer("GET", "/api/reservations/lookup", FakeAnswer::json(refusal, 503));
    AppState& s = startStation(StationType::kiosk);
    const CloudUnavailableException e = lookupFailure(s);
    EXPECT_EQ(e.error(), "cloud_offline");
    EXPECT_EQ(e.message(), "Online bookings can't be checked right now.");
    ASSERT_TRUE(s.cloudStatus());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::offline);
    EXPECT_EQ(s.cloudStatus()->failures, 4);
}

TEST_F(PollingTest, LookupTurnsPairingAndTransportFailuresIntoCloudFailures)
{
    // Callers have a single exception type to handle. The pairing refusal keeps the Core's message
    // under its own error code, while a stopped Core gives a fixed text with advice for the user.
    venue.core.answer("GET", "/api/reservations/lookup", pairingDemand());
    AppState& s = startStation(StationType::kiosk);
    CloudUnavailableException e = lookupFailure(s);
    EXPECT_EQ(e.error(), "pairing_required");
    EXPECT_EQ(e.message(), "Pair this station again.");

    venue.core.stop();
    e = lookupFailure(s);
    EXPECT_EQ(e.error(), "core_unreachable");
    EXPECT_EQ(e.message(),
              "No local match, and this device couldn\u2019t reach the venue\u2019s Mac. Check the "
              "Wi-Fi and try again.");
}

TEST_F(PollingTest, AllTimeListIsFetchedAtMostEveryThirtySecondsUnlessInvalidated)
{
    AppState& s = startStation(StationType::host);
    // The day's poll and the all-time list share one path and differ only in the date parameter.
    // Counting the requests without a date keeps ordinary polls out of the result.
    const auto fetches = [&] {
        qsizetype n = 0;
        for (const RecordedRequest& r : venue.core.requests("GET", "/api/registrations")) {
            n += r.query.hasQueryItem("date") ? 0 : 1;
        }
        return n;
    };
    EXPECT_TRUE(s.allTimeRegistrations().isEmpty());
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    EXPECT_EQ(fetches(), 1);
    EXPECT_EQ(s.allTimeRegistrations().size(), 2);
    platform.clock.current = platform.clock.current.addSecs(29);
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    EXPECT_EQ(fetches(), 1);

    // Marks the list as out of date without emptying it. The next call fetches although only 29
    // seconds have passed, and the old entries remain visible until then.
    s.invalidateAllTimeRegistrations();
    EXPECT_EQ(s.allTimeRegistrations().size(), 2);  // shown until the next fetch
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    EXPECT_EQ(fetches(), 2);
    // Counted from the fetch just made, 31 seconds are past the limit, so this call goes out
    // without an invalidation.
    platform.clock.current = platform.clock.current.addSecs(31);
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    EXPECT_EQ(fetches(), 3);
}

TEST_F(PollingTest, AFailedAllTimeFetchKeepsTheListAndClearsTheFlag)
{
    timings.requestLimit = 1s;
    AppState& s = startStation(StationType::host);
    QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
    ASSERT_EQ(s.allTimeRegistrations().size(), 2);
    FakeAnswer slow = healthyAnswerTo(QStringLiteral("/api/registrations"));
    slow.delay = timings.requestLimit + 400ms;
    for (const FakeAnswer& bad : {FakeAnswer::text("[{", 200), slow}) {
        venue.core.answer("GET", "/api/registrations", bad);
        // Needed in each pass: the list was fetched without the clock moving since, so without
        // this the call could return without asking and the bad answer would not be tested.
        s.invalidateAllTimeRegistrations();
        QCoro::waitFor(s.ensureAllTimeRegistrationsLoaded());
        // The slow answer comes 400 ms after the limit of 1 s. A flag left set after such a
        // time-out would leave the list marked as loading.
        EXPECT_FALSE(s.allTimeLoading());
        EXPECT_EQ(s.allTimeRegistrations().size(), 2);
    }
}

}  // namespace
