#pragma once

#include "screens/settings/settings_section.h"

namespace vorn {

// "Standalone Queue": the fields of the walk-in form, in Standalone mode only.
class StandaloneQueueSettingsSection : public SettingsSection {
    Q_OBJECT
public:
    explicit StandaloneQueueSettingsSection(SettingsContext context, QWidget* parent = nullptr);

    void render(const SettingsListModel& list) override;
    SettingsNavRow* fieldsRow() const { return fields_; }

private:
    SettingsNavRow* fields_;
};

}  // namespace vorn
