#pragma once

#include <functional>
#include <memory>

namespace vorn {

class Appearance;
class BarcodeScanner;
class Clock;
class CredentialStore;
class Preferences;
class ServiceBrowser;
class SystemInfo;
class TcpProber;
class WindowControl;

// The platform services the host hands to the app. The host owns them and keeps
// them alive for as long as the app runs.
struct PlatformServices {
    Preferences* preferences = nullptr;
    CredentialStore* credentials = nullptr;
    // Each call makes a new, idle browser; discovery owns what it gets.
    std::function<std::unique_ptr<ServiceBrowser>()> makeServiceBrowser;
    WindowControl* window = nullptr;
    Appearance* appearance = nullptr;
    SystemInfo* system = nullptr;
    TcpProber* tcpProber = nullptr;
    const Clock* clock = nullptr;
    // None where the platform has no native scanner channel.
    BarcodeScanner* scanner = nullptr;
};

}  // namespace vorn
