#include "host/native_host.h"

#include "host/main_window.h"
#include "host/startup_trace.h"
#include "kit/accessible_tree.h"
#include "kit/live_region.h"
#include "platform/adapters/atspi_announcer.h"
#include "platform/adapters/real_platform.h"
#include "theme/assets.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

namespace vorn {

int runNativeHost(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorn-registration"));
    QApplication::setApplicationDisplayName(QStringLiteral("VORN Registration"));
    QApplication::setOrganizationName(QStringLiteral("vorn"));
    QApplication::setApplicationVersion(QStringLiteral(VORN_VERSION));
    // Lets the desktop match the window to its desktop entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(VORN_APP_ID));
    ensureAssets();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));
    QApplication::setQuitOnLastWindowClosed(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    listOnlyShownWidgets();
    speakAnnouncementsWith(announceOnAtSpi);

    MainWindow window;

    // The services live as long as the window that uses them.
    RealPlatform platform(&window);
    window.install(platform.services());
    traceFirstFrame(window);
    window.show();
    const int result = QApplication::exec();
    // The app goes before the services it holds on to.
    delete window.takeCentralWidget();
    return result;
}

}  // namespace vorn
