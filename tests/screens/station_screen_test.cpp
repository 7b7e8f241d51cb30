// The station screen frame: what it shows around the station in each connection
// situation, the facts it hands the status pieces, the station each type shows
// (or the page that says it is not available), the theme's pictures fetched
// without the device token, the settings gear, and polling for as long as the
// screen lives.

#include "fake_core.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/settings/settings_screen.h"
#include "screens/station/disconnected_panel.h"
#include "screens/station/station_backdrop.h"
#include "screens/station/station_screen.h"
#include "screens/station/station_unavailable_page.h"
#include "station_fixture.h"
#include "station_harness.h"
#include "stations/camera_station.h"
#include "stations/kiosk_station.h"
#include "stations/santa_station.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/idle_screensaver.h"
#include "widgets/offline_banner.h"

#include <QBuffer>
#include <QImage>

using namespace vorn;
using namespace vorn::test;

namespace {

// Themes built here share one id and differ in these two flags alone. The flags say that a picture
// exists; its bytes have to be served separately by the test.
ServerTheme themeWith(bool logo, bool background)
{
    ServerTheme theme;
    theme.id = QStringLiteral("candy");
    theme.hasLogo = logo;
    theme.hasBackground = background;
    return theme;
}

// Encodes a plain red picture in memory, so the tests need no picture files.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer, unlike a file, has no suffix to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

// The base fixture has built the state by the time this constructor runs, so a test body starts as
// a camera station and changes the type itself if it needs another.
class StationScreenTest : public StationTest {
protected:
    StationScreenTest() { state->settings().setStationType(StationType::camera); }
};

TEST_F(StationScreenTest, FrameFollowsTheState)
{
    // The frame is a plain value worked out from the state, with no widget involved. It does not
    // follow later edits, so it is asked for again after each step.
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
    // The logo takes two things: a theme that has one and a server address. The theme stays in
    // place here, so the missing address alone turns showLogo off.
    state->settings().forgetServerUrl();
    EXPECT_FALSE(stationFrame(*state).showLogo) << "no address to fetch it from";
    // The address is put back so that the steps below differ from the first ones in connection and
    // data, not in the address.
    state->settings().setServerUrl(coreUrl);

    // Lost the Core: a station with data keeps it; one without shows the panel.
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    editData(*state, [](StationData& d) { d.queue = {person(1, QStringLiteral("A"), QStringLiteral("B"))}; });
    frame = stationFrame(*state);
    EXPECT_TRUE(frame.offlineIcon);
    EXPECT_FALSE(frame.disconnectedPanel);
    // The queue is emptied in the same edit that fills the registrations. The connection is still
    // lost, so this shows that registrations alone are enough to keep the panel away.
    editData(*state, [](StationData& d) {
        d.queue = {};
        d.registrations = {person(2, QStringLiteral("C"), QStringLiteral("D"))};
    });
    EXPECT_FALSE(stationFrame(*state).disconnectedPanel);
    // Now both lists are empty while the Core is lost, the one combination here that brings up the
    // panel.
    editData(*state, [](StationData& d) { d.registrations = {}; });
    EXPECT_TRUE(stationFrame(*state).disconnectedPanel);

    state->settings().setStationType(StationType::kiosk);
    EXPECT_TRUE(stationFrame(*state).bare);
    // A second state on the same services does not take over the kiosk type just set on the first.
    // With no type to name, the title falls back to the general word.
    const AppState unset(platform.services());
    EXPECT_EQ(stationFrame(unset).title, QStringLiteral("Station"));
}

TEST_F(StationScreenTest, DisconnectedPanelOffersWhatCanBeDone)
{
    // No error text is set, so the message falls back to "Disconnected"; with no reachable
    // watchdog there is nobody to ask for a relaunch.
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

    // Edits add up: the watchdog is still reachable from the step before, so it is relaunching
    // alone that withdraws the offer.
    editStatus(*state, [](ConnectionStatus& c) { c.relaunching = true; });
    view = disconnectedPanelView(*state);
    EXPECT_TRUE(view.relaunching);
    EXPECT_FALSE(view.offerRelaunch) << "the indicator stands in for the button";
}

TEST_F(StationScreenTest, DisconnectedWithoutDataShowsThePanelAndRetries)
{
    // Showing the screen loads at once. If that load succeeded it would mark the Core as connected
    // again and the panel would go, so the failure is arranged before the screen opens.
    api->unreachable = true;
    editStatus(*state, [](ConnectionStatus& c) {
        c.connected = false;
        c.errorText = QStringLiteral("Connection lost");
        c.watchdogReachable = true;
    });
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    ASSERT_NE(screen->disconnectedPanel(), nullptr);
    // isHidden reads the widget's own flag, whereas isVisible would also depend on its ancestors
    // being shown. The checks therefore speak of what the screen decided for this widget.
    EXPECT_FALSE(screen->disconnectedPanel()->isHidden());
    EXPECT_TRUE(screen->station()->isHidden());
    EXPECT_FALSE(screen->offlineIcon()->isHidden());
    EXPECT_EQ(screen->disconnectedPanel()->message()->text(), QStringLiteral("Connection lost"));
    EXPECT_TRUE(screen->disconnectedPanel()->relaunchButton()->isHidden())
        << "no watchdog answered the failed poll";
    // Set again because the failed poll on opening cleared the value given above. Setting it after
    // that poll lets the next render see it.
    editStatus(*state, [](ConnectionStatus& c) { c.watchdogReachable = true; });
    screen->renderNow();
    EXPECT_FALSE(screen->disconnectedPanel()->relaunchButton()->isHidden());

    api->unreachable = false;
    // Counted before the click, so the load made on opening cannot satisfy the wait below.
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
    // The watchdog is reachable here, which would normally offer the button, so its absence below
    // comes from the running relaunch.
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

TEST_F(StationScreenTest, KioskStandsAloneAndItsStaffExitLeadsToTheSettings)
{
    state->settings().setStationType(StationType::kiosk);
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    // Without a bar or any icon button there is no gear, so the kiosk's own signal is the way to
    // the settings.
    EXPECT_EQ(screen->navigationBar(), nullptr);
    EXPECT_TRUE(screen->findChildren<IconButton*>().isEmpty());
    auto* kiosk = screen->findChild<KioskStation*>();
    ASSERT_NE(kiosk, nullptr);
    EXPECT_EQ(kiosk->geometry(), screen->rect()) << "the whole window";
    EXPECT_TRUE(platform.window.isFullScreen());
    // The signal is raised directly in place of the staff's action. The events it sets off are
    // then run before the top page is looked up.
    Q_EMIT kiosk->settingsRequested();
    settle();
    EXPECT_NE(topPage<SettingsScreen>(), nullptr);
    EXPECT_FALSE(platform.window.holdsFullScreen()) << "staff in the settings may leave full screen";
}

TEST_F(StationScreenTest, EachStationTypeShowsItsScreen)
{
    // Names carry the namespace because className() reports the qualified name. The kiosk is left
    // out: it has no navigation bar, and the loop reads the bar's title.
    const std::vector<std::pair<StationType, const char*>> cases = {
        {StationType::host, "vorn::HostStation"},
        {StationType::elf, "vorn::ElfStation"},
        {StationType::camera, "vorn::CameraStation"},
        {StationType::preview, "vorn::PreviewStation"},
        {StationType::checkout, "vorn::CheckoutStation"},
        {StationType::overview, "vorn::OverviewStation"},
        {StationType::entitlements, "vorn::EntitlementsStation"},
        {StationType::santa, "vorn::SantaStation"},
        {StationType::customerData, "vorn::CustomerDataStation"},
    };
    // One screen goes through all the types, so each step also checks that the station before it
    // was replaced.
    auto* screen = open(new StationScreen(*state, standalone));
    for (const auto& [type, screenClass] : cases) {
        state->settings().setStationType(type);
        screen->renderNow();
        ASSERT_NE(screen->station(), nullptr) << stationId(type).toStdString();
        // Both sides are C strings, so their text is compared and not their addresses.
        EXPECT_STREQ(screen->station()->metaObject()->className(), screenClass)
            << stationId(type).toStdString();
        EXPECT_EQ(screen->navigationBar()->title(), stationLabel(type));
    }

}

TEST_F(StationScreenTest, StatusFactsFollowTheState)
{
    LocalOverrides overrides;
    overrides.idleEnabled = true;
    overrides.idleTransition = QStringLiteral("zoom");
    StationConfig config;
    config.idleTimeoutMinutes = 5;
    state->settings().setOverrides(overrides);
    editData(*state, [&](StationData& d) { d.config = config; });
    editTheme(*state, [](ThemeData& t) { t.idleImages = {QStringLiteral("/tmp/a.png")}; });
    IdleFacts idle = idleFacts(*state);
    EXPECT_TRUE(idle.enabled);
    EXPECT_EQ(idle.timeoutMinutes, 5) << "the Core's minutes while the device sets none";
    EXPECT_EQ(idle.transition, IdleTransition::zoom);
    EXPECT_TRUE(idle.queueEmpty);
    EXPECT_EQ(idle.pictures, QStringList({QStringLiteral("/tmp/a.png")}));
    // With no theme loaded the card is built from an empty optional, and the system is still
    // light, hence false.
    EXPECT_EQ(idle.card, idleCardFor(std::nullopt, StationType::camera, false));

    // This changes the local copy, which counts once setOverrides hands it over below. The Core's
    // 5 minutes stay in the config, so a result of 2 shows which of the two wins.
    overrides.idleTimeoutMinutes = 2;
    ServerTheme theme = themeWith(false, false);
    state->settings().setOverrides(overrides);
    editTheme(*state, [&](ThemeData& t) { t.theme = theme; });
    editData(*state, [](StationData& d) { d.queue = {person(1, QStringLiteral("A"), QStringLiteral("B"))}; });
    // Setting the field is enough here, since idleFacts is called afterwards and reads the
    // appearance at that moment. The new value reaches the expected card as its last argument.
    platform.appearance.dark = true;
    idle = idleFacts(*state);
    EXPECT_EQ(idle.timeoutMinutes, 2) << "the device's own minutes first";
    EXPECT_FALSE(idle.queueEmpty);
    EXPECT_EQ(idle.card, idleCardFor(theme, StationType::camera, true));

    CloudStatus offline;
    offline.state = CloudState::offline;
    editStatus(*state, [&](ConnectionStatus& c) { c.cloudStatus = offline; });
    EXPECT_EQ(cloudFacts(*state).station, StationType::camera);
    EXPECT_EQ(cloudFacts(*state).warning, offline);
    // The cloud status itself is left as it was; losing the connection is what makes cloudFacts
    // drop the warning.
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    EXPECT_EQ(cloudFacts(*state).warning, std::nullopt) << "a lost Core's word is stale";

    editStatus(*state, [](ConnectionStatus& c) {
        c.watchdogReachable = true;
        c.relaunchError = QStringLiteral("No Core installed");
    });
    const ConnectionFacts connection = connectionFacts(*state);
    EXPECT_TRUE(connection.serverSet);
    EXPECT_TRUE(connection.stationSet);
    EXPECT_FALSE(connection.connected);
    EXPECT_TRUE(connection.watchdogReachable);
    EXPECT_EQ(connection.relaunchError, QStringLiteral("No Core installed"));
}

TEST_F(StationScreenTest, FrameHandsTheStatusPiecesTheirFactsOnEveryChange)
{
    FakeVenue venue;  // its watchdog takes the relaunch below
    // The answer is in place before the state learns the venue's address, so the relaunch finds a
    // watchdog ready to reply.
    venue.watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    state->settings().setServerUrl(venue.url());
    auto* screen = open(new StationScreen(*state, standalone));
    screen->renderNow();
    auto* offline = screen->findChild<OfflineBanner*>();
    auto* cloud = screen->findChild<CloudBanner*>();
    auto* pulse = screen->findChild<ConnectionPulseBorder*>();
    auto* idle = screen->findChild<IdleScreensaver*>();
    ASSERT_TRUE(offline && cloud && pulse && idle);
    // Works the facts out afresh from the state and compares them with what the widgets hold. It
    // is meaningful just after renderNow, because an edit reaches the widgets through a render.
    const auto inLine = [&] {
        EXPECT_EQ(offline->facts(), connectionFacts(*state));
        EXPECT_EQ(pulse->facts(), connectionFacts(*state));
        EXPECT_EQ(cloud->facts(), cloudFacts(*state));
        EXPECT_EQ(idle->facts(), idleFacts(*state));
    };
    inLine();
    EXPECT_TRUE(offline->isHidden());

    api->unreachable = true;
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    // The entry keeps the station on show in place of the disconnected panel. It also turns
    // queueEmpty to false, so inLine covers a change in the idle facts along with the connection.
    editData(*state, [](StationData& d) { d.queue = {person(1, QStringLiteral("A"), QStringLiteral("B"))}; });
    screen->renderNow();
    inLine();
    EXPECT_FALSE(offline->isHidden());
    EXPECT_TRUE(pulse->isPulsing());

    // The system turning dark changes the idle card of a theme that follows it.
    editTheme(*state, [](ThemeData& t) { t.theme = themeWith(false, false); });
    screen->renderNow();
    platform.appearance.setDark(true);
    screen->renderNow();
    inLine();
    EXPECT_TRUE(idle->facts().card.dark);

    // "Relaunch Core" on the banner asks the state, which asks the watchdog.
    editStatus(*state, [](ConnectionStatus& c) { c.watchdogReachable = true; });
    screen->renderNow();
    // Stops the test here if the button is not offered, as a click on a hidden button would say
    // nothing about the relaunch.
    ASSERT_FALSE(offline->relaunchButton()->isHidden());
    QTest::mouseClick(offline->relaunchButton(), Qt::LeftButton);
    // The request travels over a real connection and arrives some time after the click, so the
    // event loop has to run until the watchdog has recorded it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return venue.watchdog.requestCount("POST", "/relaunch") == 1; }, 5000));
    EXPECT_TRUE(state->relaunching());
}

// The nesting from outside in is pulse border, idle screensaver, then banners and station
// together. The lookups below follow that order, each starting from the widget found before.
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
    // The two may have different parents, so both corners are mapped to the screen before they are
    // compared. A smaller y is further up.
    EXPECT_LT(offline->mapTo(screen, QPoint()).y(), screen->station()->mapTo(screen, QPoint()).y());
    EXPECT_TRUE(pulse->isPulsing());

    state->settings().setStationType(StationType::kiosk);
    screen->renderNow();
    // A widget waiting for its deletion is still found by findChild, so pending events are run
    // before the checks that the wrappers are gone.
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
    // findChild gives the first icon button it meets; the name confirms that this is the gear
    // before it is clicked.
    EXPECT_EQ(gear->accessibleName(), QStringLiteral("Settings"));
    QTest::mouseClick(gear, Qt::LeftButton);
    settle();
    auto* settings = topPage<SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->bar()->title(), QStringLiteral("Settings"));
    EXPECT_TRUE(state->isPolling()) << "polling goes on under pushed pages";
    navigator->pop();
    settle();

