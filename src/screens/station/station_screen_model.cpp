/*
 * Condenses AppState into the small structs from which the station frame, its banners, the
 * disconnected panel and the idle card are drawn. The functions only read the state and return
 * fresh values, so the caller has to ask again after a change.
 */
#include "screens/station/station_screen_model.h"

#include "platform/appearance.h"
#include "services/app_state.h"

#include <QObject>

namespace vorn {

StationFrame stationFrame(const AppState& state)
{
    StationFrame frame;
    const std::optional<StationType> station = state.stationType();
    // An unset station is not equal to the kiosk and gets the framed page. For the kiosk the other
    // fields keep their defaults.
    if (station == StationType::kiosk) {
        frame.bare = true;
        return frame;
    }
    frame.title = station ? stationLabel(*station) : QObject::tr("Station");
    frame.offlineIcon = !state.connected();
    const std::optional<ServerTheme> theme = state.effectiveTheme();
    const bool server = state.serverUrl().has_value();
    // The theme test comes first because an empty optional must not be dereferenced.
    frame.showLogo = theme && theme->hasLogo && server;
    frame.showBackground = theme && theme->hasBackground && server;
    // Data already held keeps the station visible: offline with one queued entry, this is false.
    frame.disconnectedPanel =
        !state.connected() && state.registrations().isEmpty() && state.queue().isEmpty();
    return frame;
}

DisconnectedPanelView disconnectedPanelView(const AppState& state)
{
    DisconnectedPanelView view;
    view.message = state.errorText().value_or(QObject::tr("Disconnected"));
    view.relaunching = state.relaunching();
    // Excluding a running relaunch keeps the button and the spinner from showing together.
    view.offerRelaunch = !view.relaunching && !state.connected() && state.watchdogReachable();
    return view;
}

ConnectionFacts connectionFacts(const AppState& state)
{
    // Designated initializers must follow the order in which the struct declares its fields.
    return {.serverSet = state.serverUrl().has_value(),
            .stationSet = state.stationType().has_value(),
            .connected = state.connected(),
            .needsPairing = state.needsPairing(),
            .relaunching = state.relaunching(),
            .watchdogReachable = state.watchdogReachable(),
            .coreNotAnswering = state.failureCause() == CoreFailureCause::notAnswering,
            .relaunchError = state.relaunchError()};
}

CloudFacts cloudFacts(const AppState& state)
{
    return {.station = state.stationType(), .warning = state.cloudWarning()};
}

IdleFacts idleFacts(const AppState& state)
{
    // Can be null; the card is then chosen as for a system that is not dark.
    const Appearance* appearance = state.platform().appearance;
    return {.enabled = state.overrides().idleEnabled,
            .timeoutMinutes = idleTimeoutMinutes(state.overrides(), state.config()),
            .transition = idleTransitionFrom(state.overrides().idleTransition),
            .queueEmpty = state.queue().isEmpty(),
            .pictures = state.idleImages(),
            .card = idleCardFor(state.effectiveTheme(), state.stationType(),
                                appearance != nullptr && appearance->isDark())};
}

}  // namespace vorn
