// The station screen frame: what it shows around the station in each connection
// situation, the theme's pictures fetched without the device token, the settings
// gear, and polling for as long as the screen lives.

#include "fake_core.h"
#include "qt_printers.h"
#include "screens/placeholder_screen.h"
#include "screens/settings_screen.h"
#include "screens/station_screen.h"
#include "station_fixture.h"
#include "stations/camera_station.h"
#include "stations/santa_station.h"
#include "widgets/button.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/idle_screensaver.h"
#include "widgets/offline_banner.h"
#include "widgets/icon_button.h"
#include "widgets/navigation_bar.h"
#include "widgets/spinner.h"
#include "widgets/themed_label.h"

#include <QBuffer>
#include <QImage>

using namespace vorn;
using namespace vorn::test;

namespace {

ServerTheme themeWith(bool logo, bool background)
{
    ServerTheme theme;
    theme.id = QStringLiteral("candy");
    theme.hasLogo = logo;
    theme.hasBackground = background;
    return theme;
}

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class StationScreenTest : public StationTest {
protected:
    StationScreenTest() { state->settings().setStationType(StationType::camera); }
};

TEST_F(StationScreenTest, FrameFollowsTheState)
{
    StationFrame frame = stationFrame(*state);
    EXPECT_FALSE(frame.bare);
    EXPECT_EQ(frame.title, QStringLiteral("Camera Station"));
    EXPECT_FALSE(frame.offlineIcon);
    EXPECT_FALSE(frame.showLogo) << "no theme";
    EXPECT_FALSE(frame.disconnectedPanel);

    editTheme(*state, [](ThemeData& t) { t.theme = themeWith(true, false); });
    frame = stationFrame(*state);
    EXPECT_TRUE(frame.showLogo);
    EXPECT_FALSE(frame.showBackground);
    state->settings().forgetServerUrl();
    EXPECT_FALSE(stationFrame(*state).showLogo) << "no address to fetch it from";
    state->settings().setServerUrl(QStringLiteral("http://127.0.0.1:9"));

    // Lost the Core: a station with data keeps it; one without shows the panel.
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    editData(*state, [](StationData& d) { d.queue = {person(1, QStringLiteral("A"), QStringLiteral("B"))}; });
    frame = stationFrame(*state);
    EXPECT_TRUE(frame.offlineIcon);
    EXPECT_FALSE(frame.disconnectedPanel);
    editData(*state, [](StationData& d) {
        d.queue = {};
        d.registrations = {person(2, QStringLiteral("C"), QStringLiteral("D"))};
    });
    EXPECT_FALSE(stationFrame(*state).disconnectedPanel);
    editData(*state, [](StationData& d) { d.registrations = {}; });
    EXPECT_TRUE(stationFrame(*state).disconnectedPanel);

    state->settings().setStationType(StationType::kiosk);
    EXPECT_TRUE(stationFrame(*state).bare);
    const AppState unset(platform.services());
    EXPECT_EQ(stationFrame(unset).title, QStringLiteral("Station"));
}

TEST_F(StationScreenTest, DisconnectedPanelOffersWhatCanBeDone)
{
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    DisconnectedPanelView view = disconnectedPanelView(*state);
    EXPECT_EQ(view.message, QStringLiteral("Disconnected"));
    EXPECT_FALSE(view.offerRelaunch);
    EXPECT_FALSE(view.relaunching);

    editStatus(*state, [](ConnectionStatus& c) {
        c.errorText = QStringLiteral("Cannot reach server");
        c.watchdogReachable = true;
    });
    view = disconnectedPanelView(*state);
    EXPECT_EQ(view.message, QStringLiteral("Cannot reach server"));
    EXPECT_TRUE(view.offerRelaunch);

    editStatus(*state, [](ConnectionStatus& c) { c.relaunching = true; });
    view = disconnectedPanelView(*state);
    EXPECT_TRUE(view.relaunching);
    EXPECT_FALSE(view.offerRelaunch) << "the indicator stands in for the button";
}

TEST_F(StationScreenTest, DisconnectedWithoutDataShowsThePanelAndRetries)
{
    api->unreachable = true;
    editStatus(*state, [](ConnectionStatus& c) {
        c.connected = false;
        c.errorText = QStringLiteral("Connection lost");
        c.watchdogReachable = true;
    });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    ASSERT_NE(screen->disconnectedPanel(), nullptr);
    EXPECT_FALSE(screen->disconnectedPanel()->isHidden());
    EXPECT_TRUE(screen->station()->isHidden());
    EXPECT_FALSE(screen->offlineIcon()->isHidden());
    EXPECT_EQ(screen->disconnectedPanel()->message()->text(), QStringLiteral("Connection lost"));
    EXPECT_TRUE(screen->disconnectedPanel()->relaunchButton()->isHidden())
        << "no watchdog answered the failed poll";
    editStatus(*state, [](ConnectionStatus& c) { c.watchdogReachable = true; });
    screen->renderNow();
    EXPECT_FALSE(screen->disconnectedPanel()->relaunchButton()->isHidden());

    api->unreachable = false;
    const int polls = api->polls;
    QTest::mouseClick(screen->disconnectedPanel()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 2000));
    screen->renderNow();
    EXPECT_TRUE(screen->disconnectedPanel()->isHidden()) << "the load brought the Core back";
    EXPECT_FALSE(screen->station()->isHidden());
    EXPECT_TRUE(screen->offlineIcon()->isHidden());
}

