// Connecting, diagnosing, relaunching, pairing and choosing the Core, over real HTTP.

#include "services/api_service.h"
#include "services/app_state.h"
#include "state_shapes.h"
#include "station_harness.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Drives an AppState against a fake Core and a fake watchdog that answer over real HTTP, then
// checks the connection, error text, failure cause, token and polling it reports. Tests store
// preferences and any shortened timings before start(), await a step with QCoro::waitFor, and use
// waitUntil for changes that come by timer, signal or background request. The fakes record their
// requests, so a count taken before and after a step shows whether something was asked again.
// Discovered Cores come from a fake service browser whose signal the tests emit by hand, and
// stored values are read back from the fake platform.
const QString cannotReach = QStringLiteral("Cannot reach server");
// Shown when a Core that had been connected stops answering a poll. A connection check that fails,
// at start, on a retry or after a change of address, gives the other text.
const QString connectionLost = QStringLiteral("Connection lost");

// The device token the Core client in use sends.
std::optional<QString> tokenOf(AppState& s)
{
    // With no Core client in use there is no session, and a session may hold no token. Both come
    // out as nullopt, so a false tokenOf(s) does not tell the two cases apart.
    const auto session = s.connection().coreSession();
    return session ? session->token() : std::nullopt;
}

// The harness is a base of the fixture, and gtest constructs a new fixture for each test, so
// canned answers, stored preferences and timings set in one test do not reach the next.
class ConnectionTest : public ::testing::Test, public StationHarness {
protected:
    // Starts with the Core's process down: its port refuses connections.
    AppState& startWithCoreDown(StationType station = StationType::camera)
    {
        // The Core goes down before start(), so the first connection check already fails. Its
        // address is stored beforehand, and tests that call restart() later rely on the Core
        // returning at that same address.
        storeSetup(venue.url(), station);
        venue.core.stop();
        return start();
    }

    FakeServiceBrowser& browser()
    {
        // Call this once browsing has begun, since QList::last() needs a non-empty list. ASSERT
        // cannot be used in a function that returns a value, so an empty list is reported here
        // without ending the test.
        EXPECT_FALSE(platform.browsers.isEmpty());
        return *platform.browsers.last();
    }

    static void announce(FakeServiceBrowser& browser, const QString& name, const FakeCore& core)
    {
        // Qt signals are public, so the test can emit the browser's own signal. Host and port come
        // from the fake Core, and the address the state builds from them has to equal the venue's
        // url() for the later checks on serverUrl() to hold.
        Q_EMIT browser.serviceResolved(ResolvedService{name, core.host(), {}, core.port()});
    }
};

TEST_F(ConnectionTest, StoredStationPollsWithItsToken)
{
    // Without the third argument the stored token is tok-1, which other tests look for. A
    // different value here shows that the header carries what was stored.
    storeSetup(venue.url(), StationType::camera, QStringLiteral("tok-123"));
    AppState& s = start();
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(s.eventName(), "Winter Fair");
    EXPECT_EQ(s.locationName(), "North Pole Mall");
    ASSERT_TRUE(s.cloudStatus());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::connected);
    EXPECT_TRUE(s.isPolling());
    // start() returns once the connection has been checked, while the first poll may still be out.
    // The lists are therefore read only after the requests have died down.
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(s.queue().size(), 1);
    EXPECT_EQ(s.registrations().size(), 2);
    ASSERT_TRUE(s.overview());
    EXPECT_EQ(s.overview()->totalRegistered, 2);
    EXPECT_TRUE(s.config().testButton);  // configuration loaded with the check

    const auto polls = venue.core.requests("GET", "/api/registrations");
    ASSERT_FALSE(polls.isEmpty());
    // The day is a fixed one, so the state has to take today from the platform's clock; with the
    // computer's own date this check would hold on a single day.
    EXPECT_EQ(polls.first().queryValue(QStringLiteral("date")), "2026-12-16");
    for (const RecordedRequest& r : venue.core.requests()) {
        EXPECT_EQ(r.header(QStringLiteral("X-Device-Token")), "tok-123") << r.path.toStdString();
    }
}

