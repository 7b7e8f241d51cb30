/*
 * Moves keyboard focus out of rows about to be hidden. It finds the row holding the focus, then
 * seeks a target below it, above it, and at last outside the list. Focus elsewhere is left alone.
 */
#include "kit/leaving_focus.h"

#include <QApplication>
#include <QSet>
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
    // The focus chain is a ring through the window, so the walk stops at the first widget outside
    // the row.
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
                             const std::vector<QWidget*>& leaving)
{
    QWidget* focused = QApplication::focusWidget();
    if (leaving.empty() || !focused || !list->isAncestorOf(focused)) {
        return;
    }
    const QSet<QWidget*> gone(leaving.begin(), leaving.end());
    const auto at = std::find_if(rows.begin(), rows.end(), [focused](QWidget* row) {
        return row == focused || row->isAncestorOf(focused);
    });
    if (at == rows.end() || !gone.contains(*at)) {
        return;
    }
    const auto targetIfStays = [&gone](QWidget* row) {
        return gone.contains(row) ? nullptr : focusTargetIn(row);
    };
    QWidget* next = nullptr;
    // With rows A, B, C, D, focus in B, and B and C leaving, this picks D; if D takes no focus,
    // the next loop picks A.
    for (auto below = at; !next && below != rows.end(); ++below) {
        next = targetIfStays(*below);
    }
    for (auto above = std::make_reverse_iterator(at); !next && above != rows.rend(); ++above) {
        next = targetIfStays(*above);
    }
    for (QWidget* w = focused->nextInFocusChain(); !next && w && w != focused;
         w = w->nextInFocusChain()) {
        // The list's own ancestors are passed over too, since they surround it rather than follow
        // it.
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
