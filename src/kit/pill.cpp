/*
 * Draws a short text on a capsule sized to fit it. Setters that change the text or font size also
 * call updateGeometry(), since the fixed size policy makes sizeHint() the actual size in a layout;
 * colour and solidity only repaint.
 */
#include "kit/pill.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

Pill::Pill(const QString& text, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(text);
    kit::followPalette(this);
}

void Pill::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void Pill::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

void Pill::setSolid(bool solid)
{
    solid_ = solid;
    update();
}

void Pill::setFontSize(double pixels)
{
    fontSize_ = pixels;
    updateGeometry();
    update();
}

QFont Pill::font() const
{
    return fonts::sized(fontSize_, QFont::DemiBold);
}

QSize Pill::sizeHint() const
{
    const QFontMetrics fm(font());
    const int height = fm.height() + 6;
    // Never narrower than high, so a single digit sits in a circle: height 21 and text width 4
    // give max(21, 20) = 21.
    return {std::max(height, kit::textWidth(font(), text_) + 16), height};
}

void Pill::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Looked up at each paint, so a pill without its own colour takes the current accent.
    const QColor color = color_.value_or(AppPalette::current().accent);
    const QRectF box = rect();
    p.setPen(Qt::NoPen);
    p.setBrush(solid_ ? color : kit::withOpacity(color, 0.15));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setPen(solid_ ? QColor(Qt::white) : color);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text_);
}

}  // namespace vorn
