#pragma once

#include "screens/settings/settings_section.h"

namespace vorn {

class SwitchRow;

// "General": the app mode, in every mode, and full screen where the app has a
// window to change.
class GeneralSettingsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit GeneralSettingsSection(SettingsContext context, QWidget* parent = nullptr);

    void render(const SettingsListModel& list) override;
    SettingsNavRow* appModeRow() const { return appMode_; }
    // Null without a window control.
    SwitchRow* fullScreenRow() const { return fullScreen_; }

private:
    SettingsNavRow* appMode_;
    SwitchRow* fullScreen_ = nullptr;
};

}  // namespace vorn
