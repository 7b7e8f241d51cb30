#pragma once

#include "kit/list_row.h"

namespace vorn {

class ToggleSwitch;

// A list row with a switch at the right. The whole row is the switch's hit
// target: tapping the row, Space or Return flip it.
//   switched(bool) — the user flipped it (to the value given)
class SwitchRow : public ListRow {
    Q_OBJECT
public:
    explicit SwitchRow(const QString& title, QWidget* parent = nullptr);

    ToggleSwitch* toggle() const { return toggle_; }
    // Shows a value without reporting it as the user's change.
    void setOn(bool on);
    bool isOn() const;

Q_SIGNALS:
    void switched(bool on);

private:
    ToggleSwitch* toggle_;
};

}  // namespace vorn