TEST_F(ConnectionTest, StartUpWithCoreDownShowsTheCauseAndProbesTheWatchdog)
{
    // The scripted answer must be in place before start(), whose failed check triggers the probe.
    // The stopped Core's port really refuses connections, yet the expected cause is hostDown: the
    // diagnosis follows the prober's 113 and not the HTTP error.
    platform.tcpProber.result = {TcpProbeResult::Kind::socketError, 113};  // no route to host
    AppState& s = startWithCoreDown();
    EXPECT_TRUE(s.preferencesLoaded());
    EXPECT_FALSE(s.connected());
    EXPECT_EQ(s.errorText(), cannotReach);
    EXPECT_EQ(s.failureCause(), CoreFailureCause::hostDown);
    EXPECT_FALSE(s.eventName());
    EXPECT_FALSE(s.cloudStatus());
    ASSERT_EQ(platform.tcpProber.probes.size(), 1);
    EXPECT_EQ(platform.tcpProber.probes.first().first, venue.core.host());
    EXPECT_EQ(platform.tcpProber.probes.first().second, venue.core.port());
    // The station screen is shown and polls, so that it notices the Core coming back.
    EXPECT_TRUE(s.isPolling());
    // Polls keep failing meanwhile and each may start another probe, so the busy
    // flag is only settled between probes.
    ASSERT_TRUE(waitUntil([&] { return s.watchdogReachable() && !s.watchdogProbeBusy(); }));
    EXPECT_GE(venue.watchdog.requestCount("GET", "/status"), 1);
}

TEST_F(ConnectionTest, DiagnosisFollowsTheOperatingSystemsAnswer)
{
    using Kind = TcpProbeResult::Kind;
    struct Row {
        TcpProbeResult probe;
        CoreFailureCause cause;
    };
    const Row rows[] = {
        // The port is open: the Core runs, but its answer failed.
        {{Kind::opened, 0}, CoreFailureCause::notAnswering},
        {{Kind::socketError, 61}, CoreFailureCause::coreDown},     // refused, macOS
        {{Kind::socketError, 111}, CoreFailureCause::coreDown},    // refused, Linux
        {{Kind::socketError, 10061}, CoreFailureCause::coreDown},  // refused, Windows
        {{Kind::socketError, 113}, CoreFailureCause::hostDown},
        {{Kind::socketError, 65}, CoreFailureCause::hostDown},
        {{Kind::timedOut, 0}, CoreFailureCause::hostDown},
        // A name that resolves to nothing names no computer that is on.
        {{Kind::unresolved, 0}, CoreFailureCause::hostDown},
        {{Kind::otherFailure, 0}, CoreFailureCause::unknown},
    };
    // The Core stays down through the whole table, so every retry fails alike and only the
    // scripted probe differs. For example, 111 has to give coreDown and the later 113 hostDown
    // within the same AppState, which shows that each retry replaces the earlier cause.
    AppState& s = startWithCoreDown();
    for (const Row& row : rows) {
        platform.tcpProber.result = row.probe;
        QCoro::waitFor(s.retryConnection());
        EXPECT_EQ(s.failureCause(), row.cause) << row.probe.osError;
        EXPECT_EQ(s.errorText(), cannotReach);
    }
}

TEST_F(ConnectionTest, DiagnosisProbesTheSchemesPortAndNothingForAnUnreadableUrl)
{
    AppState& s = startWithCoreDown();
    // The same refusal stays scripted for all three addresses. The two readable ones must turn it
    // into coreDown, while the unreadable one must end as unknown, which it can do only if the
    // prober's answer is not used.
    platform.tcpProber.result = {TcpProbeResult::Kind::socketError, 111};
    const QString host = venue.core.host();
    struct Row {
        QString url;
        quint16 port;
    };
    // Neither address names a port, so the probe has to fall back on the scheme: 80 for http and
    // 443 for https, not the port the fake Core had.
    for (const Row& row :
         {Row{QStringLiteral("http://") + host, 80}, Row{QStringLiteral("https://") + host, 443}}) {
        // The prober keeps adding to its list, so it is emptied before each address; otherwise the
        // check for exactly one probe would also count earlier ones.
        platform.tcpProber.probes.clear();
        QCoro::waitFor(s.setServerUrl(row.url));
        ASSERT_EQ(platform.tcpProber.probes.size(), 1) << row.url.toStdString();
        EXPECT_EQ(platform.tcpProber.probes.first().second, row.port);
        EXPECT_EQ(s.failureCause(), CoreFailureCause::coreDown);
    }
    platform.tcpProber.probes.clear();
    QCoro::waitFor(s.setServerUrl(QStringLiteral("not a url")));
    EXPECT_TRUE(platform.tcpProber.probes.isEmpty());
    EXPECT_EQ(s.failureCause(), CoreFailureCause::unknown);
    EXPECT_EQ(s.errorText(), cannotReach);
}

