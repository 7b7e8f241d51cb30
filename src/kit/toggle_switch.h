#pragma once

#include <QAbstractButton>

namespace vorn {

// An on/off switch drawn in the familiar rounded style: green track when on,
// the knob slides across. A click, a tap or Space toggles it.
//   toggled(bool) — every change, also from setChecked
//   clicked(bool) — only changes the user made (connect actions here)
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void slideTo(bool on);

    double position_ = 0.0;  // 0 off .. 1 on
    bool keyboardFocus_ = false;
};

}  // namespace vorn
