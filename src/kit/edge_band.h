#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <functional>

namespace vorn {

// The alpha of a soft band at a signed distance from a shape's outline
// (negative inside the shape, positive outside), from 0 to 1.
using BandProfile = std::function<double(double distance)>;

// A picture of `size` filled with `color` whose alpha at each pixel follows `profile`
// of the pixel's distance to the rounded rectangle `shape`. Pixels more than `reach`
// inside the outline stay clear. Glows along a screen's edges are drawn from such a
// picture, made once per size and colour, at the opacity of the moment.
QImage edgeBandImage(QSize size, const QRectF& shape, double radius, const QColor& color,
                     const BandProfile& profile, double reach);

// The share of a normal distribution below `x` (mean 0, deviation `sigma`): how a
// blurred edge fades.
double normalBelow(double x, double sigma);

}  // namespace vorn
