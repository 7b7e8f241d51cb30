#pragma once

#include "services/app_mode.h"

#include <QString>

#include <optional>

namespace vorn {

class AppState;

// What the settings list shows, decided from AppState alone: which sections and
// rows stand in the list and their values. Each section reads its part. A row
// whose value is none is not shown.
struct SettingsListModel {
    // "General" is always shown.
    QString appModeValue;  // "Standalone" or "Coordinated"
    bool showsStandaloneQueue = false;

    // "Coordinated Workflow"
    bool showsWorkflow = false;
    bool lanSyncOn = true;
    std::optional<QString> connectionValue;  // while LAN sync is on
    std::optional<QString> stationValue;     // while connected, Local Mode included
    bool showsStationOptions = false;        // connected host and camera stations
    std::optional<QString> appearanceValue;  // connected to a Core whose theme is known
    std::optional<QString> idleValue;        // connected to a Core

    // "Operations": connected to a Core.
    bool showsOperations = false;
    bool emergencyOpsOn = false;
    bool messagingOpsOn = false;

    bool operator==(const SettingsListModel&) const = default;
};

SettingsListModel settingsListModel(const AppState& state);

// The event's name to show for a connected Core (its location first); none when
// the Core named neither.
std::optional<QString> shownEventName(const AppState& state);

// The App Mode row's value; a device that has not chosen yet counts as Coordinated.
QString appModeLabel(std::optional<AppMode> mode);

}  // namespace vorn
