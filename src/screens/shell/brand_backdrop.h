#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

namespace vorn {

// The dark vertical gradient behind the splash and the mode select screen.
void paintBrandBackdrop(QPainter& painter, const QRect& rect);

// The app's display image (the artwork shown on the splash and mode select screens).
const QPixmap& displayImage();
// The display image `height` points high for a screen of `ratio` device pixels per
// point: sharp on a high-density screen, and never drawn larger than asked.
QPixmap displayImageAtHeight(int height, qreal ratio);

}  // namespace vorn
