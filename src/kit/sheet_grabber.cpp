/*
 * Paints a rounded bar in the middle of a strip of fixed height that spreads over the width its
 * layout offers.
 */
#include "kit/sheet_grabber.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

SheetGrabber::SheetGrabber(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
    kit::followPalette(this);
}

QSize SheetGrabber::sizeHint() const
{
    return {handleWidth, totalHeight};
}

void SheetGrabber::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(AppPalette::current().textSecondary, 0.4));
    // Centred from the live width: a widget 100 wide puts the left edge at (100 - 36) / 2 = 32.
    const QRectF handle((width() - handleWidth) / 2.0, space, handleWidth, handleHeight);
    p.drawRoundedRect(handle, handleHeight / 2, handleHeight / 2);
}

}  // namespace vorn
