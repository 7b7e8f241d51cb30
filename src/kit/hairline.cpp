/*
 * Fixes its thickness at one pixel, expands along its orientation and fills itself with the
 * separator colour, read at each paint so palette changes show.
 */
#include "kit/hairline.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

Hairline::Hairline(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
{
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
    // Clicks on the line reach the widget beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    kit::followPalette(this);
}

void Hairline::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().separator);
}

}  // namespace vorn
