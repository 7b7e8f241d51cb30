/*
 * Offers one row that opens the page of walk-in fields, and takes its visibility from the list
 * model. The page is made on the StandaloneStore from the section's context, so this section needs
 * nothing from AppState directly.
 */
#include "screens/settings/settings_standalone_section.h"

#include "screens/settings/pages/standalone_fields_page.h"
#include "screens/settings/settings_nav_row.h"
#include "theme/icons.h"

namespace vorn {

StandaloneQueueSettingsSection::StandaloneQueueSettingsSection(SettingsContext context,
                                                               QWidget* parent)
    : SettingsSection(context, tr("Standalone Queue"), {}, parent)
{
    fields_ = addNavRow(icons::listAlt, SystemColor::orange, tr("Walk-In Fields"),
                        [this] { return new StandaloneFieldsPage(standalone()); });
}

void StandaloneQueueSettingsSection::render(const SettingsListModel& list)
{
    setVisible(list.showsStandaloneQueue);
}

}  // namespace vorn
