/*
 * Keeps a stack of pages over a base widget and slides them in and out. The pop methods share
 * removeTop(), called once per page, and emit pagesChanged() once after the last removal. A popped
 * page leaves stack_ at once, but its widget lives on until the slide out ends, so stack_ tells
 * what is open, not what is still on screen. pushSheet() ties a sheet's finished signal back to
 * popTo().
 */
#include "kit/navigator.h"

#include "kit/kit_timings.h"
#include "kit/overlay_layer.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QVariantAnimation>

namespace vorn {

Navigator::Navigator(QWidget* base, QWidget* parent)
    : QWidget(parent), base_(base), overlay_(new OverlayLayer(this))
{
    // The overlay is already a child here, so the newly parented base would lie over it without
    // lower().
    base_->setParent(this);
    base_->setGeometry(rect());
    base_->lower();
}

Navigator* Navigator::of(const QWidget* widget)
{
    for (QWidget* w = const_cast<QWidget*>(widget); w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) {
            return navigator;
        }
    }
    return nullptr;
}

QList<QWidget*> Navigator::pages() const
{
    QList<QWidget*> pages;
    for (const Entry& entry : stack_) {
        pages.append(entry.page);
    }
    return pages;
}

QWidget* Navigator::current() const
{
    return stack_.isEmpty() ? base_ : stack_.last().page;
}

void Navigator::push(QWidget* page)
{
    QWidget* beneath = current();
    QWidget* focus = QApplication::focusWidget();
    // Focus is remembered only when it lies inside the widget being covered; otherwise removeTop()
    // focuses that widget itself.
    stack_.append({page, beneath->isAncestorOf(focus) ? focus : nullptr, nullptr});
    page->setParent(this);
    page->setAutoFillBackground(true);
    // Starts one full width to the right, out of view: at width 800 the slide runs from x = 800 to
    // 0.
    page->setGeometry(rect().translated(width(), 0));
    page->show();
    page->raise();
    // Raising the page put it above the overlay too, so the overlay goes back on top.
    overlay_->raise();
    page->setFocus(Qt::OtherFocusReason);

    QPointer<QWidget> guard(page);
    QPointer<QWidget> covered(beneath);
    stack_.last().slide = animateValue(
        page, width(), 0, KitTimings::current().pageSlide, QEasingCurve::OutCubic,
        [guard](double x) {
            if (guard) {
                guard->move(qRound(x), 0);
            }
        },
        [this, covered] {
            // What lies fully beneath another page need not be painted.
            if (covered && covered != current()) {
                // If the page was popped before its slide ended, the covered widget is current
                // again and has to stay visible.
                covered->hide();
            }
        });
    Q_EMIT pagesChanged();
}

void Navigator::pop()
{
    if (!stack_.isEmpty()) {
        removeTop();
        Q_EMIT pagesChanged();
    }
}

void Navigator::popTo(QWidget* page)
{
    const auto found = std::find_if(stack_.cbegin(), stack_.cend(),
                                    [page](const Entry& e) { return e.page == page; });
    if (found == stack_.cend()) {
        return;
    }
    // Kept as a number because removeTop() changes the list and invalidates the iterator. With
    // pages A, B and C, popTo(B) gives keep = 1: C and B go, A stays.
    const auto keep = found - stack_.cbegin();
    while (stack_.size() > keep) {
        removeTop();
    }
    Q_EMIT pagesChanged();
}

void Navigator::popToBase()
{
    if (stack_.isEmpty()) {
        return;
    }
    while (!stack_.isEmpty()) {
        removeTop();
    }
    Q_EMIT pagesChanged();
}

void Navigator::removeTop()
{
    // Taken off first, so that current() names the widget beneath, and a popTo() for this page
    // arriving during dismiss() finds nothing and returns.
    const Entry entry = stack_.takeLast();
    QWidget* uncovered = current();
    uncovered->setGeometry(rect());
    uncovered->show();
    if (entry.focusBeneath) {
        entry.focusBeneath->setFocus(Qt::OtherFocusReason);
    } else {
        uncovered->setFocus(Qt::OtherFocusReason);
    }

    QWidget* page = entry.page;
    if (entry.slide) {
        // A slide in still running would fight the slide out over the page's x. The slide out
        // starts from wherever the page stands now.
        entry.slide->stop();
    }
    if (auto* sheet = qobject_cast<Sheet*>(page)) {
        sheet->dismiss();  // the awaiting caller hears at once, not at deletion
    }
    page->setEnabled(false);
    // Deleted later: pop() is often called from a button on the page itself.
    animateValue(
        page, page->x(), width(), KitTimings::current().pageSlide, QEasingCurve::InCubic,
        [page](double x) { page->move(qRound(x), 0); }, [page] { page->deleteLater(); });
}

void Navigator::pushSheet(QWidget* context, Sheet* page, detail::Completion* completion)
{
    // Attached before the lookup, so that deleting the page below can still complete the caller.
    page->attach(completion);
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        delete page;  // completes with nothing
        return;
    }
    connect(page, &Sheet::finished, navigator, [navigator, page] { navigator->popTo(page); });
    navigator->push(page);
}

void Navigator::childEvent(QChildEvent* event)
{
    // A page deleted by someone else leaves the stack (only its address is used).
    if (event->removed()) {
        // A popped page has already left stack_, so its later deletion matches nothing here.
        stack_.removeIf(
            [event](const Entry& e) { return static_cast<QObject*>(e.page) == event->child(); });
    }
    QWidget::childEvent(event);
}

void Navigator::resizeEvent(QResizeEvent* event)
{
    // The overlay is not resized here: it watches this widget's resize events itself.
    base_->setGeometry(rect());
    for (const Entry& entry : stack_) {
        entry.page->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

void Navigator::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && !stack_.isEmpty()) {
        pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace vorn
