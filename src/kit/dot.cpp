/*
 * Fills a fixed square widget with an antialiased circle in the current tint, repainting when the
 * tint or the app palette changes.
 */
#include "kit/dot.h"

#include "kit/kit_style.h"

#include <QPainter>

namespace vorn {

Dot::Dot(int diameter, Tint tint, QWidget* parent)
    : QWidget(parent), diameter_(diameter), tint_(tint)
{
    setFixedSize(diameter, diameter);
    kit::followPalette(this);
}

void Dot::setTint(Tint tint)
{
    // Setting the tint it already has schedules no repaint.
    if (tint != tint_) {
        tint_ = tint;
        update();
    }
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tintColor(tint_));
    p.drawEllipse(QRectF(rect()));
}

}  // namespace vorn
