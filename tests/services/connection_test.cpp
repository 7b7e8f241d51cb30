// The connection part on its own: pairing that outlives the Core it was for, and
// the diagnosis of a Core that answers, but badly.

#include "services/connection.h"
#include "services/app_state.h"
#include "state_shapes.h"
#include "station_harness.h"
#include "screens/station/station_screen_model.h"
#include "widgets/status_banner_model.h"

#include <QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

class ConnectionPartTest : public ::testing::Test, public StationHarness {
protected:
    std::optional<QString> currentToken(AppState& s) const
    {
        const auto session = s.connection().coreSession();
        return session ? session->token() : std::nullopt;
    }
};

TEST_F(ConnectionPartTest, APairingThatEndsAfterTheUserMovedOnChangesNothingForTheNewCore)
{
    FakeVenue other;
    FakeAnswer issued = FakeAnswer::json(Json{{"token", "tok-first"}});
    issued.delay = 400ms;
    venue.core.answer("POST", "/api/pair", issued);
    storeSetup(venue.url(), StationType::camera, std::nullopt);
    platform.credentials.entries.insert(tokenKeyFor(other.url()), QStringLiteral("tok-other"));
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());

    auto pairing = s.pair(QStringLiteral("12345678"), QStringLiteral("Desk"));
    ASSERT_TRUE(waitUntil([&] { return venue.core.requestCount("POST", "/api/pair") == 1; }));
    QCoro::waitFor(s.setServerUrl(other.url()));
    ASSERT_TRUE(s.connected());
    editStatus(s, [](ConnectionStatus& c) { c.pairingError = QStringLiteral("earlier"); });
    const qsizetype checks = other.core.requestCount("GET", "/api/status");

    EXPECT_FALSE(QCoro::waitFor(std::move(pairing)));
    // The token is kept for the Core that issued it, and sent to no other.
    EXPECT_EQ(platform.credentials.entries.value(venue.tokenKey()), "tok-first");
    EXPECT_EQ(currentToken(s), "tok-other");
    EXPECT_EQ(s.pairingError(), "earlier");
    ASSERT_TRUE(waitForQuiet());
    EXPECT_EQ(other.core.requestCount("GET", "/api/status"), checks) << "no check on its behalf";
    for (const RecordedRequest& r : other.core.requests()) {
        EXPECT_NE(r.header("X-Device-Token"), "tok-first") << r.path.toStdString();
    }
}

// A Core whose port is open runs: its errors and slow answers must never read as
// "The Core app isn't running on its computer", and the station keeps asking.
TEST_F(ConnectionPartTest, ACoreThatAnswersBadlyIsNotCalledDown)
{
    platform.tcpProber.result = {TcpProbeResult::Kind::opened, 0};
    storeSetup(venue.url(), StationType::camera);
    timings.dataPoll = 100ms;
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    ASSERT_TRUE(s.connected());

    venue.core.answer("GET", "/api/queue/camera", FakeAnswer::html("<h1>Oops</h1>", 500));
    QCoro::waitFor(s.loadData());
    EXPECT_FALSE(s.connected());
    ASSERT_TRUE(waitUntil([&] { return s.failureCause() == CoreFailureCause::notAnswering; }));
    ASSERT_TRUE(waitUntil([&] { return s.watchdogReachable(); }));

    const auto banner = offlineBannerView(connectionFacts(s));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text, "The Core isn\u2019t answering properly \u2014 retrying\u2026");
    EXPECT_EQ(banner->trailing, OfflineTrailing::relaunchButton) << "a restart may still help";
    EXPECT_TRUE(s.isPolling());
    const qsizetype polls = venue.core.requestCount("GET", "/api/queue/camera");
    EXPECT_TRUE(waitUntil([&] {
        return venue.core.requestCount("GET", "/api/queue/camera") > polls;
    })) << "the station keeps retrying";

    // Answering properly again, it is connected and the cause is forgotten.
    venue.core.answer("GET", "/api/queue/camera",
                      FakeAnswer::json(Json::array({registrationJson(1, "checked_in")})));
    ASSERT_TRUE(waitUntil([&] { return s.connected(); }));
    EXPECT_EQ(s.failureCause(), CoreFailureCause::unknown);
}

TEST_F(ConnectionPartTest, ALostConnectionIsDiagnosedOnceItsCauseIsKnown)
{
    platform.tcpProber.result = {TcpProbeResult::Kind::socketError, 111};
    storeSetup(venue.url(), StationType::camera);
    AppState& s = start();
    ASSERT_TRUE(waitForQuiet());
    venue.core.stop();
    QCoro::waitFor(s.loadData());
    ASSERT_TRUE(waitUntil([&] { return s.failureCause() == CoreFailureCause::coreDown; }));
    const qsizetype probes = platform.tcpProber.probes.size();
    QCoro::waitFor(s.loadData());
    QCoro::waitFor(s.loadData());
    EXPECT_EQ(platform.tcpProber.probes.size(), probes) << "a Core known to be down stays so";
}

}  // namespace
