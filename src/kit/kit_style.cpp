/*
 * Holds the colour, measuring and painting helpers that the kit's widgets share. Accent and
 * overlay colours are read from the current palette on each call, so widgets should fetch them
 * while painting instead of storing them.
 */
#include "kit/kit_style.h"

#include "theme/app_theme.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

namespace vorn::kit {

QColor withOpacity(QColor color, double opacity)
{
    // Scales the alpha already there: 0.5 at opacity 0.8 becomes 0.4.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

int textWidth(const QFont& font, const QString& text)
{
    // A width of 41.2 gives 43: rounded up, plus one spare pixel.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

int heightFor(const QWidget* widget, int width)
{
    // A negative height-for-width means no answer, so the size hint decides.
    const int forWidth = widget->hasHeightForWidth() ? widget->heightForWidth(width) : -1;
    return forWidth >= 0 ? forWidth : widget->sizeHint().height();
}

void followPalette(QWidget* widget)
{
    // With the widget as context, the connection ends when it is destroyed and the lambda can't
    // run on a dead pointer.
    QObject::connect(&AppPalette::instance(), &AppPalette::changed, widget,
                     [widget] { widget->update(); });
}

void paintFocusRing(QPainter& painter, const QRectF& rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(AppPalette::current().accent, 0.8), 2));
    // Half of the 2-pixel pen falls outside its path, so the inset of 1 keeps the ring within the
    // rect.
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

QPainterPath roundedPath(const QRectF& r, double radius, int corners)
{
    // The corner diameter is capped by the shorter side: radius 8 on a 40 by 10 rect gives d = 10,
    // not 16.
    const double d = 2 * std::min({radius, r.width() / 2, r.height() / 2});
    QPainterPath path;
    if (corners & topLeft) {
        path.moveTo(r.left(), r.top() + d / 2);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.moveTo(r.topLeft());
    }
    // The path runs clockwise from the top left; arcTo first draws a straight line to the arc's
    // start, which makes the edge.
    if (corners & topRight) {
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
    } else {
        path.lineTo(r.topRight());
    }
    if (corners & bottomRight) {
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.bottomRight());
    }
    if (corners & bottomLeft) {
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(r.bottomLeft());
    }
    path.closeSubpath();
    return path;
}

QColor pressedOverlay()
{
    return AppPalette::dark() ? QColor(255, 255, 255, 0x24) : QColor(0, 0, 0, 0x1A);
}

QColor hoverOverlay()
{
    return AppPalette::dark() ? QColor(255, 255, 255, 0x12) : QColor(0, 0, 0, 0x0A);
}

}  // namespace vorn::kit
