/*
 * Derives plain view values from AppState without touching widgets or keeping anything between
 * calls. The results have equality operators, so two of them can be compared directly.
 */
#include "screens/station_screen_model.h"

#include "services/app_state.h"

#include <QObject>

namespace vorn {

StationFrame stationFrame(const AppState& state)
{
    StationFrame frame;
    const std::optional<StationType> station = state.stationType();
    // An empty optional is not equal to the kiosk, so an unknown type gets the normal frame.
    if (station == StationType::kiosk) {
        frame.bare = true;
        return frame;
    }
    frame.title = station ? stationLabel(*station) : QObject::tr("Station");
    frame.offlineIcon = !state.connected();
    const std::optional<ServerTheme> theme = state.effectiveTheme();
    const bool server = state.serverUrl().has_value();
    frame.showLogo = theme && theme->hasLogo && server;
    frame.showBackground = theme && theme->hasBackground && server;
    // One registration or one queue entry is enough to keep the station on screen while offline.
    frame.disconnectedPanel =
        !state.connected() && state.registrations().isEmpty() && state.queue().isEmpty();
    return frame;
}

DisconnectedPanelView disconnectedPanelView(const AppState& state)
{
    DisconnectedPanelView view;
    view.message = state.errorText().value_or(QObject::tr("Disconnected"));
    view.relaunching = state.relaunching();
    // Needs the watchdog to be reachable, and is withheld while a relaunch is running.
    view.offerRelaunch = !view.relaunching && !state.connected() && state.watchdogReachable();
    return view;
}

}  // namespace vorn
