#include "screens/settings/settings_general_section.h"

#include "screens/settings/pages/mode_settings_page.h"
#include "screens/settings/settings_nav_row.h"
#include "theme/icons.h"

namespace vorn {

GeneralSettingsSection::GeneralSettingsSection(SettingsContext context, QWidget* parent)
    : SettingsSection(context, tr("General"), {}, parent)
{
    appMode_ = addNavRow(icons::swapHoriz, SystemColor::indigo, tr("App Mode"),
                         [this] { return new ModeSettingsPage(state()); });
}

void GeneralSettingsSection::render(const SettingsListModel& list)
{
    appMode_->setValue(list.appModeValue);
}

}  // namespace vorn
