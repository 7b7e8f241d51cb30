#pragma once

#include "screens/settings/settings_page.h"

#include <QCoroTask>

namespace vorn {

class AppState;
class ListRow;
class RenderScheduler;
class SegmentedRow;
class SwitchRow;
class ThemedListSection;

// "Idle Screensaver": whether this device shows the slideshow when nobody uses
// it, after how long (its own minutes or the Core's), and how the slides change.
// Turning it off keeps the chosen minutes and transition for next time.
class ScreensaverSettingsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit ScreensaverSettingsPage(AppState& state, QWidget* parent = nullptr);

    SwitchRow* enabledRow() const { return enabled_; }
    ListRow* startAfterRow() const { return startAfter_; }
    SegmentedRow* transitionRow() const { return transition_; }
    ThemedListSection* section() const { return section_; }
    void flush();
    // The "Start Screensaver After" action sheet.
    QCoro::Task<> pickIdleTimeout();

private:
    void render();

    AppState& state_;
    RenderScheduler* renderer_;
    ThemedListSection* section_;
    SwitchRow* enabled_;
    ListRow* startAfter_;
    SegmentedRow* transition_;
    bool picking_ = false;
};

}  // namespace vorn
