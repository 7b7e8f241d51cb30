/*
 * Paints one antialiased path over the whole widget. The fill colour is looked up in the current
 * palette at each paint, so the panel stores only which colour to use.
 */
#include "kit/rounded_panel.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>

namespace vorn {

RoundedPanel::RoundedPanel(Fill fill, double radius, QWidget* parent)
    : QWidget(parent), fill_(fill), radius_(radius)
{
    kit::followPalette(this);
}

void RoundedPanel::setRoundedBottom(bool rounded)
{
    roundedBottom_ = rounded;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without roundedBottom_ only the top corners are passed.
    p.fillPath(
        kit::roundedPath(rect(), radius_, roundedBottom_ ? kit::allCorners : kit::topCorners),
        fill_ == Fill::background ? palette.bg : palette.panel);
}

}  // namespace vorn
