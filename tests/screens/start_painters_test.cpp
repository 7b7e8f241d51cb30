// The start screen's painters: the radar's rings and the glow along the edges.

#include "screens/start/edge_glow_painter.h"
#include "screens/start/radar_rings_painter.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace vorn;

namespace {

TEST(RadarRingsPainter, AtPhaseZeroTheRingsAreAThirdApart)
{
    const RadarRingsPainter painter(0.0, QColor(0x38, 0xBD, 0xF8));
    const QSizeF box(128, 128);
    const RadarRing first = painter.ring(0, box);
    EXPECT_DOUBLE_EQ(first.radius, 32);
    EXPECT_DOUBLE_EQ(first.strokeWidth, 2);
    EXPECT_DOUBLE_EQ(first.opacity, 0.35);
    const RadarRing second = painter.ring(1, box);
    EXPECT_DOUBLE_EQ(second.radius, 32 + 32.0 / 3);
    EXPECT_DOUBLE_EQ(second.strokeWidth, 2 - 1.0 / 3);
    EXPECT_NEAR(second.opacity, 0.35 * 2 / 3, 1e-12);
    const RadarRing third = painter.ring(2, QSizeF(200, 128));  // the shorter side counts
    EXPECT_NEAR(third.radius, 32 + 2 * 32.0 / 3, 1e-12);
    EXPECT_NEAR(third.opacity, 0.35 / 3, 1e-12);
    // Later in the cycle the first ring has moved out and the last has wrapped round.
    const RadarRingsPainter later(0.5, QColor(Qt::red));
    EXPECT_NEAR(later.ring(0, box).radius, 48, 1e-12);
    EXPECT_NEAR(later.ring(2, box).radius, 32 + 32.0 / 6, 1e-9);
    EXPECT_NE(later, painter);
}

// The rings are laid over from pictures of their own: they must look exactly like
// translucent strokes drawn straight onto the screen.
TEST(RadarRingsPainter, LooksLikeTranslucentStrokes)
{
    const QColor colour(0x38, 0xBD, 0xF8, 200);
    const QSizeF box(128, 128);
    for (const double phase : {0.0, 0.3, 0.8}) {
        const RadarRingsPainter painter(phase, colour);
        QImage background(box.toSize(), QImage::Format_ARGB32_Premultiplied);
        background.fill(QColor(0x12, 0x20, 0x3A));
        QImage drawn = background;
        QImage expected = background;
        QPainter p(&drawn);
        p.setOpacity(0.9);
        painter.paint(p, box);
        p.end();
        QPainter direct(&expected);
        direct.setOpacity(0.9);
        direct.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < RadarRingsPainter::ringCount; ++i) {
            const RadarRing r = painter.ring(i, box);
            QColor c = colour;
            c.setAlphaF(c.alphaF() * r.opacity);
            direct.setPen(QPen(c, r.strokeWidth));
            direct.drawEllipse(QPointF(64, 64), r.radius, r.radius);
        }
        direct.end();
        int worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                worst = std::max({worst, std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        }
        EXPECT_LE(worst, 2) << "phase " << phase;
        EXPECT_NE(drawn, background) << "no ring drawn at phase " << phase;
    }
}

TEST(EdgeGlowPainter, OpacityFollowsTheIntensity)
{
    EXPECT_DOUBLE_EQ(EdgeGlowPainter(Qt::red, 0).opacity(), 0.22);
    EXPECT_DOUBLE_EQ(EdgeGlowPainter(Qt::red, 1).opacity(), 0.60);
    // Drawn along the edges and clear in the middle.
    QImage image(300, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    EdgeGlowPainter(QColor(255, 0, 0), 1).paint(p, image.size());
    p.end();
    EXPECT_GT(qRed(image.pixel(3, 100)), 40);
    EXPECT_EQ(qRed(image.pixel(150, 100)), 0);
}

}  // namespace
