/*
 * Draws equal segments on a track and turns clicks and keys into a selection. Painting and hit
 * testing share segmentRect(), so what is drawn is what reacts. User input goes through choose(),
 * which calls setCurrentIndex() and then emits activated(), while callers use setCurrentIndex()
 * directly and cause only currentIndexChanged().
 */
#include "kit/segmented_control.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace vorn {

namespace {
constexpr double kTrackHeight = 32;
constexpr double kInset = 2;

QFont labelFont(bool selected)
{
    return fonts::sized(13, selected ? QFont::DemiBold : QFont::Medium);
}
}  // namespace

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : QWidget(parent), segments_(segments)
{
    setFocusPolicy(Qt::StrongFocus);
    // Hover needs move events while no button is pressed.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    kit::followPalette(this);
}

void SegmentedControl::setSegments(const QStringList& segments)
{
    segments_ = segments;
    // Shrinking from three segments to two with index 2 selected clears the selection and signals
    // it. An index still in range stays selected, whatever its new label.
    if (current_ >= segments_.size()) {
        setCurrentIndex(-1);
    }
    updateGeometry();
    update();
}

void SegmentedControl::setCurrentIndex(int index)
{
    if (index < -1 || index >= segments_.size()) {
        index = -1;
    }
    if (index == current_) {
        return;
    }
    current_ = index;
    // For -1, value() returns an empty string, which clears the description.
    setAccessibleDescription(segments_.value(current_));
    update();
    Q_EMIT currentIndexChanged(current_);
}

int SegmentedControl::segmentWidth() const
{
    int widest = 0;
    for (const QString& s : segments_) {
        // Measured in the heavier selected font, so selecting a segment never changes the size
        // hint.
        widest = std::max(widest, kit::textWidth(labelFont(true), s));
    }
    // A widest label of 50 gives 74; one of 20 gives the minimum of 56.
    return std::max(56, widest + 24);
}

QSize SegmentedControl::sizeHint() const
{
    return {segmentWidth() * static_cast<int>(segments_.size()) + 2 * static_cast<int>(kInset),
            kit::minTouch};
}

QSize SegmentedControl::minimumSizeHint() const
{
    return sizeHint();
}

QRectF SegmentedControl::trackRect() const
{
    // Centred vertically: a height of 44 puts the track at y = 6.
    return {0, (height() - kTrackHeight) / 2, static_cast<double>(width()), kTrackHeight};
}

QRectF SegmentedControl::segmentRect(int index) const
{
    const QRectF track = trackRect().adjusted(kInset, kInset, -kInset, -kInset);
    // The max avoids dividing by zero when there are no segments. A width of 226 with three
    // segments gives 222 / 3 = 74 each.
    const double w = track.width() / std::max<qsizetype>(1, segments_.size());
    return {track.left() + index * w, track.top(), w, track.height()};
}

int SegmentedControl::segmentAt(const QPoint& pos) const
{
    for (int i = 0; i < segments_.size(); ++i) {
        const QRectF r = segmentRect(i);
        // The right edge is excluded, so a shared edge belongs to one segment. The y position is
        // not tested: a press above or below the track still counts.
        if (pos.x() >= r.left() && pos.x() < r.right()) {
            return i;
        }
    }
    return -1;
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    const bool dark = AppPalette::dark();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.4);
    }
    const QRectF track = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x76, 0x76, 0x80, dark ? 0x3D : 0x1F));
    p.drawRoundedRect(track, 9, 9);
    if (hasFocus() && keyboardFocus_) {
        kit::paintFocusRing(p, track, 9);
    }

    for (int i = 0; i < segments_.size(); ++i) {
        const QRectF r = segmentRect(i);
        const bool selected = i == current_;
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 0x14));
            // A faint shadow one pixel lower, drawn first so that the thumb covers all but its
            // edge.
            p.drawRoundedRect(r.translated(0, 1), 7, 7);
            p.setBrush(dark ? QColor(0x63, 0x63, 0x66) : QColor(Qt::white));
            p.drawRoundedRect(r, 7, 7);
        } else if (i == hovered_ && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kit::hoverOverlay());
            p.drawRoundedRect(r, 7, 7);
        }
        // Hairlines between unselected neighbours, as the familiar control has.
        if (i > 0 && i != current_ && i - 1 != current_) {
            p.setPen(QPen(palette.separator, 1));
            p.drawLine(QPointF(r.left(), r.top() + 7), QPointF(r.left(), r.bottom() - 7));
        }
        p.setPen(palette.text);
        p.setFont(labelFont(selected));
        // Elided 8 pixels short of the segment, which leaves about 4 free on either side.
        p.drawText(r, Qt::AlignCenter,
                   QFontMetrics(labelFont(selected))
                       .elidedText(segments_[i], Qt::ElideRight, static_cast<int>(r.width()) - 8));
    }
}

// Pressing the selected segment again still emits activated(), though currentIndexChanged() stays
// silent. The -1 that segmentAt() returns for a miss is dropped here.
void SegmentedControl::choose(int index)
{
    if (index < 0 || index >= segments_.size()) {
        return;
    }
    setCurrentIndex(index);
    Q_EMIT activated(index);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        choose(segmentAt(event->position().toPoint()));
    }
}

void SegmentedControl::mouseMoveEvent(QMouseEvent* event)
{
    const int hovered = segmentAt(event->position().toPoint());
    // Repaints only when the pointer enters another segment, not on each move.
    if (hovered != hovered_) {
        hovered_ = hovered;
        update();
    }
}

void SegmentedControl::leaveEvent(QEvent*)
{
    hovered_ = -1;
    update();
}

void SegmentedControl::keyPressEvent(QKeyEvent* event)
{
    // This is -1 without segments; choose() then rejects a target of 0.
    const int last = static_cast<int>(segments_.size()) - 1;
    int target = current_;
    switch (event->key()) {
        case Qt::Key_Left:
            // With nothing selected, Left starts at the last segment and Right at the first. At
            // either end the target equals current_, so nothing is emitted.
            target = current_ < 0 ? last : std::max(0, current_ - 1);
            break;
        case Qt::Key_Right:
            target = current_ < 0 ? 0 : std::min(last, current_ + 1);
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    if (target != current_) {
        choose(target);
    }
    // Accepted even when nothing moved, so an arrow at the end does not reach the parent.
    event->accept();
}

void SegmentedControl::focusInEvent(QFocusEvent* event)
{
    // The ring is for keyboard users; focus gained by a click shows none.
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void SegmentedControl::focusOutEvent(QFocusEvent* event)
{
    // Paints the ring away; paintEvent() also checks hasFocus(), so keyboardFocus_ may keep its
    // value.
    update();
    QWidget::focusOutEvent(event);
}

}  // namespace vorn
