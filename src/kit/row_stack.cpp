/*
 * Keeps a list of row widgets together with a parallel list of their heights, valid for one
 * measured width, and turns the two into geometry. Changes to rows, margins or width refresh the
 * heights first and then run the placing pass, which reads them without checking. When that pass
 * arrives at a new total height, parent layouts are told and an enclosing scroll area's content is
 * resized. To swap rows, a subclass first drops the leaving ones, then hands over the new order.
 */
#include "kit/row_stack.h"

#include "kit/leaving_focus.h"

#include <QEvent>
#include <QScrollArea>

#include <unordered_map>

namespace vorn {

RowStack::RowStack(QWidget* parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void RowStack::setSpacing(int spacing)
{
    spacing_ = spacing;
    place();
}

// Margins narrow the rows, so every height is measured again although the stack's own width is the
// same; spacing alone needs only a new placing.
void RowStack::setMargins(const QMargins& margins)
{
    margins_ = margins;
    measuredWidth_ = -1;
    measureAll();
    place();
}

int RowStack::measure(QWidget* row, int width) const
{
    if (row->isHidden()) {
        return 0;
    }
    // With width 400 and side margins of 16 each, a row is asked for its height at 368.
    const int rowWidth = std::max(0, width - margins_.left() - margins_.right());
    int h = row->hasHeightForWidth() ? row->heightForWidth(rowWidth) : -1;
    if (h < 0) {
        h = row->sizeHint().height();
    }
    // The upper bound is raised to the minimum where needed, because std::clamp requires its
    // bounds in order.
    return std::clamp(h, row->minimumHeight(),
                      std::max(row->minimumHeight(), row->maximumHeight()));
}

// The measured width is answered from total_. Another width is worked out once and remembered, one
// width at a time, until the total changes.
int RowStack::heightForWidth(int width) const
{
    if (width == measuredWidth_) {
        return total_;
    }
    if (width != queriedWidth_) {
        int total = margins_.top() + margins_.bottom();
        int shown = 0;
        for (QWidget* row : rows_) {
            if (!row->isHidden()) {
                total += measure(row, width);
                ++shown;
            }
        }
        queriedWidth_ = width;
        queriedHeight_ = total + spacing_ * std::max(0, shown - 1);
    }
    return queriedHeight_;
}

QSize RowStack::sizeHint() const
{
    const int w = measuredWidth_ > 0 ? measuredWidth_ : 400;
    return {w, heightForWidth(w)};
}

QSize RowStack::minimumSizeHint() const
{
    return {0, 0};
}

void RowStack::measureAll()
{
    measuredWidth_ = width();
    heights_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        heights_[i] = measure(rows_[i], measuredWidth_);
    }
}

// Hidden rows take neither height nor spacing. With margins of 8, spacing 4 and heights 20 and 30,
// the tops are 8 and 32 and the total is 70. total_ is stored before totalChanged(), whose resize
// can lead back here; the second pass then finds the same total and stops.
void RowStack::place()
{
    const int rowWidth = std::max(0, width() - margins_.left() - margins_.right());
    int top = margins_.top();
    bool first = true;
    for (size_t i = 0; i < rows_.size(); ++i) {
        QWidget* row = rows_[i];
        if (row->isHidden()) {
            continue;
        }
        if (!first) {
            top += spacing_;
        }
        first = false;
        const QRect target(margins_.left(), top, rowWidth, heights_[i]);
        // Rows that keep their place are not touched (no move, no repaint).
        if (row->geometry() != target) {
            row->setGeometry(target);
        }
        top += heights_[i];
    }
    const int total = top + margins_.bottom();
    if (total != total_) {
        total_ = total;
        totalChanged();
    }
}

void RowStack::totalChanged()
{
    queriedWidth_ = -1;
    updateGeometry();
    // In a scroll area the stack is the scrolled widget and nothing lays it out
    // again on its own: take the new height at once.
    if (auto* area =
            parentWidget() ? qobject_cast<QScrollArea*>(parentWidget()->parentWidget()) : nullptr;
        area && area->widget() == this) {
        // Short content still fills the viewport: a total of 300 in a viewport of 500 gives 500.
        resize(width(), std::max(total_, area->viewport()->height()));
    }
}

// Both flag lists run parallel to `order`. A row not marked fresh must have been in the stack
// before, as the at() lookups here and in fixTabOrder() throw otherwise. Old heights are reused
// only if they were measured at the current width.
void RowStack::replaceRows(std::vector<QWidget*> order, const std::vector<bool>& fresh,
                           const std::vector<bool>& remeasure)
{
    std::unordered_map<QWidget*, int> kept;
    const bool valid = measuredWidth_ == width();
    if (valid) {
        kept.reserve(rows_.size());
        for (size_t i = 0; i < rows_.size(); ++i) {
            kept.emplace(rows_[i], heights_[i]);
        }
    }
    std::vector<QWidget*> before = std::move(rows_);
    rows_ = std::move(order);
    measuredWidth_ = width();
    heights_.resize(rows_.size());
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (fresh[i]) {
            rows_[i]->setParent(this);
        }
        if (!valid || fresh[i] || remeasure[i]) {
            heights_[i] = measure(rows_[i], measuredWidth_);
        } else {
            heights_[i] = kept.at(rows_[i]);
        }
    }
    place();
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (fresh[i]) {
            rows_[i]->show();
        }
    }
    fixTabOrder(before, fresh);
    ++layoutPasses_;
}

