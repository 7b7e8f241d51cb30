/*
 * Makes Return and Enter step through a list of inputs and submit after the last one.
 */
#include "kit/return_chain.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace vorn {

ReturnChain::ReturnChain(std::function<void()> submit, QObject* parent)
    : QObject(parent), submit_(std::move(submit))
{
}

void ReturnChain::setInputs(const QList<QWidget*>& inputs)
{
    for (const QPointer<QWidget>& old : inputs_) {
        if (old) {
            // Without this, an input dropped from the list would still have its Return key caught
            // here.
            old->removeEventFilter(this);
        }
    }
    inputs_.clear();
    for (QWidget* input : inputs) {
        inputs_.append(input);
        input->installEventFilter(this);
    }
}

bool ReturnChain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
        return false;
    }
    auto* input = qobject_cast<QWidget*>(watched);
    // Shift+Return goes through to a multi-line edit, which breaks the line.
    if (qobject_cast<QPlainTextEdit*>(input) && (key->modifiers() & Qt::ShiftModifier)) {
        return false;
    }
    advanceFrom(input);
    return true;
}

void ReturnChain::advanceFrom(QWidget* input)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < inputs_.size(); ++i) {
        if (inputs_.at(i) == input) {
            at = i;
        }
    }
    // Deleted, hidden and disabled inputs are passed over; if none is left, the form submits. An
    // input not in the list leaves at = -1, which skips the loop and submits too.
    for (qsizetype i = at + 1; at >= 0 && i < inputs_.size(); ++i) {
        QWidget* next = inputs_.at(i);
        if (next && next->isVisible() && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    submit_();
}

}  // namespace vorn
