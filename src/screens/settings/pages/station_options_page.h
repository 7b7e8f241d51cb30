#pragma once

#include "screens/settings/settings_page.h"

#include <functional>
#include <optional>

namespace vorn {

class AppState;
class RenderScheduler;
class SegmentedRow;

// "Station Options": whether a host or camera station shows the daily schedule
// and the walk-in button. Each row shows the Core's default and lets this device
// follow it ("Default") or force the option "On" or "Off".
class StationOptionsPage : public SettingsPage {
    Q_OBJECT
public:
    explicit StationOptionsPage(AppState& state, QWidget* parent = nullptr);

    SegmentedRow* scheduleRow() const { return schedule_; }
    SegmentedRow* walkInRow() const { return walkIn_; }
    void flush();

private:
    void render();
    SegmentedRow* overrideTile(const QString& title,
                               std::function<void(std::optional<bool>)> setter);

    AppState& state_;
    RenderScheduler* renderer_;
    SegmentedRow* schedule_;
    SegmentedRow* walkIn_;
};

}  // namespace vorn
