#pragma once

#include "platform/service_browser.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace vorn {

class SystemInfo;

// A Core found on the local network.
struct DiscoveredServer {
    QString name;  // the announced service name, shown as the Core's name
    QString host;
    int port = 0;

    // "http://host:port": the form the app stores and prefixes to every REST path.
    QString baseUrl() const;

    bool operator==(const DiscoveredServer&) const = default;
};

// Keeps the set of Cores announced on the network and publishes it whenever it
// changes. Cores stay known across a stop and a restart of browsing; only the
// network reporting one lost removes it.
class DiscoveryService : public QObject {
    Q_OBJECT
public:
    static inline const QString serviceType = QStringLiteral("_vorn-reg._tcp");

    using BrowserFactory = std::function<std::unique_ptr<ServiceBrowser>()>;

    explicit DiscoveryService(BrowserFactory makeBrowser, QObject* parent = nullptr);
    ~DiscoveryService() override;

    // Starts browsing unless a browse is already running (or the service is disposed).
    void startDiscovery();
    // Stops and drops the running browse, if any; the known Cores stay.
    void stopDiscovery();
    bool isBrowsing() const { return browser_ != nullptr; }

    // The known Cores, in the order they were first resolved.
    QList<DiscoveredServer> currentServers() const { return known_; }

    // Stops browsing for good; nothing is published afterwards.
    void dispose();

Q_SIGNALS:
    // The whole list of known Cores, after each change.
    void results(const QList<vorn::DiscoveredServer>& servers);

private:
    void onResolved(const ResolvedService& service);
    void onLost(const QString& name);
    void publish();

    BrowserFactory makeBrowser_;
    std::unique_ptr<ServiceBrowser> browser_;
    QList<DiscoveredServer> known_;
    bool disposed_ = false;
};

// Where to reach a resolved service: its host name without trailing dots; failing
// that its first IPv4 address; failing that the service name itself.
QString hostForResolvedService(const ResolvedService& service);

// Opens the system's Local Network privacy settings, without which browsing on macOS
// always comes back empty. Other systems have no such gate, and no settings page
// that every desktop would open, so there it does nothing.
void openMacLocalNetworkSettings(SystemInfo& system);

}  // namespace vorn