TEST_F(StationScreenTest, RelaunchingShowsTheIndicator)
{
    editStatus(*state, [](ConnectionStatus& c) {
        c.connected = false;
        c.watchdogReachable = true;
        c.relaunching = true;
    });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    EXPECT_FALSE(screen->disconnectedPanel()->spinner()->isHidden());
    EXPECT_TRUE(screen->disconnectedPanel()->relaunchButton()->isHidden());
}

TEST_F(StationScreenTest, KioskStandsAloneWithoutBarOrGear)
{
    state->settings().setStationType(StationType::kiosk);
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    EXPECT_EQ(screen->navigationBar(), nullptr);
    EXPECT_TRUE(screen->findChildren<IconButton*>().isEmpty());
    auto* kiosk = screen->findChild<PlaceholderScreen*>();
    ASSERT_NE(kiosk, nullptr);
    EXPECT_EQ(kiosk->text(), QStringLiteral("Self Check-In"));
}

TEST_F(StationScreenTest, StationSitsUnderBannersInsideIdleScreensaverAndPulse)
{
    // Lost the Core with customers still shown: the banner says so above them.
    api->unreachable = true;
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    editData(*state, [](StationData& d) { d.queue = {person(1, QStringLiteral("A"), QStringLiteral("B"))}; });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    auto* pulse = screen->findChild<ConnectionPulseBorder*>();
    ASSERT_NE(pulse, nullptr);
    auto* idle = qobject_cast<IdleScreensaver*>(pulse->child());
    ASSERT_NE(idle, nullptr) << "the pulse border wraps the idle screensaver";
    EXPECT_TRUE(idle->isAncestorOf(screen->station()));
    auto* offline = idle->findChild<OfflineBanner*>();
    auto* cloud = idle->findChild<CloudBanner*>();
    ASSERT_NE(offline, nullptr);
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(offline->isVisible());
    EXPECT_LT(offline->mapTo(screen, QPoint()).y(), screen->station()->mapTo(screen, QPoint()).y());
    EXPECT_TRUE(pulse->isPulsing());

    state->settings().setStationType(StationType::kiosk);
    screen->renderNow();
    settle();
    EXPECT_EQ(screen->findChild<ConnectionPulseBorder*>(), nullptr) << "the kiosk stands alone";
    EXPECT_EQ(screen->findChild<IdleScreensaver*>(), nullptr);
    EXPECT_EQ(screen->findChild<OfflineBanner*>(), nullptr);
}