    // Kept for comparison alone. The render below replaces the station, so this pointer must not
    // be followed afterwards.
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
    // At least one and not exactly one, because polling has started and may already have loaded
    // again.
    EXPECT_GE(api->polls, 1) << "an immediate load";
    // The opened screen belongs to the navigator and goes with it. The pointer is cleared at once
    // so that nothing afterwards, the fixture's cleanup included, touches the deleted object.
    delete navigator;  // the shell replaced the screen
    navigator = nullptr;
    EXPECT_FALSE(state->isPolling());
}

TEST_F(StationScreenTest, AScreenGoingAfterItsSuccessorCameLeavesThePollingOn)
{
    auto* leaving = new StationScreen(*state, standalone);
    open(leaving);
    auto* coming = new StationScreen(*state, standalone);
    // Shown as a window of its own, outside the navigator, so that both screens are alive
    // together. Deleting the navigator then takes the old one alone, and the test has to delete
    // this one itself.
    coming->show();
    ASSERT_TRUE(state->isPolling());
    delete navigator;  // the old screen goes only now
    navigator = nullptr;
    // If a leaving screen simply switched polling off, its successor would be left on show with
    // data that no longer updates.
    EXPECT_TRUE(state->isPolling());
    delete coming;
    EXPECT_FALSE(state->isPolling());
}

