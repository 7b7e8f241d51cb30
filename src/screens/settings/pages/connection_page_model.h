#pragma once

#include "services/discovery_service.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

class AppState;

// One Core offered on the connection page.
struct ServerRowView {
    QString name;
    QString address;  // "host:port"
    QString baseUrl;
    bool current = false;  // the stored server address

    bool operator==(const ServerRowView&) const = default;
};

// What the connection page shows for the state, the Cores discovery listed and
// whether a scan is in its window.
struct ConnectionPageView {
    QList<ServerRowView> servers;  // while any are known or a scan runs
    bool scanningRow = false;      // "Scanning for servers..."
    bool noServersRow = false;     // "No servers found"
    QString footer;                // empty for none
    bool pairingSection = false;   // a server address is stored

    bool operator==(const ConnectionPageView&) const = default;
};

ConnectionPageView connectionPageView(const AppState& state,
                                      const QList<DiscoveredServer>& servers, bool scanning);

// The address to connect to for what was typed: Return takes the text as typed,
// "Connect" trims it first. An address without a scheme is a web address. None
// for a blank entry.
std::optional<QString> typedServerUrl(const QString& text, bool trim);

}  // namespace vorn
