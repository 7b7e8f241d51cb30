#include "host/native_host.h"

#include "host/main_window.h"
#include "platform/adapters/portal_appearance.h"
#include "platform/adapters/json_file_preferences.h"
#include "platform/adapters/qt_system_info.h"
#include "platform/adapters/qt_window_control.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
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
    ensureAssets();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/app_icon.png")));
    QApplication::setQuitOnLastWindowClosed(true);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));

    MainWindow window;

    // The services live as long as the window that uses them.
    PortalAppearance appearance;
    JsonFilePreferences preferences;
    QtSystemInfo system;
    QtWindowControl windowControl(&window);
    Clock clock;

    PlatformServices services;
    services.preferences = &preferences;
    services.window = &windowControl;
    services.appearance = &appearance;
    services.system = &system;
    services.clock = &clock;
    window.install(services);
    window.show();
    const int result = QApplication::exec();
    // The app goes before the services it holds on to.
    delete window.takeCentralWidget();
    return result;
}

}  // namespace vorn
