// The main window while the kiosk holds it full screen: no menu, shortcut, window
// manager or close takes it out of full screen, and letting go gives back the
// placement it had.

#include "fake_platform.h"
#include "host/main_window.h"
#include "platform/adapters/qt_window_control.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenuBar>
#include <QTest>

namespace vorn {
namespace {

TEST(KioskWindowHold, NothingButLettingGoLeavesFullScreen)
{
    test::FakePlatform platform;
    MainWindow window;
    QtWindowControl control(&window);
    PlatformServices services = platform.services();
    services.window = &control;
    window.install(services);
    window.showNormal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect placed(20, 30, 730, 550);
    window.setGeometry(placed);
    QCoreApplication::processEvents();

    control.holdFullScreen(true);
    EXPECT_TRUE(window.isFullScreen());
    EXPECT_TRUE(window.menuBar()->isHidden());
    EXPECT_FALSE(window.fullScreenAction()->isEnabled());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F11);
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    control.setFullScreen(false);
    EXPECT_TRUE(window.isFullScreen());

    // The window manager takes full screen away, or minimizes: it comes back.
    window.showNormal();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen(); }, 2000));
    window.showMinimized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isFullScreen() && !window.isMinimized(); }, 2000));

    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());

    control.holdFullScreen(false);
    EXPECT_FALSE(window.isFullScreen());
    EXPECT_EQ(window.geometry(), placed);
    EXPECT_FALSE(window.menuBar()->isHidden());
    EXPECT_TRUE(window.fullScreenAction()->isEnabled());
    QTest::keyClick(&window, Qt::Key_F11);
    EXPECT_TRUE(window.isFullScreen()) << "F11 works again";
}

TEST(KioskWindowHold, AWindowAlreadyFullScreenStaysSoWhenLetGo)
{
    test::FakePlatform platform;
    MainWindow window;
    QtWindowControl control(&window);
    PlatformServices services = platform.services();
    services.window = &control;
    window.install(services);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    control.setFullScreen(true);
    control.holdFullScreen(true);
    control.holdFullScreen(false);
    EXPECT_TRUE(window.isFullScreen()) << "the kiosk's own placement was full screen";
    EXPECT_TRUE(window.close());
}

}  // namespace
}  // namespace vorn
