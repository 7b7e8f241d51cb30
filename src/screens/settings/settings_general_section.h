#pragma once

#include "screens/settings/settings_section.h"

namespace vorn {

// "General": the app mode, in every mode.
class GeneralSettingsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit GeneralSettingsSection(SettingsContext context, QWidget* parent = nullptr);

    void render(const SettingsListModel& list) override;
    SettingsNavRow* appModeRow() const { return appMode_; }

private:
    SettingsNavRow* appMode_;
};

}  // namespace vorn
