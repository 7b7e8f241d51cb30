/*
 * Common base of the settings sections: it keeps their context and builds their navigation rows.
 */
#include "screens/settings/settings_section.h"

#include "screens/settings/settings_nav_row.h"

namespace vorn {

SettingsSection::SettingsSection(SettingsContext context, const QString& header,
                                 const QString& footer, QWidget* parent)
    : ThemedListSection(header, footer, parent), context_(context)
{
}

SettingsNavRow* SettingsSection::addNavRow(char16_t icon, SystemColor color, const QString& title,
                                           std::function<QWidget*()> openPage)
{
    // Only the callback that makes the page is handed over. The returned row lets the section
    // update it later in render().
    auto* row = new SettingsNavRow(icon, color, title, std::move(openPage));
    addRow(row);
    return row;
}

}  // namespace vorn
