#include "screens/settings/settings_nav_row.h"

#include "kit/navigator.h"
#include "theme/app_theme.h"

namespace vorn {

SettingsNavRow::SettingsNavRow(char16_t icon, SystemColor color, const QString& title,
                               std::function<QWidget*()> openPage, QWidget* parent)
    : ListRow(title, parent), icon_(icon), color_(color), openPage_(std::move(openPage))
{
    setAccessory(Accessory::chevron);
    applyColor();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &SettingsNavRow::applyColor);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->push(openPage_());
        }
    });
}

void SettingsNavRow::applyColor()
{
    setIconTile(icon_, systemColor(color_));
}

}  // namespace vorn
