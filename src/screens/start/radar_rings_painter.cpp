/*
 * Works out each ring's radius, line width and opacity from the phase alone and draws them around
 * the centre, keeping nothing between frames.
 */
#include "screens/start/radar_rings_painter.h"

#include "kit/kit_style.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn {

RadarRing RadarRingsPainter::ring(int index, QSizeF box) const
{
    // In a 128-pixel box at phase 0.5, ring 2 wraps from 1.167 to 0.167: radius about 37.3, width
    // 1.83, opacity 0.29.
    const double m = std::fmod(static_cast<double>(index) / ringCount + phase_, 1.0);
    const double outer = std::min(box.width(), box.height()) / 2;
    return {innerRadius + m * (outer - innerRadius), 2 - m, std::max(0.0, 0.35 * (1 - m))};
}

void RadarRingsPainter::paint(QPainter& painter, QSizeF box) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    const QPointF centre(box.width() / 2, box.height() / 2);
    for (int i = 0; i < ringCount; ++i) {
        const RadarRing r = ring(i, box);
        painter.setPen(QPen(kit::withOpacity(color_, r.opacity), r.strokeWidth));
        painter.drawEllipse(centre, r.radius, r.radius);
    }
    painter.restore();
}

}  // namespace vorn
