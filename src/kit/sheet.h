#pragma once

#include "kit/completion.h"

#include <QWidget>

namespace vorn {

// The content of a bottom sheet (BottomSheet::show) or of a page pushed for a
// result (Navigator::present). A subclass closes itself with finish(result) or
// dismiss(); the awaiting caller gets the result, or nothing when the sheet was
// dismissed (tap outside, Escape, Back) or destroyed. After finish() the host
// closes and deletes the sheet: do not touch it after the await.
class Sheet : public QWidget {
    Q_OBJECT
public:
    explicit Sheet(QWidget* parent = nullptr);
    ~Sheet() override;

    template <typename T>
    void finish(T result)
    {
        finishWith(std::any(std::move(result)));
    }
    void dismiss() { finishWith({}); }
    bool isFinished() const { return finished_; }

    // The widget that takes the keyboard focus when the sheet opens.
    void setInitialFocus(QWidget* widget) { initialFocus_ = widget; }
    QWidget* initialFocus() const { return initialFocus_; }

    // Called by the host that shows the sheet.
    void attach(detail::Completion* completion) { completion_ = completion; }

Q_SIGNALS:
    // The sheet has its result; its host closes it.
    void finished();

private:
    void finishWith(std::any result);

    QPointer<detail::Completion> completion_;
    QPointer<QWidget> initialFocus_;
    bool finished_ = false;
};

}  // namespace vorn
