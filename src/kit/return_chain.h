#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace vorn {

// Return in a form's text inputs: it moves on to the next input that is shown,
// and from the last one it submits. In a multi-line input Shift+Return still
// breaks the line.
//
//   auto* chain = new ReturnChain([this] { submit(); }, this);
//   chain->setInputs({name, email, phone, notes});
class ReturnChain : public QObject {
    Q_OBJECT
public:
    ReturnChain(std::function<void()> submit, QObject* parent);

    // Line edits and plain-text edits, in the order of the form.
    void setInputs(const QList<QWidget*>& inputs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void advanceFrom(QWidget* input);

    std::function<void()> submit_;
    QList<QPointer<QWidget>> inputs_;
};

}  // namespace vorn
