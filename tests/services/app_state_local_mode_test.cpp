// Local Mode inside AppState: the on-device backend takes the Core's place, the
// stored Core is kept for the idle pictures and for switching back, and the
// registrations outlive a restart.

#include "services/api_service.h"
#include "services/app_state.h"
#include "services/local_api_service.h"
#include "station_harness.h"

#include <QCoroTask>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class LocalModeTest : public ::testing::Test, public StationHarness {
protected:
    AppState& startInLocalMode()
    {
        storeSetup(venue.url(), StationType::camera);
        AppState& s = start();
        EXPECT_TRUE(waitForQuiet());
        QCoro::waitFor(s.setLanSyncEnabled(false));
        return s;
    }

    static bool onTheDevice(AppState& s)
    {
        return dynamic_cast<LocalApiService*>(s.api().get()) != nullptr;
    }

    static QString coreOf(AppState& s)
    {
        const auto* core = dynamic_cast<ApiService*>(s.api().get());
        return core ? core->baseUrl() : QString();
    }

    static Json picture(const char* name)
    {
        return Json{{"name", name}, {"size", 3}, {"modified", "2026-12-01T10:00:00"}};
    }
};

TEST_F(LocalModeTest, TheDeviceAnswersInsteadOfTheCore)
{
    AppState& s = startInLocalMode();
    ASSERT_TRUE(onTheDevice(s));
    EXPECT_FALSE(s.connection().coreSession()->token());
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(s.eventName(), "Local Mode");
    EXPECT_FALSE(s.locationName());
    EXPECT_FALSE(s.cloudStatus());
    EXPECT_EQ(s.serverUrl(), venue.url()) << "kept for switching back";
    EXPECT_TRUE(s.isPolling());

    const qsizetype coreRequests = venue.core.requests().size();
    const std::optional<Registration> created =
        QCoro::waitFor(s.api()->createRegistration(Json{{"first_name", "Ada"}}));
    ASSERT_TRUE(created);
    QCoro::waitFor(s.loadData());
    ASSERT_EQ(s.registrations().size(), 1);
    EXPECT_EQ(s.registrations()[0].firstName, "Ada");
    // Nothing goes to the Core but the idle pictures' sync, which Local Mode keeps.
    for (const RecordedRequest& r : venue.core.requests().mid(coreRequests)) {
        EXPECT_TRUE(r.path.startsWith(u"/api/idle/images")) << r.path.toStdString();
    }
}

TEST_F(LocalModeTest, ConfigurationKeepsTheCachedThemeAndSyncsPicturesWithoutAToken)
{
    AppState& s = startInLocalMode();
    ASSERT_TRUE(s.theme());
    EXPECT_EQ(s.theme()->id, "frost") << "the theme the Core gave before";
    venue.core.answer("GET", "/api/idle/images",
                      FakeAnswer::json(Json{{"images", Json::array({picture("a.jpg")})}}));
    venue.core.answer("GET", "/api/idle/images/a.jpg", FakeAnswer::text("AAA", 200, "image/png"));
    const qsizetype themeRequests = venue.core.requestCount("GET", "/api/config/theme");
    const qsizetype earlier = venue.core.requests().size();

    QCoro::waitFor(s.loadConfig());
    ASSERT_TRUE(waitUntil([&] { return s.idleImages().size() == 1; }));
    EXPECT_TRUE(s.idleImages()[0].endsWith("/idle_images/a.jpg"));
    EXPECT_EQ(venue.core.requestCount("GET", "/api/config/theme"), themeRequests);
    EXPECT_EQ(s.theme()->id, "frost");
    const QList<RecordedRequest> sent = venue.core.requests().mid(earlier);
    ASSERT_FALSE(sent.isEmpty());
    for (const RecordedRequest& r : sent) {
        EXPECT_TRUE(r.path.startsWith(u"/api/idle/images")) << r.path.toStdString();
        EXPECT_FALSE(r.hasHeader("X-Device-Token")) << r.path.toStdString();
    }
}

TEST_F(LocalModeTest, RegistrationsOutliveARestartAndLeavingLocalMode)
{
    AppState& first = startInLocalMode();
    QCoro::waitFor(first.api()->createRegistration(Json{{"first_name", "Ada"}}));
    finish();

    AppState& again = start();  // the preferences still say Local Mode
    EXPECT_TRUE(onTheDevice(again));
    QCoro::waitFor(again.loadData());
    ASSERT_EQ(again.registrations().size(), 1);

    // Back to the Core and into Local Mode again: the same store, not read twice.
    QCoro::waitFor(again.setLanSyncEnabled(true));
    EXPECT_EQ(coreOf(again), venue.url());
    QCoro::waitFor(again.setLanSyncEnabled(false));
    QCoro::waitFor(again.loadData());
    ASSERT_EQ(again.registrations().size(), 1);
    EXPECT_EQ(again.registrations()[0].firstName, "Ada");
}

// A station on its own data must not be taken over by a Core that shows up on the
// network, even while the start screen browses for Cores to list.
TEST_F(LocalModeTest, ADiscoveredCoreNeverReplacesTheDevicesOwnData)
{
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    platform.preferences.setBoolean(QStringLiteral("lan_sync_enabled"), false);
    AppState& s = start();
    ASSERT_TRUE(onTheDevice(s));
    s.startAutoConnect();
    ASSERT_FALSE(platform.browsers.isEmpty());
    Q_EMIT platform.browsers.last()->serviceResolved(
        ResolvedService{QStringLiteral("Core A"), venue.core.host(), {}, venue.core.port()});
    QTest::qWait(100);
    EXPECT_TRUE(waitForQuiet());
    EXPECT_TRUE(onTheDevice(s));
    EXPECT_FALSE(s.serverUrl());
    EXPECT_EQ(venue.core.requestCount("GET", "/api/status"), 0);
}

}  // namespace
