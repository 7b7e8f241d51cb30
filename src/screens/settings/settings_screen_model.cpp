#include "screens/settings/settings_screen_model.h"

#include "services/app_state.h"

#include <QObject>

namespace vorn {

QString appModeLabel(std::optional<AppMode> mode)
{
    return mode == AppMode::standalone ? QObject::tr("Standalone") : QObject::tr("Coordinated");
}

SettingsListModel settingsListModel(const AppState& state)
{
    SettingsListModel m;
    m.appModeValue = appModeLabel(state.appMode());
    m.showsStandaloneQueue = state.appMode() == AppMode::standalone;
    return m;
}

}  // namespace vorn
