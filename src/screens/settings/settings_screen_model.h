#pragma once

#include "services/app_mode.h"

#include <QString>

#include <optional>

namespace vorn {

class AppState;

// What the settings list shows, decided from AppState alone: which sections
// stand in the list and the values of their rows. Each section reads its part.
struct SettingsListModel {
    // "General" is always shown.
    QString appModeValue;  // "Standalone" or "Coordinated"
    bool showsStandaloneQueue = false;
};

SettingsListModel settingsListModel(const AppState& state);

// The App Mode row's value; a device that has not chosen yet counts as Coordinated.
QString appModeLabel(std::optional<AppMode> mode);

}  // namespace vorn
