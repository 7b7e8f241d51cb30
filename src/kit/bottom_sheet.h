#pragma once

#include "kit/modal.h"
#include "kit/sheet.h"

#include <QCoroTask>

#include <optional>

class QScrollArea;

namespace vorn {

// A modal sheet that rises from the bottom of the window: the sheet's content on
// the page background with rounded top corners and a grabber on top, over a
// dimmed backdrop. At most 640 wide (centred) and 90% of the window high; taller
// content scrolls. A tap on the backdrop or Escape dismisses it.
//
//   auto result = co_await BottomSheet::show<Registration>(this, new WalkInSheet(...));
//   if (!self) co_return;             // the caller may have gone meanwhile
//   if (result) { ... }               // nothing when dismissed
class BottomSheet : public Modal {
    Q_OBJECT
public:
    template <typename T>
    static QCoro::Task<std::optional<T>> show(QWidget* context, Sheet* content)
    {
        detail::Completion completion;
        present(context, content, &completion);
        co_return detail::resultAs<T>(co_await detail::awaitCompletion(completion));
    }

    // Shows the sheet without waiting for it (its result goes nowhere).
    static BottomSheet* present(QWidget* context, Sheet* content,
                                detail::Completion* completion = nullptr);

    Sheet* content() const { return content_; }
    void dismiss() override;

protected:
    QRect panelGeometry(const QRect& area) const override;
    QWidget* initialFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit BottomSheet(Sheet* content);
    int contentHeight(int width) const;

    Sheet* content_;
    QScrollArea* scroll_;
};

}  // namespace vorn
