#include "kit/icon_tile.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

IconTile::IconTile(char16_t icon, QColor color, int size, QWidget* parent)
    : QWidget(parent), icon_(icon), color_(color)
{
    setFixedSize(size, size);
}

void IconTile::setIcon(char16_t icon, QColor color)
{
    icon_ = icon;
    color_ = color;
    update();
}

void IconTile::paint(QPainter& painter, const QRectF& box, char16_t icon, const QColor& color)
{
    // The measures scale with the tile: 29 has radius 6.5 and a 17 glyph.
    const double scale = box.width() / defaultSize;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(box, 6.5 * scale, 6.5 * scale);
    // Without a glyph the tile is a plain swatch of its colour.
    if (icon != 0) {
        painter.setPen(Qt::white);
        painter.setFont(fonts::icon(17 * scale));
        painter.drawText(box, Qt::AlignCenter, QString(QChar(icon)));
    }
    painter.restore();
}

void IconTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, QRectF(rect()), icon_, color_);
}

}  // namespace vorn
