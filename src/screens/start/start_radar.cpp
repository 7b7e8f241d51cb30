/*
 * Keeps the radar's phase, colour and icon, and asks for a repaint only when a new value differs.
 * Painting goes from the back to the front: rings, filled badge, icon.
 */
#include "screens/start/start_radar.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

StartRadar::StartRadar(QWidget* parent) : QWidget(parent)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StartRadar::setPhase(double phase)
{
    if (RadarRingsPainter(phase, color_) != RadarRingsPainter(phase_, color_)) {
        phase_ = phase;
        update();
    }
}

void StartRadar::setLook(QColor color, char16_t icon)
{
    if (color != color_ || icon != icon_) {
        color_ = color;
        icon_ = icon;
        update();
    }
}

void StartRadar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    RadarRingsPainter(phase_, color_).paint(p, QSizeF(width(), height()));
    // (128 - 64) / 2 = 32, so the badge has a radius of 32, the same as
    // RadarRingsPainter::innerRadius. Change the two together, or the rings will start away from
    // its edge.
    const QRectF badgeRect((width() - badge) / 2.0, (height() - badge) / 2.0, badge, badge);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(badgeRect);
    p.setPen(Qt::white);
    p.setFont(fonts::icon(32));
    p.drawText(badgeRect, Qt::AlignCenter, QString(QChar(icon_)));
}

}  // namespace vorn
