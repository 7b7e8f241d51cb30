/*
 * Turns AppState into the values and flags of the settings list, without touching a widget. The
 * app mode decides first, and in Coordinated mode LAN sync and the connection decide the rest.
 */
#include "screens/settings/settings_screen_model.h"

#include "services/app_state.h"

#include <QObject>

namespace vorn {

QString appModeLabel(std::optional<AppMode> mode)
{
    return mode == AppMode::standalone ? QObject::tr("Standalone") : QObject::tr("Coordinated");
}

std::optional<QString> shownEventName(const AppState& state)
{
    std::optional<QString> name = state.displayEventName();
    // A name made only of spaces counts as none, so the connection row falls back to "Connected".
    // Other names are returned untrimmed.
    if (name && name->trimmed().isEmpty()) {
        return std::nullopt;
    }
    return name;
}

SettingsListModel settingsListModel(const AppState& state)
{
    SettingsListModel m;
    m.appModeValue = appModeLabel(state.appMode());
    m.showsStandaloneQueue = state.appMode() == AppMode::standalone;
    m.showsWorkflow = state.appMode() == AppMode::coordinated;
    // A device with no mode yet leaves here too: its label reads "Coordinated", but neither the
    // workflow nor the queue section shows.
    if (!m.showsWorkflow) {
        return m;
    }

    const bool lanSync = state.lanSyncEnabled();
    // Local Mode counts as connected: the station is chosen on the device's data.
    const bool connected = state.connected();
    // With LAN sync off but a connection reported, the station still gets its value, while
    // appearance, idle and Operations stay out.
    const bool onCore = lanSync && connected;
    m.lanSyncOn = lanSync;
    if (lanSync) {
        m.connectionValue = connected ? shownEventName(state).value_or(QObject::tr("Connected"))
                                      : QObject::tr("Not connected");
    }
    if (connected) {
        const std::optional<StationType> station = state.stationType();
        m.stationValue = station ? stationLabel(*station) : QObject::tr("Not set");
        // An unset station equals neither type, so the flag is false for it.
        m.showsStationOptions = station == StationType::host || station == StationType::camera;
    }
    if (onCore && state.theme()) {
        const std::optional<ServerTheme> theme = state.effectiveTheme();
        // The effective theme can be none even though the state has a theme; the row then shows
        // that theme's own name.
        m.appearanceValue = theme ? theme->name : state.theme()->name;
    }
    if (onCore) {
        m.idleValue = state.overrides().idleEnabled ? QObject::tr("On") : QObject::tr("Off");
    }
    m.showsOperations = onCore;
    m.emergencyOpsOn = state.overrides().emergencyOpsEnabled;
    m.messagingOpsOn = state.overrides().messagingOpsEnabled;
    return m;
}

}  // namespace vorn
