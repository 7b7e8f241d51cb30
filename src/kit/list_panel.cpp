/*
 * Keeps an ordered list of rows in step with a vertical layout and paints the panel and separators
 * behind them. Inserting, removing, showing, hiding or deleting a row leads to refreshEnds(),
 * which works out the first and last visible rows anew. Painting walks the same list and skips
 * hidden rows too, so rounded ends and separators agree.
 */
#include "kit/list_panel.h"

#include "kit/kit_style.h"
#include "kit/list_row.h"
#include "theme/app_theme.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

ListPanel::ListPanel(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    kit::followPalette(this);
}

void ListPanel::insertRow(int index, QWidget* row)
{
    // An index out of range lands at the nearest end; list and layout then insert at the same
    // position, which keeps their orders equal.
    index = std::clamp(index, 0, static_cast<int>(rows_.size()));
    rows_.insert(index, row);
    layout_->insertWidget(index, row);
    row->installEventFilter(this);
    refreshEnds();
}

// The row isn't deleted and remains a child of the panel; a widget not in the list is ignored.
void ListPanel::removeRow(QWidget* row)
{
    if (rows_.removeOne(row)) {
        row->removeEventFilter(this);
        layout_->removeWidget(row);
        refreshEnds();
        update();
    }
}

bool ListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // These events mark a change in the row's own hidden state, which moves the ends and the
    // separators.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent) {
        refreshEnds();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

void ListPanel::childEvent(QChildEvent* event)
{
    // A row deleted by someone else leaves the list (only its address is used).
    if (event->removed()) {
        const auto gone = std::find_if(rows_.cbegin(), rows_.cend(), [event](const QWidget* row) {
            return static_cast<const QObject*>(row) == event->child();
        });
        if (gone != rows_.cend()) {
            rows_.erase(gone);
            refreshEnds();
            update();
        }
    }
    QWidget::childEvent(event);
}

void ListPanel::refreshEnds()
{
    QWidget* first = nullptr;
    QWidget* last = nullptr;
    for (QWidget* row : rows_) {
        // isHidden() tests the row's own flag; isVisible() would be false for every row while the
        // panel itself isn't shown.
        if (!row->isHidden()) {
            first = first ? first : row;
            last = row;
        }
    }
    for (QWidget* row : rows_) {
        if (auto* listRow = qobject_cast<ListRow*>(row)) {
            // A single visible row is both first and last and gets both ends rounded.
            listRow->setRoundedEnds(row == first, row == last);
        }
    }
}

void ListPanel::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.panel);
    p.drawRoundedRect(QRectF(rect()), radius, radius);

    // Without antialiasing the one-pixel separators stay sharp.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(palette.separator, 1));
    const QWidget* previous = nullptr;
    for (const QWidget* row : rows_) {
        if (row->isHidden()) {
            continue;
        }
        // A line is drawn only once a later visible row turns up, so none follows the last one.
        if (previous) {
            const auto* listRow = qobject_cast<const ListRow*>(previous);
            const int inset = listRow ? listRow->separatorInset() : kit::rowInset;
            // bottom() is the row's last pixel line: a 44-pixel row at y = 0 gives 43.
            const int y = previous->geometry().bottom();
            p.drawLine(inset, y, width(), y);
        }
        previous = row;
    }
}

}  // namespace vorn
