#pragma once

#include "screens/settings/settings_page.h"
#include "screens/settings/settings_section.h"

#include <QList>

namespace vorn {

class Button;
class RenderScheduler;

// The device's own settings: a full page pushed over the current screen,
// titled "Settings", with "Done" on the right to close it. Its list is a column
// of SettingsSection objects in a fixed order, each shown only while its
// condition holds; the list follows AppState, so rows come and go as the
// mode and the connection change.
class SettingsScreen : public SettingsPage {
    Q_OBJECT
public:
    SettingsScreen(AppState& state, StandaloneStore& standalone, QWidget* parent = nullptr);

    const QList<SettingsSection*>& sections() const { return sections_; }
    Button* doneButton() const { return done_; }
    // Renders now when a render is pending (tests).
    void flush();

private:
    void add(SettingsSection* section);
    void render();

    AppState& state_;
    RenderScheduler* renderer_;
    Button* done_;
    QList<SettingsSection*> sections_;
};

}  // namespace vorn
