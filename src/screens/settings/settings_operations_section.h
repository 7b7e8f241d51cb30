#pragma once

#include "screens/settings/settings_section.h"

#include <QCoroTask>

namespace vorn {

class SwitchRow;

// "Operations": the manager's features of this device. Switching one on takes
// the station PIN, which the Core checks; switching it off does not. Each
// switch that is on offers the row that leads to its page.
class OperationsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit OperationsSection(SettingsContext context, QWidget* parent = nullptr);

    void render(const SettingsListModel& list) override;

    SwitchRow* emergencyRow() const { return emergency_; }
    SettingsNavRow* emergencyPageRow() const { return emergencyPage_; }
    SwitchRow* messagingRow() const { return messaging_; }
    SettingsNavRow* messagingPageRow() const { return messagingPage_; }

private:
    enum class Feature { emergency, messaging };

    QCoro::Task<> toggle(Feature feature, bool on);
    void apply(Feature feature, bool on);

    SwitchRow* emergency_;
    SettingsNavRow* emergencyPage_;
    SwitchRow* messaging_;
    SettingsNavRow* messagingPage_;
    bool asking_ = false;  // a PIN sheet is open
};

}  // namespace vorn
