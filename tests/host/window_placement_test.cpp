#include "host/window_placement.h"
#include "fake_platform.h"
#include "host/main_window.h"
#include "platform/adapters/qt_window_control.h"
#include "screens/shell/app_root.h"
#include "services/app_state.h"
#include "services/device_settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace vorn {
namespace {

struct FitCase {
    const char* name;
    QRect available;
    FirstWindow expected;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

class FirstWindowTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FirstWindowTest, LeavesRoomForTheTitleBarOrMaximizes)
{
    const FirstWindow first = firstWindow(QSize(1180, 820), GetParam().available);
    EXPECT_EQ(first.rect, GetParam().expected.rect);
    EXPECT_EQ(first.maximized, GetParam().expected.maximized);
    EXPECT_TRUE(GetParam().available.contains(first.rect));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FirstWindowTest,
    ::testing::Values(
        FitCase{"roomy", QRect(0, 0, 1920, 1080), {QRect(370, 146, 1180, 820), false}},
        // 1280×800 with a 32-pixel top bar: the window used to stick out below.
        FitCase{"laptop", QRect(0, 32, 1280, 768), {QRect(50, 72, 1180, 720), true}},
        FitCase{"small", QRect(0, 0, 1024, 768), {QRect(8, 40, 1008, 720), true}},
        // Room for the window, not for its title bar as well.
        FitCase{"just_too_low", QRect(0, 0, 1280, 850), {QRect(50, 40, 1180, 802), true}},
        FitCase{"second_screen", QRect(1920, 0, 1280, 1024), {QRect(1970, 118, 1180, 820), false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptWithin, MovesAndShrinksAFrameOntoTheScreen)
{
    const QRect screen(0, 0, 1024, 768);
    EXPECT_EQ(keptWithin(QRect(10, 10, 800, 600), screen), QRect(10, 10, 800, 600));
    EXPECT_EQ(keptWithin(QRect(500, 400, 800, 600), screen), QRect(224, 168, 800, 600));
    EXPECT_EQ(keptWithin(QRect(-50, -20, 800, 600), screen), QRect(0, 0, 800, 600));
    EXPECT_EQ(keptWithin(QRect(100, 0, 1180, 857), screen), QRect(0, 0, 1024, 768));
}

// The main window over fake services, with the real window control.
struct Window {
    test::FakePlatform& platform;
    MainWindow window;
    QtWindowControl control{&window};

    explicit Window(test::FakePlatform& p) : platform(p)
    {
        PlatformServices services = platform.services();
        services.window = &control;
        window.install(services);
    }

    void serve(AppMode mode, std::optional<StationType> station)
    {
        DeviceSettings& settings = window.root()->state().settings();
        settings.setAppMode(mode);
        if (station) {
            settings.setStationType(*station);
        }
    }
};

// The geometry stored for `place`, as a window restored from it would have it.
std::optional<QRect> stored(test::FakePreferences& preferences, const QString& place)
{
    const auto text = preferences.text(WindowPlacement::keyFor(place));
    if (!text) {
        return std::nullopt;
    }
    QWidget probe;
    if (!probe.restoreGeometry(QByteArray::fromBase64(text->toLatin1()))) {
        return std::nullopt;
    }
    return probe.geometry();
}

class WindowPlacementTest : public ::testing::Test {
protected:
    // The offscreen screen is small; sizes stay within it and above the
    // window's minimum size, and leave room for a title bar above.
    const QRect cameraRect{20, 30, 730, 550};
    const QRect previewRect{5, 24, 780, 570};
    test::FakePlatform platform;
};

TEST_F(WindowPlacementTest, EachStationGetsBackItsOwnSizeAndPlace)
{
    {
        Window w(platform);
        // The offscreen screen is small: the first window opens maximized.
        w.window.showNormal();
        w.serve(AppMode::coordinated, StationType::camera);
        EXPECT_EQ(w.window.placement()->place(), QStringLiteral("camera"));
        w.window.setGeometry(cameraRect);
        QTRY_COMPARE(stored(platform.preferences, "camera"), cameraRect);

        // A station served for the first time starts from the window as it is.
        w.serve(AppMode::coordinated, StationType::preview);
        EXPECT_EQ(w.window.geometry(), cameraRect);
        w.window.setGeometry(previewRect);
        QTRY_COMPARE(stored(platform.preferences, "preview"), previewRect);

        w.serve(AppMode::coordinated, StationType::camera);
        EXPECT_EQ(w.window.geometry(), cameraRect);
        w.window.close();
    }
    // The next start opens as the station last served was left.
    Window again(platform);
    EXPECT_EQ(again.window.placement()->place(), QStringLiteral("camera"));
    EXPECT_EQ(again.window.geometry(), cameraRect);
}

TEST_F(WindowPlacementTest, FullScreenIsRememberedPerStationAndF11LeavesIt)
{
    Window w(platform);
    w.window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.serve(AppMode::standalone, std::nullopt);
    w.window.setGeometry(previewRect);
    w.serve(AppMode::coordinated, StationType::kiosk);
    w.window.setGeometry(cameraRect);
    QSignalSpy changes(&w.control, &WindowControl::fullScreenChanged);

    w.control.setFullScreen(true);
    EXPECT_TRUE(w.window.isFullScreen());
    EXPECT_TRUE(w.window.fullScreenAction()->isChecked());
    EXPECT_EQ(changes.count(), 1);

    // The standalone queue keeps its window; the kiosk's full screen comes
    // back with the kiosk.
    w.serve(AppMode::standalone, std::nullopt);
    EXPECT_FALSE(w.window.isFullScreen());
    EXPECT_EQ(w.window.geometry(), previewRect);
    w.serve(AppMode::coordinated, StationType::kiosk);
    EXPECT_TRUE(w.window.isFullScreen());

    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QTest::keyClick(&w.window, Qt::Key_F11);
    EXPECT_FALSE(w.control.isFullScreen());
    EXPECT_FALSE(w.window.fullScreenAction()->isChecked());
    EXPECT_EQ(w.window.geometry(), cameraRect);
    ASSERT_GE(changes.count(), 2);
    EXPECT_EQ(changes.last().value(0).toBool(), false);
}

TEST_F(WindowPlacementTest, AFirstWindowOrAnUnreadableOneIsFittedToItsScreen)
{
    platform.preferences.values.insert(WindowPlacement::placeKey, QStringLiteral("camera"));
    platform.preferences.values.insert(WindowPlacement::keyFor("camera"),
                                       QStringLiteral("not a geometry"));
    Window w(platform);
    const FirstWindow first =
        firstWindow(MainWindow::preferredSize, w.window.screen()->availableGeometry());
    EXPECT_EQ(w.window.geometry(), first.rect);
    EXPECT_EQ(w.window.isMaximized(), first.maximized);
}

}  // namespace
}  // namespace vorn
