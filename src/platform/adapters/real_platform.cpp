#include "platform/adapters/real_platform.h"

#include "platform/adapters/avahi_service_browser.h"

namespace vorn {

RealPlatform::RealPlatform(QWidget* window, const QString& preferencesPath)
    : preferences_(preferencesPath), window_(window)
{
}

PlatformServices RealPlatform::services()
{
    PlatformServices s;
    s.preferences = &preferences_;
    s.credentials = &credentials_;
    s.makeServiceBrowser = [] { return std::make_unique<AvahiServiceBrowser>(); };
    s.window = &window_;
    s.appearance = &appearance_;
    s.system = &system_;
    s.tcpProber = &tcpProber_;
    s.clock = &clock_;
    // No scanner channel: Linux offers no native one. USB scanners type like a
    // keyboard, and the desk's ScanBurst takes their bursts.
    s.scanner = nullptr;
    return s;
}

}  // namespace vorn