TEST_F(ConnectionTest, ComesBackByItselfWhenTheCoreAnswersAgain)
{
    // Nothing in this test asks for a load after the restart, so the recovery has to come from the
    // poll timer. The short interval keeps the wait small.
    timings.dataPoll = 50ms;
    AppState& s = startWithCoreDown(StationType::host);
    ASSERT_EQ(s.errorText(), cannotReach);
    ASSERT_TRUE(venue.core.restart());
    ASSERT_TRUE(waitUntil([&] { return s.connected(); }));
    EXPECT_FALSE(s.errorText());
    // The connection is reported before the schedule and catalog have arrived, so these are
    // awaited separately. A host station is used because it loads both.
    ASSERT_TRUE(waitUntil([&] { return s.schedule() && s.catalog(); }));
    EXPECT_EQ(s.queue().size(), 1);
}

TEST_F(ConnectionTest, OnePollAfterTheCoreReturnsRecoversEverything)
{
    storeSetup(venue.url(), StationType::host);
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    venue.core.stop();
    // The poll is called by hand and the interval left alone, because the exact counts further
    // down allow for one round after the Core returns and no more.
    QCoro::waitFor(s.loadData());
    EXPECT_FALSE(s.connected());
    EXPECT_EQ(s.errorText(), connectionLost);
    EXPECT_FALSE(s.cloudStatus());
    ASSERT_TRUE(waitForQuiet());

    // Plants leftovers of an earlier relaunch attempt. Without them the checks that recovery
    // clears the error and the watchdog flag would pass on values that had been empty all along.
    editStatus(s, [](ConnectionStatus& c) {
        c.relaunchError = QStringLiteral("earlier failure");
        c.watchdogReachable = true;
    });
    ASSERT_TRUE(venue.core.restart());
    // Despite its name this counts at the moment it is called, so it gives both the numbers held
    // before the poll and the ones compared after it.
    const auto before = [&](const char* path) { return venue.core.requestCount("GET", path); };
    const qsizetype configs = before("/api/config/stations");
    const qsizetype schedules = before("/api/schedule");
    const qsizetype statuses = before("/api/status");
    QCoro::waitFor(s.loadData());
    EXPECT_TRUE(s.connected());
    EXPECT_FALSE(s.errorText());
    EXPECT_FALSE(s.relaunchError());
    EXPECT_FALSE(s.relaunching());
    EXPECT_FALSE(s.watchdogReachable());
    // Recovery starts further loads that may outlast the awaited poll. Counting before they settle
    // could miss the configuration or schedule request.
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(before("/api/config/stations"), configs + 1);
    EXPECT_EQ(before("/api/schedule"), schedules + 1);
    // The clock has not moved, yet the cloud status is asked for again at once.
    EXPECT_EQ(before("/api/status"), statuses + 1);
    ASSERT_TRUE(s.cloudStatus());
    EXPECT_EQ(s.cloudStatus()->state, CloudState::connected);
}

TEST_F(ConnectionTest, UnreadableNamesInTheStatusAreLeftOut)
{
    // Both values have the wrong type for a name, but the status is still a JSON object. That is
    // enough to count as connected, so the names are dropped one by one and not the whole answer.
    venue.core.answer("GET", "/api/status",
                      FakeAnswer::json(Json{{"event_name", 7}, {"location_name", true}}));
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    EXPECT_TRUE(s.connected());
    EXPECT_FALSE(s.eventName());
    EXPECT_FALSE(s.locationName());
}

TEST_F(ConnectionTest, AStatusThatIsNotAnObjectCountsAsUnreachable)
{
    // This is valid JSON with a good HTTP status, but it is an array. Unlike an object with bad
    // fields, it fails the connection check.
    venue.core.answer("GET", "/api/status", FakeAnswer::json(Json::array({1, 2})));
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    EXPECT_FALSE(s.connected());
    EXPECT_EQ(s.errorText(), cannotReach);
}

// --- Pairing -----------------------------------------------------------------------

