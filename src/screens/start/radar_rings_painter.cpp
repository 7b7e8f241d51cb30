#include "screens/start/radar_rings_painter.h"

#include <QImage>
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
    // Each ring is drawn in the full colour onto a clear picture, which is then laid
    // over at the ring's opacity: a translucent stroke drawn straight onto the
    // screen is cut into slices for worker threads on every frame (see
    // paint_by_rects.h), an opaque one and a picture at an opacity are not.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (box * ratio).toSize();
    QImage ringImage(pixels, QImage::Format_ARGB32_Premultiplied);
    ringImage.setDevicePixelRatio(ratio);
    const QPointF centre(box.width() / 2, box.height() / 2);
    QColor opaque = color_;
    opaque.setAlpha(255);
    painter.save();
    const qreal opacity = painter.opacity();
    for (int i = 0; i < ringCount; ++i) {
        const RadarRing r = ring(i, box);
        if (r.opacity <= 0) {
            continue;
        }
        ringImage.fill(Qt::transparent);
        QPainter ringPainter(&ringImage);
        ringPainter.setRenderHint(QPainter::Antialiasing);
        ringPainter.setBrush(Qt::NoBrush);
        ringPainter.setPen(QPen(opaque, r.strokeWidth));
        ringPainter.drawEllipse(centre, r.radius, r.radius);
        ringPainter.end();
        painter.setOpacity(opacity * r.opacity * color_.alphaF());
        painter.drawImage(QPointF(0, 0), ringImage);
    }
    painter.restore();
}

}  // namespace vorn
