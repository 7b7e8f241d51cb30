/*
 * Works out what the connection page shows and which address a typed text stands for, without
 * touching any widget. The page passes in its state and draws the returned view.
 */
#include "screens/settings/pages/connection_page_model.h"

#include "screens/settings/settings_screen_model.h"
#include "services/app_state.h"

#include <QObject>

namespace vorn {

ConnectionPageView connectionPageView(const AppState& state,
                                      const QList<DiscoveredServer>& servers, bool scanning)
{
    ConnectionPageView view;
    if (!servers.isEmpty() || scanning) {
        for (const DiscoveredServer& server : servers) {
            view.servers.append({server.name,
                                 server.host + u':' + QString::number(server.port),
                                 server.baseUrl(), server.baseUrl() == state.serverUrl()});
        }
    }
    // At most one of these two rows shows, and neither does once a server is listed.
    view.scanningRow = scanning && servers.isEmpty();
    view.noServersRow = !scanning && servers.isEmpty();
    // Being connected takes precedence over an error text; with neither, the footer stays empty.
    if (state.connected()) {
        const std::optional<QString> name = shownEventName(state);
        view.footer = name ? QObject::tr("Connected") + QStringLiteral(" \u2014 ") + *name
                           : QObject::tr("Connected");
    } else if (state.errorText()) {
        view.footer = *state.errorText();
    }
    view.pairingSection = state.serverUrl().has_value();
    return view;
}

std::optional<QString> typedServerUrl(const QString& text, bool trim)
{
    if (text.trimmed().isEmpty()) {
        return std::nullopt;
    }
    const QString address = trim ? text.trimmed() : text;
    if (address.contains(QLatin1String("://"))) {
        return address;
    }
    return QStringLiteral("http://") + address;
}

}  // namespace vorn