class PairingDemandTest : public ::testing::TestWithParam<std::pair<const char*, StationType>>,
                          public StationHarness {};

TEST_P(PairingDemandTest, StopsPollingAndDropsTheToken)
{
    const auto [path, station] = GetParam();
    // One path at a time demands pairing while the rest of the Core stays healthy. A refusal met
    // by the queue poll, the schedule or the configuration load must lead to the same end state.
    venue.core.answer("GET", QString::fromLatin1(path), pairingDemand());
    timings.dataPoll = 30ms;
    storeSetup(venue.url(), station);
    AppState& s = start();
    ASSERT_TRUE(waitUntil([&] { return s.needsPairing(); }));
    // The pairing screen says why, in the Core's words.
    EXPECT_EQ(s.pairingDemand(), "Pair this station again.");
    // storeSetup had put a token under this key, so its absence shows that the refusal deleted the
    // stored token and did not merely stop sending it.
    EXPECT_FALSE(platform.credentials.entries.contains(venue.tokenKey()));
    EXPECT_FALSE(s.isPolling());
    EXPECT_FALSE(tokenOf(s));
    EXPECT_FALSE(s.errorText());
    ASSERT_TRUE(waitForQuiet());
    // No further refused requests: the device waits for the user to pair. Counted
    // is the station's queue, which opens every data round and is awaited first,
    // so no round cuts it short and lets it reach the Core late; a second round
    // that began before the refusal was handled is in the count already.
    const QString queue = QStringLiteral("/api/queue/") + stationId(station);
    const qsizetype rounds = venue.core.requestCount("GET", queue);
    // At 30 ms a round, 200 ms leaves room for about six more polls, so polling that had gone on
    // would show in the count.
    QTest::qWait(200);
    EXPECT_EQ(venue.core.requestCount("GET", queue), rounds);
}

INSTANTIATE_TEST_SUITE_P(AppState, PairingDemandTest,
                         ::testing::Values(std::pair("/api/queue/camera", StationType::camera),
                                           std::pair("/api/schedule", StationType::host),
                                           std::pair("/api/config/stations", StationType::camera)),
                         [](const auto& info) {
                             // The names depend on the order of the values above: index 0 is the
                             // queue, 1 the schedule, and anything else is called Config. A new
                             // value needs a name of its own here, because gtest rejects
                             // duplicates.
                             return std::string(info.index == 0   ? "Poll"
                                                : info.index == 1 ? "Schedule"
                                                                  : "Config");
                         });

TEST_F(ConnectionTest, PairingStoresTheTokenForTheCoreAndRestartsPolling)
{
    // A Core that refuses every request until the device holds the token it issues.
    const auto guarded = [](const RecordedRequest& r) {
        // The token is looked at on every request, so the same path is refused before pairing and
        // served afterwards without the test changing any answer.
        return r.header(QStringLiteral("X-Device-Token")) == "fresh-tok" ? healthyAnswer(r)
                                                                         : pairingDemand();
    };
    venue.core.setDefaultAnswer(guarded);
    // Status and pairing have answers of their own and so bypass the guarded default. The station
    // can connect without a token, meets the refusal in its data requests, and can still ask for a
    // token.
    venue.core.answer("GET", "/api/status", healthyAnswer);
    venue.core.answer("POST", "/api/pair", FakeAnswer::json(Json{{"token", "fresh-tok"}}));
    timings.dataPoll = 30ms;
    storeSetup(venue.url(), StationType::camera, std::nullopt);
    AppState& s = start();
    ASSERT_TRUE(waitUntil([&] { return s.needsPairing(); }));
    ASSERT_FALSE(s.isPolling());

    EXPECT_TRUE(
        QCoro::waitFor(s.pair(QStringLiteral("12345678"), QStringLiteral("  Front Desk "))));
    EXPECT_EQ(platform.credentials.entries.value(venue.tokenKey()), "fresh-tok");
    EXPECT_FALSE(s.needsPairing());
    EXPECT_FALSE(s.pairingDemand());
    EXPECT_FALSE(s.pairingError());
    EXPECT_TRUE(s.connected());
    EXPECT_TRUE(s.isPolling());
    EXPECT_EQ(tokenOf(s), "fresh-tok");
    const auto pairs = venue.core.requests("POST", "/api/pair");
    ASSERT_EQ(pairs.size(), 1);
    // The name was typed with blanks around it, and the body must carry it trimmed. Comparing the
    // whole object also shows that nothing but code and name is sent.
    EXPECT_EQ(pairs.first().json(), (Json{{"code", "12345678"}, {"name", "Front Desk"}}));
    // Lets several 30 ms rounds go by, so that a poll still using the old, tokenless session would
    // be refused and bring the pairing demand back.
    ASSERT_TRUE(waitUntil([&] { return venue.core.requestCount("GET", "/api/overview") >= 4; }));
    EXPECT_FALSE(s.needsPairing());
    EXPECT_EQ(s.queue().size(), 1);
}

