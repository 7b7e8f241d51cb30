/*
 * Builds a section with a single navigation row, whose callback makes a walk-in fields page on the
 * shared StandaloneStore. The whole section is shown or hidden by one flag of the list model; the
 * row itself never changes.
 */
#include "screens/settings_standalone_section.h"

#include "screens/settings_nav_row.h"
#include "screens/standalone_fields_page.h"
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
