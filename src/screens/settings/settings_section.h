#pragma once

#include "kit/themed_list_section.h"
#include "screens/settings/settings_screen_model.h"
#include "theme/system_colors.h"

#include <functional>

namespace vorn {

class AppState;
class SettingsNavRow;
class StandaloneStore;

// What the sections of the settings list read and change.
struct SettingsContext {
    AppState& state;
    StandaloneStore& standalone;
};

// One section of the settings list. A section builds its rows once, in its
// constructor; whenever AppState notifies, the settings screen works out the
// list's model once and hands it to render() of every section, which brings its
// rows in line and shows the section only while its condition holds.
class SettingsSection : public ThemedListSection {
    Q_OBJECT
public:
    explicit SettingsSection(SettingsContext context, const QString& header = {},
                             const QString& footer = {}, QWidget* parent = nullptr);

    virtual void render(const SettingsListModel& list) = 0;

protected:
    AppState& state() const { return context_.state; }
    StandaloneStore& standalone() const { return context_.standalone; }
    const SettingsContext& context() const { return context_; }

    // Adds a navigation row that pushes the page `openPage` makes.
    SettingsNavRow* addNavRow(char16_t icon, SystemColor color, const QString& title,
                              std::function<QWidget*()> openPage);

private:
    SettingsContext context_;
};

}  // namespace vorn