TEST_F(ConnectionTest, PairingFailuresShowTheirText)
{
    storeSetup(venue.url(), StationType::camera, std::nullopt);
    AppState& s = start();
    // A refusal that carries a message is shown in the Core's own words. Once the Core is stopped
    // there is no answer to quote, and the state supplies its own text. Neither failure may leave
    // a token behind.
    venue.core.answer("POST", "/api/pair",
                      FakeAnswer::json(Json{{"message", "That code has expired."}}, 403));
    EXPECT_FALSE(QCoro::waitFor(s.pair(QStringLiteral("00000000"), QStringLiteral("Desk"))));
    EXPECT_EQ(s.pairingError(), "That code has expired.");

    venue.core.stop();
    EXPECT_FALSE(QCoro::waitFor(s.pair(QStringLiteral("00000000"), QStringLiteral("Desk"))));
    EXPECT_EQ(s.pairingError(), "Could not reach the Core. Try again.");
    EXPECT_FALSE(platform.credentials.entries.contains(venue.tokenKey()));
}

TEST_F(ConnectionTest, DeviceNameIsTypedNameElseHostNameElseFixedName)
{
    struct Row {
        QString typed;
        QString host;
        std::string sent;
    };
    // The typed name is trimmed first, so three blanks count as nothing and studio-mac is sent. A
    // host name of localhost, in whatever case, says nothing about the device and gives way to the
    // fixed name, just as an empty one does.
    const Row rows[] = {
        {QStringLiteral("  Front Desk  "), QStringLiteral("studio-mac"), "Front Desk"},
        {QStringLiteral("   "), QStringLiteral("studio-mac"), "studio-mac"},
        {QString(), QString(), "VORN Registration (Mac)"},
        {QStringLiteral(" "), QStringLiteral("localhost"), "VORN Registration (Mac)"},
        {QString(), QStringLiteral("LocalHost"), "VORN Registration (Mac)"},
    };
    venue.core.answer("POST", "/api/pair", FakeAnswer::json(Json{{"token", "t"}}));
    storeSetup(venue.url(), std::nullopt, std::nullopt);
    AppState& s = start();
    for (const Row& row : rows) {
        // Set after start() and changed for every row, so the host name has to be read anew at
        // each pairing and not remembered from the start.
        platform.system.host = row.host;
        ASSERT_TRUE(QCoro::waitFor(s.pair(QStringLiteral("12345678"), row.typed)));
        EXPECT_EQ(venue.core.requests("POST", "/api/pair").last().json()["name"], row.sent);
    }
}

TEST_F(ConnectionTest, ATokenIsStoredForTheCoreThatIssuedIt)
{
    FakeVenue other;
    FakeAnswer slowToken = FakeAnswer::json(Json{{"token", "token-of-a"}});
    // The delay keeps the pairing answer out long enough for the change of address to be made
    // first.
    slowToken.delay = 200ms;
    venue.core.answer("POST", "/api/pair", slowToken);
    storeSetup(venue.url(), StationType::camera, std::nullopt);
    AppState& s = start();
    // A QCoro task runs at once up to its first wait, so the request is on its way to the first
    // Core before the address changes. The token must be filed under the Core that was asked, not
    // the one in use when the answer comes.
    auto pairing = s.pair(QStringLiteral("12345678"), QStringLiteral("Desk"));
    QCoro::waitFor(s.setServerUrl(other.url()));  // the user moves on meanwhile
    QCoro::waitFor(std::move(pairing));
    EXPECT_EQ(platform.credentials.entries.value(venue.tokenKey()), "token-of-a");
    EXPECT_FALSE(platform.credentials.entries.contains(other.tokenKey()));
}