TEST_F(StationScreenTest, ThemePicturesComeWithoutTheToken)
{
    FakeCore core;
    core.start();
    // Both answers are registered before the screen opens, since rendering a theme with pictures
    // starts the requests.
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
        // Exactly one request for a picture also shows that further renders during the wait did
        // not fetch it again.
        ASSERT_EQ(requests.size(), 1) << path;
        EXPECT_FALSE(requests[0].hasHeader("X-Device-Token")) << path;
    }
    screen->grab();  // paints the cropped background
}

TEST_F(StationScreenTest, ALogoThatFailsLeavesTheLabelAlone)
{
    FakeCore core;
    core.start();
    // Two kinds of failure are covered: the logo is refused with a 404, while the background
    // arrives with a 200 but cannot be read as a picture.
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
    // The counts rise when the server receives the requests, which is before the screen has dealt
    // with the replies. Checking at once could pass merely because nothing had arrived yet.
    QTest::qWait(50);
    EXPECT_TRUE(screen->navigationBar()->titleImage().isNull());
    EXPECT_TRUE(screen->backdrop()->image().isNull());
    EXPECT_EQ(screen->navigationBar()->title(), QStringLiteral("Camera Station"));

    // The same theme on the next poll asks for nothing again.
    Q_EMIT state->changed();
    // A failed fetch counts as done for this theme. Otherwise a missing logo would be asked for
    // again with each change of the state.
    screen->renderNow();
    settle();
    EXPECT_EQ(core.requestCount("GET", "/api/theme/logo"), 1);
}

}  // namespace
