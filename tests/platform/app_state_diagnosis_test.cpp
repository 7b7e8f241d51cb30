// The connection diagnosis of a station whose Core is down, through the real TCP probe.

#include "platform/adapters/socket_tcp_prober.h"
#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(AppStateDiagnosis, AStoredCoreWhosePortIsClosedIsDiagnosedAsCoreDown)
{
    StationHarness h;
    // Stored before the AppState is created, since loadPreferences() has to find a Core to connect
    // to.
    h.storeSetup(h.venue.url(), StationType::camera);
    h.venue.core.stop();  // the computer answers, nothing listens on the Core's port
    SocketTcpProber prober;
    PlatformServices services = h.platform.services();
    // Only the prober is replaced by the real one; the other services stay those of the harness
    // platform.
    services.tcpProber = &prober;

    h.state = std::make_unique<AppState>(services, h.timings);
    QCoro::waitFor(h.state->loadPreferences());

    const AppState& s = *h.state;
    EXPECT_TRUE(s.preferencesLoaded());
    EXPECT_FALSE(s.connected());
    EXPECT_EQ(s.errorText(), "Cannot reach server");
    EXPECT_EQ(s.failureCause(), CoreFailureCause::coreDown);
    // Polled, because this result may arrive after loadPreferences() has finished.
    EXPECT_TRUE(waitUntil([&] { return s.watchdogReachable(); }));
}

TEST(AppStateDiagnosis, ACoreThatAnswersWithErrorsIsRunningButNotAnsweringProperly)
{
    StationHarness h;
    h.storeSetup(h.venue.url(), StationType::camera);
    SocketTcpProber prober;
    PlatformServices services = h.platform.services();
    services.tcpProber = &prober;
    h.state = std::make_unique<AppState>(services, h.timings);
    QCoro::waitFor(h.state->loadPreferences());
    // Lets the start-up traffic settle first, so that the connection is known to be up before the
    // error answer is installed.
    ASSERT_TRUE(waitForQuiet());
    ASSERT_TRUE(h.state->connected());

    // The Core keeps listening and only this request fails with status 500. The port therefore
    // still accepts connections, which separates notAnswering from the coreDown of the test above.
    h.venue.core.answer("GET", "/api/overview", FakeAnswer::html("<h1>Internal Error</h1>", 500));
    QCoro::waitFor(h.state->loadData());
    EXPECT_FALSE(h.state->connected());
    EXPECT_TRUE(waitUntil(
        [&] { return h.state->failureCause() == CoreFailureCause::notAnswering; }));
}

}  // namespace