TEST_F(ConnectionTest, APairingDemandFromAReplacedBackendKeepsTheNewCoresToken)
{
    FakeVenue other;
    FakeAnswer lateRefusal = pairingDemand();
    lateRefusal.delay = 200ms;
    venue.core.answer("GET", "/api/queue/camera", lateRefusal);
    storeSetup(venue.url(), StationType::camera);
    // The second Core's token is stored under its own key before the move. A late refusal that
    // deleted the token of whichever Core is current would remove this one and demand pairing.
    platform.credentials.entries.insert(other.tokenKey(), QStringLiteral("tok-b"));
    AppState& s = start();  // its first poll is refused, late
    QCoro::waitFor(s.setServerUrl(other.url()));
    ASSERT_TRUE(waitForQuiet());
    EXPECT_FALSE(s.needsPairing());
    EXPECT_EQ(tokenOf(s), "tok-b");
    EXPECT_EQ(platform.credentials.entries.value(other.tokenKey()), "tok-b");
}

TEST_F(ConnectionTest, TheTokenBelongsToHostAndPortOnly)
{
    AppState& s = start();
    QString url = venue.url();
    url.replace(QStringLiteral("http://"), QStringLiteral("http://admin@"));
    platform.credentials.entries.insert(venue.tokenKey(), QStringLiteral("tok-host"));
    QCoro::waitFor(s.setServerUrl(url));
    EXPECT_EQ(tokenOf(s), "tok-host");
}

TEST_F(ConnectionTest, NewPairingRequestDropsTheTokenAndChecksAgain)
{
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    const qsizetype statuses = venue.core.requestCount("GET", "/api/status");
    QCoro::waitFor(s.requestNewPairing());
    EXPECT_FALSE(platform.credentials.entries.contains(venue.tokenKey()));
    EXPECT_FALSE(tokenOf(s));
    // Dropping the token is followed by exactly one new status request. Its missing header shows
    // that the check ran with the token already gone.
    EXPECT_EQ(venue.core.requestCount("GET", "/api/status"), statuses + 1);
    EXPECT_FALSE(venue.core.requests("GET", "/api/status").last().hasHeader("X-Device-Token"));
}

// --- Discovery ---------------------------------------------------------------------

TEST_F(ConnectionTest, DiscoveryMovesAStationWhoseCoreFailsToTheOtherCore)
{
    FakeVenue other;
    AppState& s = startWithCoreDown();
    ASSERT_EQ(s.errorText(), cannotReach);
    platform.credentials.entries.insert(other.tokenKey(), QStringLiteral("tok-other"));

    // Both Cores are known before the first report reaches the state.
    s.discovery().startDiscovery();
    announce(browser(), QStringLiteral("Core A"), venue.core);
    announce(browser(), QStringLiteral("Core B"), other.core);
    // Auto-connect starts only after both announcements. Had the first list held Core A alone, the
    // state would have tried the failing Core again, as the next test shows.
    s.startAutoConnect();
    announce(browser(), QStringLiteral("Core A"), venue.core);  // republishes [A, B]

    ASSERT_TRUE(waitUntil([&] { return s.connected() && !s.autoConnecting(); }));
    EXPECT_EQ(s.serverUrl(), other.url());
    EXPECT_EQ(platform.preferences.text(QStringLiteral("server_url")), other.url());
    EXPECT_EQ(tokenOf(s), "tok-other");
    EXPECT_FALSE(s.errorText());
}

TEST_F(ConnectionTest, DiscoveryRetriesTheOnlyCoreAndThenTakesANewOne)
{
    FakeVenue other;
    AppState& s = startWithCoreDown();
    s.startAutoConnect();
    announce(browser(), QStringLiteral("Core A"), venue.core);
    // The only Core found is the one that already failed. It is tried again and the attempt ends
    // without success, but the stored address stays.
    ASSERT_TRUE(waitUntil([&] { return !s.autoConnecting(); }));
    EXPECT_EQ(s.serverUrl(), venue.url());
    EXPECT_FALSE(s.connected());

    // The list now has a Core other than the failing one, so the station moves without a second
    // startAutoConnect().
    announce(browser(), QStringLiteral("Core B"), other.core);
    ASSERT_TRUE(waitUntil([&] { return s.connected() && !s.autoConnecting(); }));
    EXPECT_EQ(s.serverUrl(), other.url());
}

