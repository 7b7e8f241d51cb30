/*
 * Shows one short line of text as a small, fixed-size chip. setText stores the text and asks for a
 * new layout and repaint; sizeHint and paintEvent both measure with chipFont(), so the two must
 * keep using the same font.
 */
#include "widgets/package_chip.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

namespace {
QFont chipFont()
{
    return fonts::sized(10, QFont::DemiBold);
}
}  // namespace

PackageChip::PackageChip(const QString& text, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::followPalette(this);
    setText(text);
}

void PackageChip::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize PackageChip::sizeHint() const
{
    if (text_.isEmpty()) {
        return {0, 0};
    }
    // A text 90 wide gives a chip 90 wide; one 200 wide gives 120 and is cut while painting.
    return {std::min(maxWidth, kit::textWidth(chipFont(), text_)),
            QFontMetrics(chipFont()).height()};
}

void PackageChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(chipFont());
    p.setPen(AppPalette::current().textSecondary);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(chipFont()).elidedText(text_, Qt::ElideRight, width()));
}

}  // namespace vorn
