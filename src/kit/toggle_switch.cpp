/*
 * Paints a sliding switch from one number, position_, which runs from 0 for off to 1 for on. A
 * change of the checked state animates that number and each step asks for a repaint, which takes
 * both the track's colour and the knob's place from it. While the switch is not visible, the
 * number jumps straight to its end.
 */
#include "kit/toggle_switch.h"

#include "kit/kit_style.h"
#include "kit/kit_timings.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace vorn {

namespace {
constexpr double kTrackWidth = 51;
constexpr double kTrackHeight = 31;
constexpr double kKnobInset = 2;
}  // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    kit::followPalette(this);
    // toggled covers clicks and setChecked alike, so a change made by the program slides too.
    connect(this, &QAbstractButton::toggled, this, &ToggleSwitch::slideTo);
}

QSize ToggleSwitch::sizeHint() const
{
    return {static_cast<int>(kTrackWidth) + 4, kit::minTouch};
}

void ToggleSwitch::slideTo(bool on)
{
    if (!isVisible()) {
        position_ = on ? 1.0 : 0.0;
        update();
        return;
    }
    // Only the latest slide counts when the user flips it quickly.
    for (auto* running : findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly)) {
        running->stop();
    }
    // Starting from the current position lets a flip made halfway turn back without a jump.
    animateValue(this, position_, on ? 1.0 : 0.0, KitTimings::current().toggleSlide,
                 QEasingCurve::OutCubic, [this](double v) {
                     position_ = v;
                     update();
                 });
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.4);
    }
    const QRectF track((width() - kTrackWidth) / 2, (height() - kTrackHeight) / 2, kTrackWidth,
                       kTrackHeight);
    const QColor off(0x78, 0x78, 0x80, AppPalette::dark() ? 0x5C : 0x33);
    const QColor on = systemColor(SystemColor::green);
    QColor fill;
    // Each channel is mixed on its own, alpha included, because the off colour is translucent.
    fill.setRgbF(off.redF() + (on.redF() - off.redF()) * position_,
                 off.greenF() + (on.greenF() - off.greenF()) * position_,
                 off.blueF() + (on.blueF() - off.blueF()) * position_,
                 off.alphaF() + (on.alphaF() - off.alphaF()) * position_);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, kTrackHeight / 2, kTrackHeight / 2);
    if (hasFocus() && keyboardFocus_) {
        kit::paintFocusRing(p, track.adjusted(-3, -3, 3, 3), kTrackHeight / 2 + 3);
    }

    const double knob = kTrackHeight - 2 * kKnobInset;
    // The knob is 31 - 4 = 27 across and travels 51 - 27 - 4 = 20, so at 0.5 it stands 2 + 10 = 12
    // from the track's left edge.
    const double x = track.left() + kKnobInset + (kTrackWidth - knob - 2 * kKnobInset) * position_;
    const QRectF knobRect(x, track.top() + kKnobInset, knob, knob);
    p.setBrush(QColor(0, 0, 0, 0x22));
    // The shadow goes first, so the knob covers all but its lower rim.
    p.drawEllipse(knobRect.translated(0, 1.5));
    p.setBrush(isDown() ? QColor(0xF2, 0xF2, 0xF2) : QColor(Qt::white));
    p.drawEllipse(knobRect);
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ToggleSwitch::focusInEvent(QFocusEvent* event)
{
    // Nothing clears this when focus leaves: the paint also checks hasFocus, and the next focus
    // event sets it afresh.
    keyboardFocus_ =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

bool ToggleSwitch::hitButton(const QPoint& pos) const
{
    // The whole widget takes the press, including the margin around the painted track.
    return rect().contains(pos);
}

}  // namespace vorn
