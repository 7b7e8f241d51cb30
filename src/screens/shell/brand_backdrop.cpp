/*
 * Paints the dark gradient and supplies the display image, loaded once and scaled on request.
 */
#include "screens/shell/brand_backdrop.h"

#include "theme/assets.h"

#include <QLinearGradient>
#include <QPainter>

namespace vorn {

void paintBrandBackdrop(QPainter& painter, const QRect& rect)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, QColor(0x0A, 0x10, 0x1E));
    gradient.setColorAt(1, QColor(0x12, 0x20, 0x3A));
    painter.fillRect(rect, gradient);
}

const QPixmap& displayImage()
{
    // Must come before the static below: the pixmap is loaded only on the first call, so one that
    // failed then would stay null.
    ensureAssets();
    static const QPixmap image(QStringLiteral(":/images/in_app_display.png"));
    return image;
}

QPixmap displayImageAtHeight(int height, qreal ratio)
{
    const QPixmap& image = displayImage();
    if (image.isNull()) {
        return image;
    }
    // For a height of 100 at ratio 2 the pixmap is 200 pixels high, and the ratio set on it makes
    // it draw 100 points high.
    QPixmap scaled = image.scaledToHeight(qRound(height * ratio), Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

}  // namespace vorn
