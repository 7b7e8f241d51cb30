/*
 * Paints a round press or hover shade, the focus ring and then the glyph, in that order, so the
 * glyph stays on top. The setters store a value and schedule a repaint; the widget's size stays
 * fixed whatever the glyph size.
 */
#include "kit/icon_button.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

IconButton::IconButton(char16_t icon, const QString& accessibleName, QWidget* parent)
    : Tappable(parent), icon_(icon)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setFixedSize(sizeHint());
}

void IconButton::setIcon(char16_t icon)
{
    icon_ = icon;
    update();
}

// Passing nullopt goes back to the palette's accent, looked up at each paint.
void IconButton::setTint(std::optional<QColor> tint)
{
    tint_ = tint;
    update();
}

void IconButton::setIconSize(int pixels)
{
    iconSize_ = pixels;
    update();
}

QSize IconButton::sizeHint() const
{
    return {kit::minTouch, kit::minTouch};
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        // Applies to everything painted after it, glyph included.
        p.setOpacity(0.4);
    }
    // The inset leaves a 36-pixel circle in the 44-pixel widget.
    const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
    // Pressed wins over hovered, so the two shades never add up.
    if (isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::pressedOverlay());
        p.drawEllipse(circle);
    } else if (isHovered()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kit::hoverOverlay());
        p.drawEllipse(circle);
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, circle, circle.height() / 2);
    }
    p.setPen(tint_.value_or(AppPalette::current().accent));
    p.setFont(fonts::icon(iconSize_));
    p.drawText(rect(), Qt::AlignCenter, QString(QChar(icon_)));
}

}  // namespace vorn
