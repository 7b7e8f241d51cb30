/*
 * Paints slider-based wheels and joins two of them into one time of day. A wheel turns drags and
 * taps into slider values, and a new value repaints it and refreshes its spoken text. The picker
 * sends each wheel move through setTime, which clamps and rounds the time, sets both wheels with
 * their signals blocked, and reports the result only when it differs from the time last shown.
 */
#include "kit/time_picker.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

// --- PickerWheel ---------------------------------------------------------------------

PickerWheel::PickerWheel(std::function<QString(int)> label, const QString& accessibleName,
                         QWidget* parent)
    : QAbstractSlider(parent), label_(std::move(label))
{
    setOrientation(Qt::Vertical);
    // Smaller values stand above: the wheel turned down, or Down, moves to the next.
    setInvertedControls(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(accessibleName);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    kit::followPalette(this);
}

QSize PickerWheel::sizeHint() const
{
    return {96, rowHeight * 5};
}

void PickerWheel::sliderChange(SliderChange change)
{
    // This is a virtual call rather than a signal, so the text and picture are refreshed even
    // while setTime blocks the wheel's signals.
    QAbstractSlider::sliderChange(change);
    setAccessibleDescription(valueText());
    update();
}

void PickerWheel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = AppPalette::current();
    const int middle = height() / 2;
    const QRectF band(2, middle - rowHeight / 2.0, width() - 4, rowHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(palette.textSecondary, 0.14));
    p.drawRoundedRect(band, 8, 8);
    if (hasFocus()) {
        p.setPen(QPen(palette.accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(band.adjusted(1, 1, -1, -1), 8, 8);
    }

    // One row beyond those that fit, so rows cut by the edge are drawn too. At 160 high, middle is
    // 80 and reach is 80 / 32 + 1 = 3.
    const int reach = middle / rowHeight + 1;
    for (int offset = -reach; offset <= reach; ++offset) {
        const int v = value() + offset * singleStep();
        // Values past either end leave their rows blank; the wheel does not wrap round.
        if (v < minimum() || v > maximum()) {
            continue;
        }
        // Opacity falls to 0.7 and 0.4 for the next two rows and then stays at 0.15.
        const double fade = std::max(0.15, 1.0 - 0.3 * std::abs(offset));
        QFont font = fonts::sized(offset == 0 ? 21 : 19, offset == 0 ? QFont::DemiBold : QFont::Normal);
        p.setFont(font);
        p.setPen(kit::withOpacity(offset == 0 ? palette.text : palette.textSecondary, fade));
        const QRect row(0, middle - rowHeight / 2 + offset * rowHeight, width(), rowHeight);
        p.drawText(row, Qt::AlignCenter, label_(v));
    }
}

void PickerWheel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Drags are measured from the press, not from the previous move, so rounding errors do not add
    // up.
    pressY_ = qRound(event->position().y());
    pressValue_ = value();
    dragged_ = false;
    event->accept();
}

void PickerWheel::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const int moved = pressY_ - qRound(event->position().y());
    // Up to 4 pixels of movement still counts as a tap.
    if (std::abs(moved) > 4) {
        dragged_ = true;
    }
    // Dragging up brings the later values into the band.
    const int rows = qRound(double(moved) / rowHeight);
    // 40 pixels up is 1.25 rows, rounded to 1, so 30 with a step of 5 becomes 35. setValue holds
    // the result to the range.
    setValue(pressValue_ + rows * singleStep());
}

void PickerWheel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (!dragged_) {
        // A tap on a neighbour brings it to the middle.
        const double offset = (event->position().y() - height() / 2.0) / rowHeight;
        // At 160 high, a tap at y 120 is (120 - 80) / 32 = 1.25 rows below the centre, so it picks
        // the next value; a tap near the centre rounds to 0 and changes nothing.
        setValue(value() + static_cast<int>(std::lround(offset)) * singleStep());
    }
}

// --- TimePicker ----------------------------------------------------------------------

namespace {

QString hourText(int hour)
{
    // Hour 0 reads 12 AM, 12 reads 12 PM and 15 reads 3 PM.
    const int shown = hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
    return QStringLiteral("%1 %2").arg(shown).arg(hour >= 12 ? QStringLiteral("PM")
                                                              : QStringLiteral("AM"));
}

}  // namespace

TimePicker::TimePicker(QTime earliest, QTime latest, int stepMinutes, QWidget* parent)
    : QWidget(parent),
      earliest_(earliest),
      latest_(latest),
      step_(std::max(1, stepMinutes)),
      hour_(new PickerWheel(hourText, tr("Hour"))),
      minute_(new PickerWheel(
          [](int m) { return QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')); }, tr("Minute")))
{
    setAccessibleName(tr("Time"));
    hour_->setRange(earliest.hour(), latest.hour());
    // The last multiple of the step within the hour: 59 / 15 * 15 = 45 for a step of 15. step_ is
    // at least 1, so the division is defined.
    minute_->setRange(0, 59 / step_ * step_);
    minute_->setSingleStep(step_);
    minute_->setPageStep(step_ * 3);
    hour_->setPageStep(3);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(hour_);
    row->addWidget(minute_);
    row->addStretch(1);
    // shown_ is still a null time, so this fills it in and emits timeChanged before a caller can
    // connect.
    setTime(earliest);
    connect(hour_, &QAbstractSlider::valueChanged, this, &TimePicker::wheelMoved);
    connect(minute_, &QAbstractSlider::valueChanged, this, &TimePicker::wheelMoved);
}

void TimePicker::setTime(QTime time)
{
    // An invalid time counts as the earliest. std::clamp requires that earliest_ is not after
    // latest_.
    QTime t = std::clamp(time.isValid() ? time : earliest_, earliest_, latest_);
    t = QTime(t.hour(), t.minute() / step_ * step_);
    // Unblocked, the hour wheel would call wheelMoved with the new hour and the old minute, and a
    // time nobody chose would be reported.
    const QSignalBlocker hourBlock(hour_);
    const QSignalBlocker minuteBlock(minute_);
    hour_->setValue(t.hour());
    minute_->setValue(t.minute());
    // The wheels are set even when the time is unchanged, so a move that is held back to the shown
    // time returns them without a signal.
    if (t != shown_) {
        shown_ = t;
        Q_EMIT timeChanged(t);
    }
}

QTime TimePicker::time() const
{
    return shown_;
}

void TimePicker::wheelMoved()
{
    // A combination outside the bounds (possible when they are not whole hours)
    // is held to them; setTime puts the wheels in line.
    setTime(QTime(hour_->value(), minute_->value()));
}

}  // namespace vorn