TEST_F(ConnectionTest, ClearServerListsCoresWithoutChoosingOne)
{
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    s.startAutoConnect();
    // Called while auto-connect is on, so it has to switch that off but leave the browser running:
    // Cores can still be listed, yet none may be taken up.
    s.clearServer();
    EXPECT_FALSE(s.serverUrl());
    EXPECT_EQ(s.api(), nullptr);
    EXPECT_FALSE(s.connected());
    EXPECT_FALSE(s.eventName());
    EXPECT_FALSE(s.displayEventName());
    EXPECT_FALSE(s.isPolling());
    EXPECT_FALSE(s.autoConnect());
    EXPECT_FALSE(platform.preferences.contains(QStringLiteral("server_url")));
    EXPECT_TRUE(s.discovery().isBrowsing());

    announce(browser(), QStringLiteral("Core A"), venue.core);
    // That nothing happens cannot be awaited as a condition, so the test gives a wrong connection
    // 100 ms to show itself.
    QTest::qWait(100);
    EXPECT_FALSE(s.serverUrl());
    EXPECT_FALSE(s.autoConnecting());

    // Until the start screen restarts auto-connect.
    s.startAutoConnect();
    announce(browser(), QStringLiteral("Core A"), venue.core);
    ASSERT_TRUE(waitUntil([&] { return s.connected(); }));
    EXPECT_EQ(s.serverUrl(), venue.url());
}

// --- The watchdog and relaunching ----------------------------------------------------

TEST_F(ConnectionTest, RelaunchWithACoreThatNeverComesBackSaysSoAfterTheWait)
{
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    AppState& s = startWithCoreDown();
    QSignalSpy spy(&s, &AppState::changed);
    // The awaited call ends when the watchdog has accepted. The state then stays in relaunching
    // until the Core answers or the wait runs out, which is why the error is still empty here.
    QCoro::waitFor(s.relaunchCore());
    EXPECT_TRUE(s.relaunching());
    EXPECT_FALSE(s.relaunchError());
    const auto asked = venue.watchdog.requests("POST", "/relaunch");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().header(QStringLiteral("X-Device-Token")), "tok-1");

    ASSERT_TRUE(waitUntil([&] { return s.relaunchError().has_value(); }));
    EXPECT_EQ(s.relaunchError(), "The Core has not come back yet \u2014 check its computer.");
    EXPECT_FALSE(s.relaunching());
    EXPECT_GE(spy.count(), 2);
}

TEST_F(ConnectionTest, RelaunchWithACoreThatComesBackFirstShowsNothing)
{
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    timings.dataPoll = 30ms;
    timings.relaunchWait = 800ms;  // long enough for a poll on a busy machine
    AppState& s = startWithCoreDown();
    QCoro::waitFor(s.relaunchCore());
    ASSERT_TRUE(s.relaunching());
    ASSERT_TRUE(venue.core.restart());
    ASSERT_TRUE(waitUntil([&] { return s.connected(); }));
    EXPECT_FALSE(s.relaunching());
    // Waits past the moment the relaunch would be given up, 800 + 150 = 950 ms, so that a wait not
    // cancelled by the recovery would have put up its message by now.
    QTest::qWait(static_cast<int>(timings.relaunchWait.count()) + 150);
    EXPECT_FALSE(s.relaunchError());
    EXPECT_FALSE(s.relaunching());
}

TEST_F(ConnectionTest, WatchdogRefusalShowsItsMessage)
{
    venue.watchdog.answer("POST", "/relaunch",
                          FakeAnswer::json(Json{{"error", "Relaunch already in progress"}}, 409));
    AppState& s = startWithCoreDown();
    QCoro::waitFor(s.relaunchCore());
    EXPECT_FALSE(s.relaunching());
    EXPECT_EQ(s.relaunchError(), "Relaunch already in progress");

    // The first request was refused and left relaunching false, so a second one is sent. With
    // nobody answering there is no message to pass on, and a fixed text appears.
    venue.watchdog.stop();
    QCoro::waitFor(s.relaunchCore());
    EXPECT_FALSE(s.relaunching());
    EXPECT_EQ(s.relaunchError(), "The Core's computer did not answer");
}

