#include "kit/reorder_column.h"

#include "kit/kit_style.h"
#include "kit/leaving_focus.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

constexpr int kShadow = 12;  // room around the dragged image for its shadow
constexpr double kRadius = 8;
constexpr int kLineHeight = 2;
constexpr double kPlaceOpacity = 0.3;

}  // namespace

// The picked-up row: a picture of it on the panel colour, rounded, with a soft
// shadow around. It never takes the pointer; the pressed widget keeps it.
class DragImage : public QWidget {
public:
    DragImage(const QPixmap& row, int width, QWidget* parent) : QWidget(parent), row_(row)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int height = qRound(row.height() / row.devicePixelRatio());
        resize(width + 2 * kShadow, height + 2 * kShadow);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).adjusted(kShadow, kShadow, -kShadow, -kShadow);
        // Layers of faint outlines, each a little larger, fade out like a blur.
        p.setPen(Qt::NoPen);
        const double strength = AppPalette::dark() ? 0.06 : 0.028;
        for (int i = kShadow; i > 0; --i) {
            p.setBrush(QColor::fromRgbF(0, 0, 0, strength * (1.0 - double(i) / (kShadow + 1))));
            const QRectF layer = card.adjusted(-i, -i + 3, i, i + 3);
            p.drawRoundedRect(layer, kRadius + i, kRadius + i);
        }
        const QPainterPath shape = kit::roundedPath(card, kRadius);
        p.fillPath(shape, AppPalette::current().panel);
        p.setClipPath(shape);
        p.drawPixmap(card.topLeft(), row_);
    }

private:
    QPixmap row_;
};

// Where the dragged row will land: a line along the top of the row under it.
class DropLine : public QWidget {
public:
    explicit DropLine(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        kit::followPalette(this);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppPalette::current().accent);
    }
};

ReorderColumn::ReorderColumn(QWidget* parent)
    : QWidget(parent), layout_(new QVBoxLayout(this)), line_(new DropLine(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    longPress_.setSingleShot(true);
    longPress_.setInterval(longPressMs);
    connect(&longPress_, &QTimer::timeout, this, &ReorderColumn::beginDrag);
    // Presses land on whatever a row holds (its buttons too), so the column
    // watches them all where every event passes.
    qApp->installEventFilter(this);
}

ReorderColumn::~ReorderColumn()
{
    qApp->removeEventFilter(this);
    delete image_;
}

void ReorderColumn::setLongPressDelay(int ms)
{
    longPress_.setInterval(ms);
}

QWidget* ReorderColumn::row(int index) const
{
    return index >= 0 && index < count() ? rows_[size_t(index)] : nullptr;
}

std::vector<QWidget*> ReorderColumn::setRows(std::vector<QWidget*> rows)
{
    cancelPress();
    endDrag();
    // Each row shown into a working layout lays out the whole column again; a
    // search that brings back hundreds of rows lays it out once, at the end.
    layout_->setEnabled(false);
    const QSet<QWidget*> staying(rows.begin(), rows.end());
    std::vector<QWidget*> left;
    for (QWidget* old : rows_) {
        if (!staying.contains(old)) {
            left.push_back(old);
        }
    }
    moveFocusOffLeavingRows(this, rows_, left);
    for (QWidget* old : left) {
        layout_->removeWidget(old);
        old->hide();
    }
    for (QWidget* row : rows) {
        layout_->removeWidget(row);
    }
    rows_ = std::move(rows);
    const QString chord = tr("Long press to drag. Alt+Up or Alt+Down moves it.");
    for (QWidget* row : rows_) {
        layout_->addWidget(row);
        if (!row->accessibleDescription().contains(chord)) {
            const QString own = row->accessibleDescription();
            row->setAccessibleDescription(own.isEmpty() ? chord : own + QLatin1Char(' ') + chord);
        }
        row->show();
    }
    layout_->setEnabled(true);
    layout_->activate();
    return left;
}

int ReorderColumn::rowIndexOf(const QWidget* widget) const
{
    for (const QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (w->parentWidget() == this) {
            const auto it = std::find(rows_.begin(), rows_.end(), w);
            return it == rows_.end() ? -1 : int(it - rows_.begin());
        }
    }
    return -1;
}

int ReorderColumn::rowAt(QPoint local) const
{
    if (!rect().contains(local)) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        const QRect g = rows_[size_t(i)]->geometry();
        if (local.y() >= g.top() && local.y() <= g.bottom()) {
            return i;
        }
    }
    return -1;
}

bool ReorderColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return pressEvent(widget, event);
    case QEvent::KeyPress:
        return keyEvent(widget, static_cast<QKeyEvent*>(event));
    case QEvent::WindowDeactivate:
        // The release would never come.
        if (widget == window()) {
            cancelPress();
            endDrag();
        }
        return false;
    default:
        return false;
    }
}

