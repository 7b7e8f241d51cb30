/*
 * Browses for announced services through a browser made afresh for each run and keeps a list of
 * those that were resolved. A found service goes straight back to the browser to be resolved; the
 * answer reaches onResolved, a loss reaches onLost, and both update the list and publish it whole.
 * Stopping drops the browser but not the list, while disposing also bars any later start.
 */
#include "services/discovery_service.h"

#include "platform/system_info.h"

#include <QHostAddress>
#include <QRegularExpression>

#include <algorithm>

namespace vorn {

QString DiscoveredServer::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(host).arg(port);
}

DiscoveryService::DiscoveryService(BrowserFactory makeBrowser, QObject* parent)
    : QObject(parent), makeBrowser_(std::move(makeBrowser))
{
}

DiscoveryService::~DiscoveryService()
{
    stopDiscovery();
}

void DiscoveryService::startDiscovery()
{
    if (browser_ || disposed_) {
        return;
    }
    browser_ = makeBrowser_();
    // A found service is only asked to resolve: a Core is listed once its address is known.
    connect(browser_.get(), &ServiceBrowser::serviceFound, browser_.get(),
            &ServiceBrowser::resolve);
    // All signals are connected before start, so that a service reported at once is not missed.
    connect(browser_.get(), &ServiceBrowser::serviceResolved, this, &DiscoveryService::onResolved);
    connect(browser_.get(), &ServiceBrowser::serviceLost, this, &DiscoveryService::onLost);
    browser_->start(serviceType);
}

void DiscoveryService::stopDiscovery()
{
    if (!browser_) {
        return;
    }
    // Disconnecting first keeps anything the browser emits while it stops away from onLost, which
    // would otherwise remove Cores that should stay known.
    browser_->disconnect(this);
    browser_->stop();
    browser_.reset();
}

void DiscoveryService::dispose()
{
    stopDiscovery();
    disposed_ = true;
}

void DiscoveryService::onResolved(const ResolvedService& service)
{
    DiscoveredServer server{service.name, hostForResolvedService(service), service.port};
    // The name identifies a Core. One that resolves again, say with a new port, replaces its entry
    // in place, so A, B stays A, B and no duplicate appears.
    const auto same = std::find_if(known_.begin(), known_.end(),
                                   [&](const auto& s) { return s.name == service.name; });
    if (same != known_.end()) {
        *same = std::move(server);
    } else {
        known_.append(std::move(server));
    }
    publish();
}

void DiscoveryService::onLost(const QString& name)
{
    known_.removeIf([&](const DiscoveredServer& s) { return s.name == name; });
    publish();
}

void DiscoveryService::publish()
{
    if (!disposed_) {
        Q_EMIT results(known_);
    }
}

QString hostForResolvedService(const ResolvedService& service)
{
    static const QRegularExpression trailingDots(QStringLiteral("\\.+$"));
    QString host = service.hostName;
    // Resolved names may end in the DNS root dot: "core.local." becomes "core.local".
    host.remove(trailingDots);
    if (!host.isEmpty()) {
        return host;
    }
    for (const QString& address : service.addresses) {
        QHostAddress parsed;
        // IPv6 entries are passed over; baseUrl puts the host into the URL as it is, without the
        // brackets an IPv6 address needs there.
        if (parsed.setAddress(address) && parsed.protocol() == QAbstractSocket::IPv4Protocol) {
            return address;
        }
    }
    return service.name;
}

void openMacLocalNetworkSettings([[maybe_unused]] SystemInfo& system)
{
#ifdef Q_OS_MACOS
    system.runCommand(
        QStringLiteral("open"),
        {QStringLiteral(
            "x-apple.systempreferences:com.apple.preference.security?Privacy_LocalNetwork")});
#endif
}

}  // namespace vorn
