#pragma once

#include "kit/list_row.h"
#include "theme/system_colors.h"

#include <functional>
#include <optional>

namespace vorn {

// Gives a settings row its icon tile, in the system colour of the look in force
// from now on.
void setSettingsTile(ListRow* row, char16_t icon, SystemColor color);

// A navigation row of the settings list: the settings icon tile, the title, an
// optional value on the right and a chevron; tapping it pushes the page that
// `openPage` makes.
class SettingsNavRow : public ListRow {
    Q_OBJECT
public:
    SettingsNavRow(char16_t icon, SystemColor color, const QString& title,
                   std::function<QWidget*()> openPage, QWidget* parent = nullptr);

    // Shows the row with the value (also read out after its title), or hides it
    // when there is none.
    void showValue(const std::optional<QString>& value);

private:
    std::function<QWidget*()> openPage_;
};

}  // namespace vorn
