#include "kit/leaving_focus.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace vorn {
namespace {

bool takesFocus(const QWidget* w)
{
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus);
}

// The row itself, or its first control in the tab chain.
QWidget* focusTargetIn(QWidget* row)
{
    if (takesFocus(row)) {
        return row;
    }
    for (QWidget* w = row->nextInFocusChain(); w && w != row && row->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if (takesFocus(w)) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

void moveFocusOffLeavingRows(QWidget* list, const std::vector<QWidget*>& rows,
                             const QSet<QWidget*>& leaving)
{
    QWidget* focused = QApplication::focusWidget();
    if (leaving.isEmpty() || !focused || !list->isAncestorOf(focused)) {
        return;
    }
    const auto at = std::find_if(rows.begin(), rows.end(), [focused](QWidget* row) {
        return row == focused || row->isAncestorOf(focused);
    });
    if (at == rows.end() || !leaving.contains(*at)) {
        return;
    }
    QWidget* next = nullptr;
    const auto take = [&](QWidget* row) {
        next = leaving.contains(row) ? nullptr : focusTargetIn(row);
        return next != nullptr;
    };
    if (std::find_if(at, rows.end(), take) == rows.end()) {
        std::find_if(std::make_reverse_iterator(at), rows.rend(), take);
    }
    for (QWidget* w = focused->nextInFocusChain(); !next && w && w != focused;
         w = w->nextInFocusChain()) {
        if (!list->isAncestorOf(w) && !w->isAncestorOf(list) && takesFocus(w)) {
            next = w;
        }
    }
    if (next) {
        next->setFocus(Qt::OtherFocusReason);
    } else {
        focused->clearFocus();
    }
}

}  // namespace vorn
