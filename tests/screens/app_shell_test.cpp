/*
 * Tests how the shell picks its screen from the application state and moves on when that state
 * changes. The route is checked first as a plain function of state, then through AppRoot with a
 * fake platform and shortened timings. Further tests cover the splash bar, the light or dark
 * palette and the scaling of the brand artwork.
 */
#include "screens/shell/app_shell.h"
#include "fake_platform.h"
#include "screens/shell/app_root.h"
#include "screens/shell/brand_backdrop.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/shell/shell_route.h"
#include "screens/shell/splash_screen.h"
#include "services/app_state.h"
#include "state_shapes.h"
#include "theme/app_theme.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace vorn;
using namespace vorn::test;

namespace {

// Shortens the splash and cross-fade so the tests can run through them in real time; other timings
// keep their defaults.
Timings quick()
{
    Timings t;
    t.splashFullRun = 200ms;
    t.splashFinish = 50ms;
    t.splashLinger = 20ms;
    t.shellCrossFade = 30ms;
    return t;
}

// One row of the routing table: the state to set up and the route it should give. An empty mode
// means that none has been chosen.
struct RouteCase {
    const char* name;
    bool splashDone;
    std::optional<AppMode> mode;
    bool server;
    bool station;
    bool needsPairing;
    ShellRoute expected;
};

TEST(ShellRoute, ChosenFromStateAlone)
{
    // The rows show which condition wins. The first has mode, server and station all set, yet
    // gives the splash because splashDone is false. The standalone row also has a server and
    // station, but the mode decides before they matter. The last row differs from the pairing row
    // only in needsPairing.
    const std::vector<RouteCase> cases = {
        {"splash first", false, AppMode::coordinated, true, true, false, ShellRoute::splash},
        {"no mode", true, std::nullopt, true, true, false, ShellRoute::modeSelect},
        {"standalone", true, AppMode::standalone, true, true, false, ShellRoute::standalone},
        {"no server", true, AppMode::coordinated, false, true, false, ShellRoute::start},
        {"no station", true, AppMode::coordinated, true, false, false, ShellRoute::start},
        {"pairing", true, AppMode::coordinated, true, true, true, ShellRoute::start},
        {"station", true, AppMode::coordinated, true, true, false, ShellRoute::station},
    };
    for (const auto& c : cases) {
        FakePlatform platform;
        AppState state(platform.services());
        // Values a row leaves out are never set, so each fresh state is as if nothing had been
        // stored for them.
        if (c.mode) {
            state.settings().setAppMode(*c.mode);
        }
        if (c.server) {
            state.settings().setServerUrl(QStringLiteral("http://127.0.0.1:8585"));
        }
        if (c.station) {
            state.settings().setStationType(StationType::camera);
        }
        editStatus(state, [&](ConnectionStatus& s) { s.needsPairing = c.needsPairing; });
        EXPECT_EQ(routeFor(state, c.splashDone), c.expected) << c.name;
    }
}

TEST(AppShell, SplashThenModeSelectWithNothingStored)
{
    FakePlatform platform;
    AppRoot root(platform.services(), quick());
    root.resize(800, 600);
    root.show();
    AppShell* shell = root.shell();
    ASSERT_EQ(shell->route(), ShellRoute::splash);
    auto* splash = qobject_cast<SplashScreen*>(shell->currentScreen());
    ASSERT_NE(splash, nullptr);

    // The splash has to end by itself; nothing in the test pushes it along.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shell->route() == ShellRoute::modeSelect; }, 3000));
    EXPECT_NE(qobject_cast<ModeSelectScreen*>(shell->currentScreen()), nullptr);

    // Choosing a mode moves the shell on by itself.
    auto* modeSelect = qobject_cast<ModeSelectScreen*>(shell->currentScreen());
    QTest::mouseClick(modeSelect->standaloneCard(), Qt::LeftButton);
    // Checked without waiting: the route changes within the click, even if the cross-fade is still
    // running.
    EXPECT_EQ(shell->route(), ShellRoute::standalone);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("app_mode")), "standalone");
}

