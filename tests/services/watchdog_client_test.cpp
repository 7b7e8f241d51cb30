/*
 * Checks the client that asks a watchdog whether it is reachable and tells it to relaunch the
 * Core. The client is built from the Core's address, and a FakeCore listening on the watchdog's
 * port plays the other side. Tests script its answer, wait for the client's coroutine, and then
 * look at the result or at the requests recorded. A relaunch gives no value when accepted and a
 * message to show otherwise.
 */
#include "services/watchdog_client.h"

#include "fake_core.h"
#include "qt_printers.h"

#include <gtest/gtest.h>


using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

TEST(WatchdogClientForServer, NeedsAUrlWithAHost)
{
    const Timings timings;
    // None of these has a host. The least obvious is "core.local:8585": without "//" the part
    // before the colon is read as the scheme and 8585 as the path.
    for (const char* url : {"", "   ", "http://", "/api/status", "core.local:8585", "::"}) {
        EXPECT_FALSE(WatchdogClient::forServer(url, std::nullopt, timings)) << url;
    }
    const auto client =
        WatchdogClient::forServer("http://core.local:8585/", "tok", timings);
    ASSERT_TRUE(client);
    EXPECT_EQ(client->host(), "core.local");
    EXPECT_EQ(client->token(), "tok");
    // The brackets belong to the URL's way of writing an IPv6 address and are not part of the
    // host.
    EXPECT_EQ(WatchdogClient::forServer("http://[::1]:8585", {}, timings)->host(), "::1");
}

// A watchdog on port 8586 of a loopback address of the test's own, watching a Core
// on port 8585 of the same address.
class WatchdogClientTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The client's port is fixed, so the tests vary the address instead. It must be known
        // before client() builds a URL from it.
        address = listenOnFreeLoopbackAddress({{&watchdog, WatchdogClient::port}});
        // Far above a healthy answer on a loaded machine; the tests of a silent
        // watchdog shorten them.
        timings.watchdogStatusLimit = 3s;
        timings.watchdogRelaunchLimit = 3s;
    }

    // Call this before client() or relaunch(), so that the short limits are in place when the
    // client is built.
    void shortLimits()
    {
        timings.watchdogStatusLimit = 300ms;
        timings.watchdogRelaunchLimit = 300ms;
    }

    // Passes the Core's port, 8585, on purpose: a request that reaches the fake shows that the
    // client went to its own port instead.
    WatchdogClient client(std::optional<QString> token = std::nullopt)
    {
        return *WatchdogClient::forServer(QStringLiteral("http://%1:8585").arg(address),
                                          std::move(token), timings);
    }

    // Scripts one answer, then relaunches with a token and waits for the outcome.
    std::optional<QString> relaunch(FakeAnswer answer)
    {
        watchdog.answer("POST", "/relaunch", std::move(answer));
        return QCoro::waitFor(client("tok").relaunchCore());
    }

    FakeCore watchdog;
    QString address;
    Timings timings;
};

TEST_F(WatchdogClientTest, AsksTheStatusAtTheCoresAddressOnPort8586WithoutToken)
{
    watchdog.answer("GET", "/status", FakeAnswer::json({{"ok", true}}));

    EXPECT_TRUE(QCoro::waitFor(client("tok").isReachable()));

    const auto asked = watchdog.requests("GET", "/status");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].hasHeader("X-Device-Token"));
    // Lowercased first because the case of this header's value carries no meaning.
    EXPECT_EQ(asked[0].header("Connection").toLower(), "close");
}

TEST_F(WatchdogClientTest, ReachableOnlyForStatus200)
{
    // 204 is a success in HTTP too, but it does not count here; only an exact 200 does.
    for (int status : {204, 301, 404, 500, 503}) {
        watchdog.answer("GET", "/status", FakeAnswer::empty(status));
        EXPECT_FALSE(QCoro::waitFor(client().isReachable())) << status;
    }
    watchdog.answer("GET", "/status", FakeAnswer::empty(200));
    EXPECT_TRUE(QCoro::waitFor(client().isReachable()));
}

TEST_F(WatchdogClientTest, ASlowOrAbsentWatchdogIsUnreachable)
{
    shortLimits();
    FakeAnswer slow = FakeAnswer::json({{"ok", true}});
    // Far past the 300 ms limit, so the client has to give up by itself. Stopping the watchdog
    // below covers the other case, where nothing listens at all.
    slow.delay = 5s;
    watchdog.answer("GET", "/status", slow);
    EXPECT_FALSE(QCoro::waitFor(client().isReachable()));

    watchdog.stop();
    EXPECT_FALSE(QCoro::waitFor(client().isReachable()));
}

TEST_F(WatchdogClientTest, AcceptedRelaunchGivesNoMessage)
{
    EXPECT_EQ(relaunch(FakeAnswer::empty(200)), std::nullopt);
    EXPECT_EQ(relaunch(FakeAnswer::json({{"status", "relaunching"}}, 202)), std::nullopt);
}

TEST_F(WatchdogClientTest, RefusedRelaunchShowsTheWatchdogsErrorTextOrTheGeneralOne)
{
    const QString general = "The Core could not be relaunched";
    EXPECT_EQ(relaunch(FakeAnswer::json({{"error", "Core binary missing"}}, 500)),
              "Core binary missing");
    EXPECT_EQ(relaunch(FakeAnswer::json({{"error", "Not paired"}}, 403)), "Not paired");
    // From here on the answers hold no usable text: a number as the error, no error key, an array
    // instead of an object, HTML, and an empty body. Each falls back to the general message.
    EXPECT_EQ(relaunch(FakeAnswer::json({{"error", 12}}, 500)), general);
    EXPECT_EQ(relaunch(FakeAnswer::json({{"message", "no"}}, 500)), general);
    EXPECT_EQ(relaunch(FakeAnswer::json(Json::array({"error"}), 500)), general);
    EXPECT_EQ(relaunch(FakeAnswer::html("<h1>Internal Server Error</h1>", 500)), general);
    EXPECT_EQ(relaunch(FakeAnswer::empty(500)), general);
}

TEST_F(WatchdogClientTest, NoAnswerInTimeOrAtAllMeansTheComputerDidNotAnswer)
{
    shortLimits();
    const QString silent = "The Core's computer did not answer";
    FakeAnswer slow = FakeAnswer::empty(200);
    slow.delay = 5s;
    EXPECT_EQ(relaunch(slow), silent);

    FakeAnswer cut = FakeAnswer::json({{"error", "Core binary missing"}}, 500);
    // An answer that breaks off counts as no answer, so the error text in its JSON is not shown.
    cut.cutAfter = 5;
    EXPECT_EQ(relaunch(cut), silent);

    watchdog.stop();
    EXPECT_EQ(QCoro::waitFor(client("tok").relaunchCore()), silent);
}

TEST_F(WatchdogClientTest, RelaunchSendsTheTokenOnlyWhenKnownAndNoBody)
{
    watchdog.answer("POST", "/relaunch", FakeAnswer::empty(200));
    QCoro::waitFor(client("device-token-1").relaunchCore());
    QCoro::waitFor(client().relaunchCore());

    const auto asked = watchdog.requests("POST", "/relaunch");
    // Requests are kept in the order they came: the first was sent with a token, the second
    // without.
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].header("X-Device-Token"), "device-token-1");
    EXPECT_FALSE(asked[1].hasHeader("X-Device-Token"));
    for (const RecordedRequest& request : asked) {
        EXPECT_TRUE(request.body.isEmpty());
        EXPECT_FALSE(request.hasHeader("Content-Type"));
    }
}

}  // namespace
