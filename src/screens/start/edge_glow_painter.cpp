#include "screens/start/edge_glow_painter.h"

#include "kit/edge_band.h"

#include <QPainter>

#include <algorithm>

namespace vorn {

double EdgeGlowPainter::opacity() const
{
    return 0.22 + 0.38 * std::clamp(intensity_, 0.0, 1.0);
}

void EdgeGlowPainter::paint(QPainter& painter, QSize box) const
{
    // The blurred outline is the same picture at every intensity; only its opacity
    // pulses, so it is drawn once per size and colour.
    static QSize cachedSize;
    static QRgb cachedColor = 0;
    static QImage cached;
    if (cached.isNull() || cachedSize != box || cachedColor != color_.rgba()) {
        const QRectF outline = QRectF(QPointF(0, 0), QSizeF(box)).adjusted(inset, inset, -inset, -inset);
        // A stroke of `strokeWidth` centred on the outline, blurred: the share of
        // the band that a normal spread around each point still covers.
        const auto profile = [](double d) {
            const double half = strokeWidth / 2;
            return normalBelow(d + half, blurSigma) - normalBelow(d - half, blurSigma);
        };
        cached = edgeBandImage(box, outline, cornerRadius, color_, profile,
                               strokeWidth / 2 + 3 * blurSigma);
        cachedSize = box;
        cachedColor = color_.rgba();
    }
    painter.save();
    painter.setOpacity(painter.opacity() * opacity());
    painter.drawImage(0, 0, cached);
    painter.restore();
}

}  // namespace vorn
