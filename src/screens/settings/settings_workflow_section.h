#pragma once

#include "screens/settings/settings_section.h"

namespace vorn {

class SwitchRow;

// "Coordinated Workflow": how this device works with the Core. The LAN Sync
// switch is always there; the rows that need a Core, or any connection at all,
// come and go with it.
class CoordinatedWorkflowSection : public SettingsSection {
    Q_OBJECT
public:
    explicit CoordinatedWorkflowSection(SettingsContext context, QWidget* parent = nullptr);

    void render(const SettingsListModel& list) override;

    SwitchRow* lanSyncRow() const { return lanSync_; }
    SettingsNavRow* connectionRow() const { return connection_; }
    SettingsNavRow* stationRow() const { return station_; }
    SettingsNavRow* stationOptionsRow() const { return stationOptions_; }
    SettingsNavRow* appearanceRow() const { return appearance_; }
    SettingsNavRow* idleRow() const { return idle_; }

private:
    SwitchRow* lanSync_;
    SettingsNavRow* connection_;
    SettingsNavRow* station_;
    SettingsNavRow* stationOptions_;
    SettingsNavRow* appearance_;
    SettingsNavRow* idle_;
};

}  // namespace vorn
