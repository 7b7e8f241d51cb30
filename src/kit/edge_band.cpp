/*
 * Renders a soft band along a rounded rectangle's outline into a premultiplied image. Each visited
 * pixel's signed distance goes through the caller's profile, and the clamped result scales the
 * colour's alpha.
 */
#include "kit/edge_band.h"

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Signed distance from `p` to a rounded rectangle centred on the origin with half
// extents `half` and corner radius `radius`.
double roundedBoxDistance(double px, double py, double halfW, double halfH, double radius)
{
    const double qx = std::abs(px) - halfW + radius;
    const double qy = std::abs(py) - halfH + radius;
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // Inside the inner box the hypot is 0 and the larger negative offset counts: the centre of a
    // 100 by 60 box with radius 10 gives max(-40, -20) - 10 = -30.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

double normalBelow(double x, double sigma)
{
    return 0.5 * std::erfc(-x / (sigma * std::sqrt(2.0)));
}

QImage edgeBandImage(QSize size, const QRectF& shape, double radius, const QColor& color,
                     const BandProfile& profile, double reach)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // An empty size makes a null image, which has no lines to write.
    if (size.isEmpty()) {
        return image;
    }
    const double cx = shape.center().x();
    const double cy = shape.center().y();
    const double halfW = shape.width() / 2;
    const double halfH = shape.height() / 2;
    const double r = std::clamp(radius, 0.0, std::min(halfW, halfH));
    // Only a strip along each edge can be within reach of the outline.
    const int strip = static_cast<int>(std::ceil(reach + std::max(shape.left(), 0.0))) + 1;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const bool nearTopOrBottom = y < strip || y >= size.height() - strip;
        for (int x = 0; x < size.width(); ++x) {
            // Jumps over the clear middle: with width 200 and strip 20, x goes from 20 to 180. At
            // width 30 the max keeps x at 20; going back to 10 would loop forever.
            if (!nearTopOrBottom && x == strip) {
                x = std::max(x, size.width() - strip);
            }
            // Adding 0.5 measures from the pixel's centre.
            const double d = roundedBoxDistance(x + 0.5 - cx, y + 0.5 - cy, halfW, halfH, r);
            if (d < -reach) {
                continue;
            }
            const double alpha = std::clamp(profile(d), 0.0, 1.0) * color.alphaF();
            if (alpha > 0.002) {
                line[x] = qPremultiply(
                    qRgba(color.red(), color.green(), color.blue(), qRound(alpha * 255)));
            }
        }
    }
    return image;
}

}  // namespace vorn
