// Local Mode inside AppState: the on-device backend takes the Core's place, the
// stored Core is kept for the idle pictures and for switching back, and the
// registrations outlive a restart.

#include "services/api_service.h"
#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>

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

    static Json picture(const char* name)
    {
        return Json{{"name", name}, {"size", 3}, {"modified", "2026-12-01T10:00:00"}};
    }
};

TEST_F(LocalModeTest, TheDeviceAnswersInsteadOfTheCore)
{
    AppState& s = startInLocalMode();
    ASSERT_NE(s.api(), nullptr);
    EXPECT_EQ(s.api()->baseUrl(), "local://");
    EXPECT_FALSE(s.api()->token());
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
    EXPECT_EQ(again.api()->baseUrl(), "local://");
    QCoro::waitFor(again.loadData());
    ASSERT_EQ(again.registrations().size(), 1);

    // Back to the Core and into Local Mode again: the same store, not read twice.
    QCoro::waitFor(again.setLanSyncEnabled(true));
    EXPECT_EQ(again.api()->baseUrl(), venue.url());
    QCoro::waitFor(again.setLanSyncEnabled(false));
    QCoro::waitFor(again.loadData());
    ASSERT_EQ(again.registrations().size(), 1);
    EXPECT_EQ(again.registrations()[0].firstName, "Ada");
}

}  // namespace
