/*
 * Gives settings rows a coloured icon tile that is reapplied on palette changes, and opens a row's
 * page on click.
 */
#include "screens/settings/settings_nav_row.h"

#include "kit/navigator.h"
#include "theme/app_theme.h"

namespace vorn {

void setSettingsTile(ListRow* row, char16_t icon, SystemColor color)
{
    const auto apply = [row, icon, color] { row->setIconTile(icon, systemColor(color)); };
    apply();
    // Passing the row as context ends the connection with it, so the captured pointer is not used
    // afterwards.
    QObject::connect(&AppPalette::instance(), &AppPalette::changed, row, apply);
}

SettingsNavRow::SettingsNavRow(char16_t icon, SystemColor color, const QString& title,
                               std::function<QWidget*()> openPage, QWidget* parent)
    : ListRow(title, parent), openPage_(std::move(openPage))
{
    setAccessory(Accessory::chevron);
    setSettingsTile(this, icon, color);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Looked up on each click; without a navigator the page is not even created.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->push(openPage_());
        }
    });
}

void SettingsNavRow::showValue(const std::optional<QString>& value)
{
    setVisible(value.has_value());
    if (value) {
        setValue(*value);
        setAccessibleDescription(*value);
    }
}

}  // namespace vorn
