#pragma once

#include "kit/completion.h"
#include "kit/sheet.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace vorn {

class OverlayLayer;

// The root of a window's navigation: a base widget (the app shell) with a stack
// of pages over it, and over everything the overlay layer for sheets, dialogs
// and action sheets. A pushed page slides in from the right and covers what is
// beneath; pop() slides it out and deletes it. The base may change what it shows
// while pages are open. Escape on a page goes back.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* base, QWidget* parent = nullptr);

    // The navigator `widget` stands in (itself, a page, the base, a modal, or
    // anything inside them); null when there is none.
    static Navigator* of(const QWidget* widget);

    // Pushes `page` for a result: finish(result) on the page pops it and hands the
    // result over; Back, Escape or pop() give nothing.
    //   const auto saved = co_await Navigator::present<bool>(this, new EditPage(...));
    template <typename T>
    static QCoro::Task<std::optional<T>> present(QWidget* context, Sheet* page)
    {
        detail::Completion completion;
        pushSheet(context, page, &completion);
        co_return detail::resultAs<T>(co_await detail::awaitCompletion(completion));
    }

    // The navigator takes ownership of pushed pages.
    void push(QWidget* page);
    void pop();
    // Pops `page` and every page above it.
    void popTo(QWidget* page);
    void popToBase();

    QWidget* base() const { return base_; }
    QList<QWidget*> pages() const;
    int depth() const { return static_cast<int>(stack_.size()); }
    // The topmost page, or the base when no page is open.
    QWidget* current() const;
    OverlayLayer* overlay() const { return overlay_; }

Q_SIGNALS:
    void pagesChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void childEvent(QChildEvent* event) override;

private:
    struct Entry {
        QWidget* page;
        QPointer<QWidget> focusBeneath;  // what had the focus when the page came
        QPointer<QVariantAnimation> slide;
    };

    static void pushSheet(QWidget* context, Sheet* page, detail::Completion* completion);
    void removeTop();

    QWidget* base_;
    QList<Entry> stack_;
    OverlayLayer* overlay_;
};

}  // namespace vorn
