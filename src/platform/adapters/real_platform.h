#pragma once

#include "platform/adapters/json_file_preferences.h"
#include "platform/adapters/keychain_credential_store.h"
#include "platform/adapters/portal_appearance.h"
#include "platform/adapters/qt_system_info.h"
#include "platform/adapters/qt_window_control.h"
#include "platform/adapters/socket_tcp_prober.h"
#include "platform/clock.h"
#include "platform/platform_services.h"

namespace vorn {

// Owns the real adapter of every platform service, for the app's window (and for
// end-to-end tests that run the app's own services).
class RealPlatform {
public:
    // `preferencesPath` empty: the default location of this user's preferences.
    explicit RealPlatform(QWidget* window, const QString& preferencesPath = QString());

    PlatformServices services();

private:
    PortalAppearance appearance_;
    JsonFilePreferences preferences_;
    KeychainCredentialStore credentials_;
    QtSystemInfo system_;
    QtWindowControl window_;
    SocketTcpProber tcpProber_;
    Clock clock_;
};

}  // namespace vorn
