#include "kit/scan_burst.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace vorn {

namespace {

bool isTextInput(const QWidget* widget)
{
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget)) {
        return true;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        return combo->isEditable();
    }
    // Anything else that takes text from an input method counts as an input too.
    return widget->testAttribute(Qt::WA_InputMethodEnabled);
}

bool isModifierOnly(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}

// Printable characters, as a scanner sends them: Shift for capitals, AltGr
// (Ctrl+Alt on some systems) for symbols on some layouts, but no chords.
bool isPrintable(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (!c.isPrint()) {
            return false;
        }
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool altGr = mods.testFlag(Qt::ControlModifier) && mods.testFlag(Qt::AltModifier);
    return altGr || !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

ScanBurst::ScanBurst(QWidget* window, QLineEdit* field)
    : QObject(field), window_(window), field_(field)
{
    elapsed_.start();
    now_ = [this] { return elapsed_.elapsed(); };
    // Keys go to whichever widget has focus, so only the application sees them all.
    qApp->installEventFilter(this);
}

ScanBurst::~ScanBurst()
{
    qApp->removeEventFilter(this);
}

void ScanBurst::setClock(std::function<qint64()> now)
{
    now_ = std::move(now);
    reset();
}

bool ScanBurst::listensTo(QWidget* target) const
{
    if (!window_ || !field_) {
        return false;
    }
    QWidget* top = window_->window();
    if (!top->isActiveWindow() || target->window() != top) {
        return false;
    }
    return target == field_ || !isTextInput(target);
}

bool ScanBurst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    // A key that nobody takes is offered to the parents as well; look at it once,
    // where it was first delivered.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        target = QApplication::activeWindow();
    }
    if (widget != target) {
        return false;
    }
    if (!listensTo(target)) {
        reset();
        return false;
    }
    return handleKey(target, static_cast<QKeyEvent*>(event));
}

bool ScanBurst::handleKey(QWidget* target, QKeyEvent* event)
{
    if (isModifierOnly(event->key())) {
        return false;  // Shift between the capitals of a burst
    }
    const qint64 now = now_();
    const bool inTime = !burst_.isEmpty() && target == burstTarget_ && now - lastKeyAt_ <= maxGapMs;

    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!inTime || burst_.size() < minLength) {
            reset();
            return false;
        }
        const QString text = burst_;
        if (intoField_ && field_) {
            field_->setText(fieldBefore_);
            field_->setCursorPosition(cursorBefore_);
        }
        reset();
        Q_EMIT scanned(text);
        return true;
    }

    // A held key repeats about as fast as a scanner types: that is a person.
    if (!isPrintable(event) || event->isAutoRepeat()) {
        reset();
        return false;
    }
    if (!inTime) {
        reset();
        burstTarget_ = target;
        intoField_ = target == field_;
        if (intoField_) {
            fieldBefore_ = field_->text();
            cursorBefore_ = field_->cursorPosition();
        }
    }
    burst_ += event->text();
    lastKeyAt_ = now;
    return false;
}

void ScanBurst::reset()
{
    burst_.clear();
    burstTarget_ = nullptr;
    intoField_ = false;
    fieldBefore_.clear();
    cursorBefore_ = 0;
}

}  // namespace vorn