TEST_F(StationScreenTest, GearPushesSettingsAndStationFollowsTheType)
{
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    EXPECT_NE(qobject_cast<CameraStation*>(screen->station()), nullptr);
    EXPECT_EQ(screen->navigationBar()->title(), QStringLiteral("Camera Station"));

    auto* gear = screen->navigationBar()->findChild<IconButton*>();
    ASSERT_NE(gear, nullptr);
    EXPECT_EQ(gear->accessibleName(), QStringLiteral("Settings"));
    QTest::mouseClick(gear, Qt::LeftButton);
    settle();
    auto* settings = topPage<SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->bar()->title(), QStringLiteral("Settings"));
    EXPECT_TRUE(state->isPolling()) << "polling goes on under pushed pages";
    navigator->pop();
    settle();

    QWidget* before = screen->station();
    state->settings().setStationType(StationType::santa);
    screen->renderNow();
    EXPECT_NE(screen->station(), before);
    EXPECT_NE(qobject_cast<SantaStation*>(screen->station()), nullptr);
    EXPECT_EQ(screen->navigationBar()->title(), QStringLiteral("Santa Display"));
}

TEST_F(StationScreenTest, PollsWhileShownAndStopsWhenItGoes)
{
    auto* screen = new StationScreen(*state, standalone);
    EXPECT_FALSE(state->isPolling()) << "not before it is shown";
    open(screen);
    EXPECT_TRUE(state->isPolling());
    EXPECT_GE(api->polls, 1) << "an immediate load";
    delete navigator;  // the shell replaced the screen
    navigator = nullptr;
    EXPECT_FALSE(state->isPolling());
}

TEST_F(StationScreenTest, AScreenGoingAfterItsSuccessorCameLeavesThePollingOn)
{
    auto* leaving = new StationScreen(*state, standalone);
    open(leaving);
    auto* coming = new StationScreen(*state, standalone);
    coming->show();
    ASSERT_TRUE(state->isPolling());
    delete navigator;  // the old screen goes only now
    navigator = nullptr;
    EXPECT_TRUE(state->isPolling());
    delete coming;
    EXPECT_FALSE(state->isPolling());
}

TEST_F(StationScreenTest, ThemePicturesComeWithoutTheToken)
{
    FakeCore core;
    core.start();
    core.answer("GET", "/api/theme/logo", FakeAnswer::text(png({60, 20}), 200, "image/png"));
    core.answer("GET", "/api/theme/background",
                FakeAnswer::text(png({400, 300}), 200, "image/png"));
    state->settings().setServerUrl(core.baseUrl());
    editTheme(*state, [](ThemeData& t) { t.theme = themeWith(true, true); });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !screen->navigationBar()->titleImage().isNull() &&
                   !screen->backdrop()->image().isNull();
        },
        3000));
    for (const char* path : {"/api/theme/logo", "/api/theme/background"}) {
        const QList<RecordedRequest> requests = core.requests("GET", path);
        ASSERT_EQ(requests.size(), 1) << path;
        EXPECT_FALSE(requests[0].hasHeader("X-Device-Token")) << path;
    }
    screen->grab();  // paints the cropped background
}

TEST_F(StationScreenTest, ALogoThatFailsLeavesTheLabelAlone)
{
    FakeCore core;
    core.start();
    core.answer("GET", "/api/theme/logo", FakeAnswer::empty(404));
    core.answer("GET", "/api/theme/background", FakeAnswer::text("not a picture", 200));
    state->settings().setServerUrl(core.baseUrl());
    editTheme(*state, [](ThemeData& t) { t.theme = themeWith(true, true); });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return core.requestCount("GET", "/api/theme/logo") == 1 &&
                   core.requestCount("GET", "/api/theme/background") == 1;
        },
        3000));
    QTest::qWait(50);
    EXPECT_TRUE(screen->navigationBar()->titleImage().isNull());
    EXPECT_TRUE(screen->backdrop()->image().isNull());
    EXPECT_EQ(screen->navigationBar()->title(), QStringLiteral("Camera Station"));

    // The same theme on the next poll asks for nothing again.
    Q_EMIT state->changed();
    screen->renderNow();
    settle();
    EXPECT_EQ(core.requestCount("GET", "/api/theme/logo"), 1);
}

}  // namespace
