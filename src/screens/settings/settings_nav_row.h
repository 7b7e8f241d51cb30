#pragma once

#include "kit/list_row.h"
#include "theme/system_colors.h"

#include <functional>

namespace vorn {

// A navigation row of the settings list: the settings icon tile, the title, an
// optional value on the right and a chevron; tapping it pushes the page that
// `openPage` makes. The tile keeps the system colour of the look in force.
class SettingsNavRow : public ListRow {
    Q_OBJECT
public:
    SettingsNavRow(char16_t icon, SystemColor color, const QString& title,
                   std::function<QWidget*()> openPage, QWidget* parent = nullptr);

private:
    void applyColor();

    char16_t icon_;
    SystemColor color_;
    std::function<QWidget*()> openPage_;
};

}  // namespace vorn