void RowStack::dropRows(const std::vector<QWidget*>& gone)
{
    // Focus moves first, while rows_ still holds the old order; hiding a focused row would make Qt
    // pick the next widget itself.
    moveFocusOffLeavingRows(this, rows_, gone);
    // Deleted later: a row may be the sender of the click that led to this.
    for (QWidget* row : gone) {
        row->hide();
        row->deleteLater();
    }
}

void RowStack::rowsChanged(const std::vector<int>& indexes)
{
    bool moved = false;
    for (const int i : indexes) {
        const int h = measure(rows_[static_cast<size_t>(i)], measuredWidth_);
        if (h != heights_[static_cast<size_t>(i)]) {
            heights_[static_cast<size_t>(i)] = h;
            moved = true;
        }
    }
    // Content that changed without changing a height costs no placing.
    if (moved) {
        place();
        ++layoutPasses_;
    }
}

// Going from A B C D to A C B D, the old indexes run 0, 2, 1, so the chain is laid again from B: C
// to B, then B to D. Pure removals keep the indexes rising and return early. Pointers in `before`
// serve only as keys, since those rows may be awaiting deletion.
void RowStack::fixTabOrder(const std::vector<QWidget*>& before, const std::vector<bool>& fresh)
{
    // Tab follows the rows top to bottom, after whatever precedes the stack. Rows
    // kept in their order are in place; from the first row that is new or moved
    // up, the chain is laid again.
    std::unordered_map<QWidget*, size_t> oldIndex;
    oldIndex.reserve(before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        oldIndex.emplace(before[i], i);
    }
    size_t first = rows_.size();
    size_t lastOld = 0;
    bool seen = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (fresh[i]) {
            first = i;
            break;
        }
        const size_t index = oldIndex.at(rows_[i]);
        if (seen && index < lastOld) {
            first = i;
            break;
        }
        lastOld = index;
        seen = true;
    }
    if (first == rows_.size()) {
        return;
    }
    QWidget* previous = nullptr;
    for (size_t i = first; i-- > 0;) {
        if (rows_[i]->focusPolicy() != Qt::NoFocus) {
            previous = rows_[i];
            break;
        }
    }
    if (!previous) {
        // The focusable widget before the stack, outside it and not holding it.
        for (QWidget* w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !isAncestorOf(w) && !w->isAncestorOf(this)) {
                previous = w;
                break;
            }
        }
    }
    for (size_t i = first; i < rows_.size(); ++i) {
        QWidget* row = rows_[i];
        if (row->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous) {
            QWidget::setTabOrder(previous, row);
        }
        previous = row;
    }
}

bool RowStack::event(QEvent* event)
{
    // A row said its size changed: measure again and move what follows it.
    if (event->type() == QEvent::LayoutRequest) {
        measureAll();
        place();
        ++layoutPasses_;
        return true;
    }
    return QWidget::event(event);
}

void RowStack::resizeEvent(QResizeEvent* event)
{
    // A change of height alone keeps the measured heights.
    if (width() != measuredWidth_) {
        measureAll();
        ++layoutPasses_;
    }
    place();
    QWidget::resizeEvent(event);
}

}  // namespace vorn
