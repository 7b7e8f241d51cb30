#pragma once

#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace vorn {

// Paints `region` piece by piece: each of its rectangles, in bands of at most
// `paintBandRows` rows, with the painter clipped to the piece.
//
// Qt 6.4's raster engine cuts anything drawn through a clip of several rectangles,
// and any translucent or transformed fill more than about a hundred rows high,
// into slices for the global thread pool, and waits for them: every such call
// wakes several threads, which costs many times the pixels of an animation's
// frame. Clipped to a band of one rectangle, the same drawing stays on the painting
// thread. So looping decorations and transitions are drawn from pictures made
// once, piece by piece of what changed.
//
//   paintByRects(p, event->region(), [&](const QRect&) { p.drawPixmap(0, 0, cached_); });
inline constexpr int paintBandRows = 64;

template <class Paint>
void paintByRects(QPainter& painter, const QRegion& region, Paint&& paint)
{
    for (const QRect& r : region) {
        for (int top = r.top(); top <= r.bottom(); top += paintBandRows) {
            const QRect band(r.left(), top, r.width(),
                             std::min(paintBandRows, r.bottom() + 1 - top));
            painter.save();
            painter.setClipRect(band, Qt::IntersectClip);
            paint(band);
            painter.restore();
        }
    }
}

}  // namespace vorn
