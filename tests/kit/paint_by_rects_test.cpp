// Painting a region piece by piece: the pieces cover it exactly, none is taller
// than a band, and each is drawn clipped to itself.

#include "kit/paint_by_rects.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(PaintByRects, CoversTheRegionInBandsEachClippedToItself)
{
    QImage image(300, 400, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    // The band along the edges an animation repaints.
    QRegion region(image.rect());
    region -= QRegion(image.rect().adjusted(40, 40, -40, -40));
    QRegion covered;
    int pieces = 0;
    QPainter p(&image);
    paintByRects(p, region, [&](const QRect& piece) {
        EXPECT_LE(piece.height(), paintBandRows);
        EXPECT_TRUE((covered & piece).isEmpty()) << "pieces overlap";
        covered += piece;
        ++pieces;
        // Drawn over everything, but only the piece is painted.
        p.fillRect(image.rect(), Qt::white);
    });
    p.end();
    EXPECT_TRUE((covered ^ region).isEmpty());
    EXPECT_GE(pieces, 2 * 400 / paintBandRows);
    EXPECT_EQ(image.pixel(10, 200), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(150, 200), qRgb(0, 0, 0));
}

}  // namespace
