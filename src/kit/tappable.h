#pragma once

#include <QAbstractButton>

namespace vorn {

// Base of the kit's hand-painted controls: a button that a finger, the mouse,
// Space and Return all press, that knows whether it is hovered, and whether its
// focus came from the keyboard (only then is a focus ring shown).
class Tappable : public QAbstractButton {
    Q_OBJECT
public:
    explicit Tappable(QWidget* parent = nullptr);

protected:
    bool isHovered() const { return hovered_ && isEnabled(); }
    bool showsFocusRing() const { return hasFocus() && keyboardFocus_; }

    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hovered_ = false;
    bool keyboardFocus_ = false;
};

}  // namespace vorn
