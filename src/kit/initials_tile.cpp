/*
 * Draws initials over a faint rounded square, both from the accent read at paint time, so one
 * palette repaint recolours them together. Side, radius and font size are fixed at construction;
 * only the initials change later.
 */
#include "kit/initials_tile.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

InitialsTile::InitialsTile(int side, double radius, double fontSize, QWidget* parent)
    : QWidget(parent), side_(side), radius_(radius), fontSize_(fontSize)
{
    setFixedSize(side, side);
    kit::followPalette(this);
}

void InitialsTile::setInitials(const QString& initials)
{
    if (initials == initials_) {
        return;
    }
    initials_ = initials;
    // The initials are painted, not held in a label, so the accessible name has to follow them
    // here.
    setAccessibleName(initials);
    update();
}

void InitialsTile::paintEvent(QPaintEvent*)
{
    const QColor accent = AppPalette::current().accent;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(accent, 0.1));
    p.drawRoundedRect(QRectF(rect()), radius_, radius_);
    p.setPen(accent);
    p.setFont(fonts::sized(fontSize_, QFont::Bold));
    p.drawText(rect(), Qt::AlignCenter, initials_);
}

}  // namespace vorn