bool ReorderColumn::pressEvent(QWidget* widget, QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->globalPosition().toPoint();
    if (isDragging()) {
        // Every move and the release belong to the drag, not to what was pressed.
        if (event->type() == QEvent::MouseMove) {
            follow(at);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            finishDrag(at);
        }
        return true;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // Offered again to the parents when the child ignores it: keep the first.
            if (longPress_.isActive() || mouse->button() != Qt::LeftButton) {
                return false;
            }
            // On the column itself (a row that lets the pointer through): the row
            // under the pointer.
            const int index = widget == this ? rowAt(mapFromGlobal(at)) : rowIndexOf(widget);
            if (index < 0 || !isVisible()) {
                return false;
            }
            pressRow_ = index;
            pressAt_ = lastAt_ = at;
            pressed_ = widget;
            longPress_.start();
            return false;
        }
        case QEvent::MouseMove:
            if (longPress_.isActive()) {
                lastAt_ = at;
                // Moving away before the time is up is not a long press.
                if ((at - pressAt_).manhattanLength() > QApplication::startDragDistance()) {
                    cancelPress();
                }
            }
            return false;
        default:
            cancelPress();
            return false;
    }
}

bool ReorderColumn::keyEvent(QWidget* widget, QKeyEvent* event)
{
    if (isDragging()) {
        if (event->key() == Qt::Key_Escape) {
            endDrag();
            return true;
        }
        return false;
    }
    if (widget != QApplication::focusWidget() ||
        (event->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) {
        return false;
    }
    const int index = rowIndexOf(widget);
    if (index < 0) {
        return false;
    }
    if (event->key() == Qt::Key_Up) {
        if (index > 0) {
            Q_EMIT moveRequested(index, index - 1);
        }
        return true;
    }
    if (event->key() == Qt::Key_Down) {
        if (index < count() - 1) {
            Q_EMIT moveRequested(index, index + 2);
        }
        return true;
    }
    return false;
}

void ReorderColumn::beginDrag()
{
    QWidget* picked = row(pressRow_);
    if (!picked || !isVisible()) {
        cancelPress();
        return;
    }
    dragRow_ = pressRow_;
    pressRow_ = -1;
    // The press now belongs to the drag: the button under it must not click.
    if (auto* button = qobject_cast<QAbstractButton*>(pressed_.data())) {
        button->setDown(false);
    }
    pressed_ = nullptr;

    grabOffset_ = pressAt_.y() - picked->mapToGlobal(QPoint(0, 0)).y();
    // Without the window background a plain grab would paint under it: the
    // image shows the row on the panel colour.
    const double ratio = picked->devicePixelRatioF();
    QPixmap picture(picked->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    picked->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    image_ = new DragImage(picture, width(), window());
    auto* faded = new QGraphicsOpacityEffect(picked);
    faded->setOpacity(kPlaceOpacity);
    picked->setGraphicsEffect(faded);
    image_->show();
    image_->raise();
    follow(lastAt_);
    Q_EMIT draggingChanged(true);
}

void ReorderColumn::follow(QPoint globalPos)
{
    QWidget* picked = row(dragRow_);
    if (!picked || !image_) {
        return;
    }
    // Up and down only, and not past the column's ends.
    const QWidget* top = window();
    const QPoint columnAt = mapTo(top, QPoint(0, 0));
    const int highest = columnAt.y();
    const int lowest = std::max(highest, columnAt.y() + height() - picked->height());
    const int y = std::clamp(top->mapFromGlobal(globalPos).y() - grabOffset_, highest, lowest);
    image_->move(columnAt.x() - kShadow, y - kShadow);

    const int under = rowAt(mapFromGlobal(globalPos));
    target_ = under == dragRow_ ? -1 : under;
    if (target_ >= 0) {
        const QRect g = rows_[size_t(target_)]->geometry();
        line_->setGeometry(g.left(), g.top(), g.width(), kLineHeight);
        line_->show();
        line_->raise();
    } else {
        line_->hide();
    }
}

void ReorderColumn::finishDrag(QPoint globalPos)
{
    follow(globalPos);
    const int from = dragRow_;
    const int onto = target_;
    endDrag();
    if (from >= 0 && onto >= 0) {
        Q_EMIT moveRequested(from, onto);
    }
}

void ReorderColumn::endDrag()
{
    if (!isDragging()) {
        return;
    }
    if (QWidget* picked = row(dragRow_)) {
        picked->setGraphicsEffect(nullptr);
    }
    delete image_;
    line_->hide();
    dragRow_ = -1;
    target_ = -1;
    Q_EMIT draggingChanged(false);
}

void ReorderColumn::cancelPress()
{
    longPress_.stop();
    pressRow_ = -1;
    pressed_ = nullptr;
}

void ReorderColumn::hideEvent(QHideEvent* event)
{
    cancelPress();
    endDrag();
    QWidget::hideEvent(event);
}

std::vector<int> reorderIds(std::vector<int> ids, int from, int onto)
{
    if (from < 0 || from >= int(ids.size())) {
        return ids;
    }
    const int id = ids[size_t(from)];
    ids.erase(ids.begin() + from);
    const int place = std::clamp(from < onto ? onto - 1 : onto, 0, int(ids.size()));
    ids.insert(ids.begin() + place, id);
    return ids;
}

}  // namespace vorn