TEST(AppShell, SplashWaitsForPreferencesThenCompletesTheBar)
{
    FakePlatform platform;
    // The state is built without an AppRoot, so preferences stay unloaded until the test loads
    // them. That makes the waiting phase observable.
    AppState state(platform.services(), quick());
    bool finished = false;
    SplashScreen splash(state, [&] { finished = true; });
    splash.show();
    // The bar stops at 0.7 and stays there while the preferences are not loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(splash.progress() - 0.7) < 1e-6; }, 2000));
    // Gives the bar time to move on wrongly, half of the 200 ms full run, before it is checked
    // again.
    QTest::qWait(100);
    EXPECT_FALSE(finished);
    EXPECT_NEAR(splash.progress(), 0.7, 1e-6);
    EXPECT_FALSE(splash.finishing());

    // Loading is the event the splash waits for. Only then does it enter its finishing phase and
    // fill the bar from 0.7 to 1.0.
    QCoro::waitFor(state.loadPreferences());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 2000));
    EXPECT_TRUE(splash.finishing());
    EXPECT_DOUBLE_EQ(splash.progress(), 1.0);
}

TEST(AppShell, NeedsPairingLeavesTheStationScreen)
{
    FakePlatform platform;
    // Stored before AppRoot exists, so the preferences it loads already lead past mode selection
    // and the start screen to the station.
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    platform.preferences.setText(QStringLiteral("server_url"),
                                 QStringLiteral("http://127.0.0.1:1"));
    platform.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
    AppRoot root(platform.services(), quick());
    root.show();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return root.shell()->route() == ShellRoute::station; }, 3000));
    // Kept only to compare addresses. The screen may be gone after the route changes, so this
    // pointer must not be dereferenced later.
    QWidget* station = root.shell()->currentScreen();

    editStatus(root.state(), [](ConnectionStatus& s) { s.needsPairing = true; });
    // The route follows the status edit at once, with no event loop turn in between.
    EXPECT_EQ(root.shell()->route(), ShellRoute::start);
    EXPECT_NE(root.shell()->currentScreen(), station);
}

TEST(AppShell, StyleFollowsThemeAndSystemBrightness)
{
    FakePlatform platform;
    AppRoot root(platform.services(), quick());
    // The palette is reached through static calls rather than through the root, so it is shared by
    // the whole process.
    EXPECT_FALSE(AppPalette::dark());
    platform.appearance.setDark(true);
    EXPECT_TRUE(AppPalette::dark());
    EXPECT_EQ(AppPalette::current().bg, ThemePalette::builtIn(true).bg);

    ServerTheme light;
    // An explicit light mode from the server outranks the system, which is still dark at this
    // point.
    light.appearanceMode = QStringLiteral("light");
    editTheme(root.state(), [&](ThemeData& t) { t.theme = light; });
    EXPECT_FALSE(AppPalette::dark());

    ServerTheme alwaysDark;
    // This flag outranks the light mode set beside it. The system is switched to bright as well,
    // so nothing else could account for the dark palette.
    alwaysDark.alwaysDark = true;
    alwaysDark.appearanceMode = QStringLiteral("light");
    editTheme(root.state(), [&](ThemeData& t) { t.theme = alwaysDark; });
    platform.appearance.setDark(false);
    EXPECT_TRUE(AppPalette::dark());
}

}  // namespace

// On a high-density screen the artwork keeps its size in points and gains the
// pixels: it neither doubles in size nor blurs.
TEST(BrandArtwork, DrawnAtItsPointSizeOnEveryDensity)
{
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        // The height is given in points. At ratio 1.5 the image has 165 pixel rows and at 2.0 it
        // has 220, while both measure 110 points, give or take half a point for rounding.
        const QPixmap image = displayImageAtHeight(110, ratio);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.devicePixelRatio(), ratio);
        EXPECT_NEAR(image.deviceIndependentSize().height(), 110.0, 0.5);
        EXPECT_EQ(image.height(), qRound(110 * ratio));
    }
}
