/*
 * Draws a ring of spokes and, on each tick of a timer, moves the darkest one a place clockwise.
 * Showing the widget starts the timer and hiding it stops it; a tick advances the step and asks
 * for a repaint, which fades each spoke by its distance behind that step.
 */
#include "kit/spinner.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QTimerEvent>

namespace vorn {

namespace {
constexpr int kSpokes = 8;
constexpr int kStepMs = 90;
}  // namespace

Spinner::Spinner(int diameter, QWidget* parent) : QWidget(parent), diameter_(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Loading"));
    kit::followPalette(this);
}

void Spinner::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = color_.value_or(AppPalette::current().textSecondary);
    const double radius = diameter_ / 2.0;
    const double spokeWidth = std::max(2.0, diameter_ / 9.0);
    p.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is darkest; the ones behind it fade out.
        const int age = (step_ - i + kSpokes) % kSpokes;
        // With step_ at 2, spoke 2 has age 0 and full opacity, spoke 1 has 0.89, and spoke 3, at
        // age 7, has 0.23.
        p.setPen(QPen(kit::withOpacity(base, 1.0 - age * 0.11), spokeWidth, Qt::SolidLine,
                      Qt::RoundCap));
        p.save();
        p.rotate(i * 360.0 / kSpokes);
        // The outer end stops half a pen width short, so the round cap stays inside the circle.
        p.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius + spokeWidth / 2));
        p.restore();
    }
}

void Spinner::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_.timerId()) {
        step_ = (step_ + 1) % kSpokes;
        update();
    }
}

void Spinner::showEvent(QShowEvent*)
{
    timer_.start(kStepMs, this);
}

void Spinner::hideEvent(QHideEvent*)
{
    timer_.stop();
}

}  // namespace vorn
