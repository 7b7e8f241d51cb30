#pragma once

#include "screens/settings/settings_page.h"
#include "services/app_mode.h"

namespace vorn {

class AppState;
class ListRow;
class RenderScheduler;

// "App Mode": Standalone or Coordinated, the current one checked. Choosing one
// sets the mode at once; the shell beneath changes its screen while this page
// stays open until the user goes back.
class ModeSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit ModeSettingsPage(AppState& state, QWidget* parent = nullptr);

    ListRow* standaloneRow() const { return standalone_; }
    ListRow* coordinatedRow() const { return coordinated_; }
    void flush();

private:
    void render();

    AppState& state_;
    RenderScheduler* renderer_;
    ListRow* standalone_;
    ListRow* coordinated_;
};

}  // namespace vorn
