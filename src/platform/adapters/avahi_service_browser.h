#pragma once

#include "platform/service_browser.h"

#include <memory>

namespace vorn {

// DNS-SD browsing through the system's Avahi daemon. Avahi runs on the Qt event loop
// of the thread that owns the browser (see AvahiQtPoll), which keeps everything on
// one thread without locks; the signals are emitted from the event loop, never from
// inside Avahi's callbacks, so listeners may stop or delete the browser.
//
// A service seen on several interfaces or protocols is reported once: found with its
// first announcement, lost with its last. Without a daemon (or a system bus) nothing
// is reported. When the daemon goes away and comes back, services it does not
// announce again are reported lost.
class AvahiServiceBrowser : public ServiceBrowser {
    Q_OBJECT
public:
    explicit AvahiServiceBrowser(QObject* parent = nullptr);
    ~AvahiServiceBrowser() override;

    void start(const QString& serviceType) override;
    void stop() override;
    void resolve(const QString& serviceName) override;

private:
    // Avahi's own types stay out of this header: one of them is also named
    // AvahiServiceBrowser.
    class Session;
    std::unique_ptr<Session> session_;
};

}  // namespace vorn
