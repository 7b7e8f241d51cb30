// Text stays readable over the simulator's theme pictures: each theme's palettes,
// as the station draws them over its background picture, give text at least
// 4.5:1 and large text (headings, the station's title in the accent colour) at
// least 3:1, wherever on the picture the text falls. The themes are what a
// designer would ship, so the simulator rehearses a venue's screens truthfully.

#include "sim_images.h"
#include "sim_seed.h"

#include "models/server_theme.h"
#include "screens/station/station_backdrop.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vorn::test {
namespace {

double channel(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The backdrop as the station draws it at 1280×800, averaged over blocks about
// one line of text high: a text is read against what lies around its letters,
// not against a single star.
QList<QColor> backdropBlocks(const QImage& picture, const QColor& bg)
{
    const QRect area(0, 0, 1280, 800);
    QImage drawn(area.size(), QImage::Format_RGB32);
    {
        QPainter p(&drawn);
        const QPixmap cover = QPixmap::fromImage(
            picture.scaled(area.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        paintBackdrop(p, area, cover.copy(area), bg);
    }
    constexpr int block = 16;
    QList<QColor> blocks;
    for (int y = 0; y + block <= drawn.height(); y += block) {
        for (int x = 0; x + block <= drawn.width(); x += block) {
            double r = 0, g = 0, b = 0;
            for (int dy = 0; dy < block; ++dy) {
                const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y + dy));
                for (int dx = 0; dx < block; ++dx) {
                    r += qRed(line[x + dx]);
                    g += qGreen(line[x + dx]);
                    b += qBlue(line[x + dx]);
                }
            }
            constexpr double n = block * block;
            blocks.append(QColor(qRound(r / n), qRound(g / n), qRound(b / n)));
        }
    }
    return blocks;
}

double worstContrast(const QColor& text, const QList<QColor>& blocks)
{
    double worst = 21;
    for (const QColor& b : blocks) {
        worst = std::min(worst, contrast(text, b));
    }
    return worst;
}

TEST(SimThemeContrast, TextKeepsItsContrastOverEveryThemePicture)
{
    const QImage picture = QImage::fromData(sim::ImageLibrary::shared().background());
    ASSERT_FALSE(picture.isNull());
    const QList<ServerTheme> themes = ServerTheme::listFromJson(sim::defaultDocuments().themes);
    ASSERT_FALSE(themes.isEmpty());
    for (const ServerTheme& theme : themes) {
        for (const bool platformDark : {false, true}) {
            const ThemePalette palette = theme.resolve(platformDark);
            SCOPED_TRACE(theme.id.toStdString() + (platformDark ? " on a dark" : " on a light") +
                         " platform");
            const QList<QColor> blocks = theme.hasBackground ? backdropBlocks(picture, palette.bg)
                                                             : QList<QColor>{palette.bg};
            EXPECT_GE(worstContrast(palette.text, blocks), 4.5);
            EXPECT_GE(worstContrast(palette.heading, blocks), 3.0);
            EXPECT_GE(worstContrast(palette.accent, blocks), 3.0);
        }
    }
}

// Whatever picture a Core sends, the scrim keeps the built-in palettes' text
// readable: even a picture of pure black under the light palette, or of pure
// white under the dark one.
TEST(SimThemeContrast, TheScrimHoldsTheBuiltInPalettesOverAnyPicture)
{
    for (const bool dark : {false, true}) {
        const ThemePalette palette = ThemePalette::builtIn(dark);
        QImage extreme(64, 64, QImage::Format_RGB32);
        extreme.fill(dark ? Qt::white : Qt::black);
        const QList<QColor> blocks = backdropBlocks(extreme, palette.bg);
        SCOPED_TRACE(dark ? "dark" : "light");
        EXPECT_GE(worstContrast(palette.text, blocks), 4.5);
        EXPECT_GE(worstContrast(palette.heading, blocks), 3.0);
    }
}

}  // namespace
}  // namespace vorn::test
