/*
 * Turns key, focus and hover events into presses and two stored flags. Subclasses read the flags
 * through isHovered and showsFocusRing, so each change asks for a repaint before the event goes on
 * to the base class.
 */
#include "kit/tappable.h"

#include "kit/kit_style.h"

#include <QKeyEvent>

namespace vorn {

Tappable::Tappable(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    kit::followPalette(this);
}

void Tappable::keyPressEvent(QKeyEvent* event)
{
    // Enter on the keypad carries KeypadModifier, so that bit is ignored; with Ctrl, Shift or Alt
    // held, the key goes to the base class instead.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void Tappable::focusInEvent(QFocusEvent* event)
{
    keyboardFocus_ = event->reason() == Qt::TabFocusReason ||
                     event->reason() == Qt::BacktabFocusReason ||
                     event->reason() == Qt::ShortcutFocusReason;
    update();
    QAbstractButton::focusInEvent(event);
}

void Tappable::focusOutEvent(QFocusEvent* event)
{
    keyboardFocus_ = false;
    update();
    QAbstractButton::focusOutEvent(event);
}

void Tappable::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void Tappable::leaveEvent(QEvent* event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace vorn