TEST_F(ConnectionTest, AWatchdogAnswerAfterTheCoreCameBackIsNotShown)
{
    FakeAnswer lateRefusal = FakeAnswer::json(Json{{"error", "Busy"}}, 409);
    lateRefusal.delay = 150ms;
    venue.watchdog.answer("POST", "/relaunch", lateRefusal);
    AppState& s = startWithCoreDown();
    // The task is kept, not awaited, so the Core can come back while the watchdog's 409 is held
    // for 150 ms. The refusal then reaches a state that is connected and must be ignored.
    auto relaunch = s.relaunchCore();
    ASSERT_TRUE(venue.core.restart());
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(s.connected());
    QCoro::waitFor(std::move(relaunch));
    EXPECT_FALSE(s.relaunchError());
    EXPECT_FALSE(s.relaunching());
}

TEST_F(ConnectionTest, RelaunchIsNotAskedTwiceWhileOneIsAwaited)
{
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    AppState& s = startWithCoreDown();
    QCoro::waitFor(s.relaunchCore());
    // The first call was accepted but the Core is still away, so relaunching is true. The second
    // call has to return without a request.
    QCoro::waitFor(s.relaunchCore());
    EXPECT_EQ(venue.watchdog.requestCount("POST", "/relaunch"), 1);
}

// --- Modes -------------------------------------------------------------------------

TEST_F(ConnectionTest, StandaloneStopsEverythingAndCoordinatedResumes)
{
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    ASSERT_TRUE(s.isPolling());
    QCoro::waitFor(s.setAppMode(AppMode::standalone));
    EXPECT_EQ(s.appMode(), AppMode::standalone);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("app_mode")), "standalone");
    EXPECT_FALSE(s.isPolling());
    EXPECT_FALSE(s.autoConnect());

    QCoro::waitFor(s.setAppMode(AppMode::coordinated));
    EXPECT_EQ(platform.preferences.text(QStringLiteral("app_mode")), "coordinated");
    EXPECT_TRUE(s.isPolling());
}

TEST_F(ConnectionTest, CoordinatedAfterAStandaloneStartConnectsToTheStoredCore)
{
    storeSetup(venue.url(), StationType::camera);
    // Replaces the mode before start(), so the station begins without a backend although a Core is
    // stored. The null api() checked next shows that the later connection comes from the change of
    // mode.
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("standalone"));
    AppState& s = start();
    ASSERT_EQ(s.api(), nullptr);
    QCoro::waitFor(s.setAppMode(AppMode::coordinated));
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(tokenOf(s), "tok-1");
    EXPECT_TRUE(s.isPolling());
}

TEST_F(ConnectionTest, CoordinatedWithoutACoreScans)
{
    AppState& s = start();
    QCoro::waitFor(s.setAppMode(AppMode::coordinated));
    EXPECT_TRUE(s.autoConnect());
    EXPECT_TRUE(s.discovery().isBrowsing());
    EXPECT_EQ(browser().browsing, "_vorn-reg._tcp");
    announce(browser(), QStringLiteral("Core A"), venue.core);
    ASSERT_TRUE(waitUntil([&] { return s.connected(); }));
    EXPECT_EQ(s.serverUrl(), venue.url());
}

TEST_F(ConnectionTest, LanSyncBackOnReconnectsToTheStoredCore)
{
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    QCoro::waitFor(s.setLanSyncEnabled(false));
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("lan_sync_enabled")), false);
    EXPECT_FALSE(s.autoConnect());
    EXPECT_FALSE(s.discovery().isBrowsing());

    // Holding the old backend keeps it alive, so the new one cannot be given the same address and
    // the comparison below really tells two objects apart.
    const auto previous = s.api();
    QCoro::waitFor(s.setLanSyncEnabled(true));
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("lan_sync_enabled")), true);
    EXPECT_NE(s.api(), previous);
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(s.eventName(), "Winter Fair");
    EXPECT_TRUE(s.isPolling());
}

TEST_F(ConnectionTest, LanSyncBackOnWithoutACoreScans)
{
    // These two preferences without a stored address describe a station that kept its data on the
    // device and has no Core to go back to. Turning the sync on therefore has to end in scanning.
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    platform.preferences.setBoolean(QStringLiteral("lan_sync_enabled"), false);
    AppState& s = start();
    QCoro::waitFor(s.setLanSyncEnabled(true));
    EXPECT_EQ(s.api(), nullptr);
    EXPECT_FALSE(s.connected());
    EXPECT_TRUE(s.autoConnect());
    EXPECT_TRUE(s.discovery().isBrowsing());
}

}  // namespace
