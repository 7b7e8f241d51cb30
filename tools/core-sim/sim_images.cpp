/*
 * Draws the simulator's pictures in code and keeps them as PNG bytes, so no image files are
 * needed. The first call of ImageLibrary::shared() builds the library, whose constructor passes a
 * paint function for each picture to png(). Those functions build their scenes from small shape
 * helpers, working from back to front because later shapes cover earlier ones. Most helpers leave
 * their own pen and brush set on the painter, so each one sets what it needs before drawing. Sizes
 * are mostly fractions of the given rectangle, though some corners, pens and lights are fixed in
 * pixels.
 */
#include "sim_images.h"

#include "sim_event.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace vorn::sim {

namespace {

using Paint = std::function<void(QPainter&, const QRectF&)>;

// Paints into an off-screen image and returns it encoded as PNG. Some paint functions place shapes
// by width and height alone, which works because the rectangle they get starts at 0,0.
QByteArray png(int width, int height, const Paint& paint, bool transparent = false)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn.
    image.fill(transparent ? Qt::transparent : Qt::black);
    {
        // The inner block ends the painter before the image is saved; saving while it is still
        // active could miss drawing.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, QRectF(0, 0, width, height));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void verticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

// Draws one upright arm with two pairs of side branches and turns the painter by 60 degrees after
// each, six times. With radius 100 the branches leave the arm at 45 and 70 and run 28 sideways and
// 28 outwards. The save and restore keep the shift and rotation from reaching the caller's later
// shapes.
void snowflake(QPainter& p, QPointF c, double radius, const QColor& color, double width)
{
    p.save();
    p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap));
    p.translate(c);
    for (int arm = 0; arm < 6; ++arm) {
        p.drawLine(QPointF(0, 0), QPointF(0, -radius));
        for (double at : {0.45, 0.7}) {
            const double branch = radius * 0.28;
            p.drawLine(QPointF(0, -radius * at), QPointF(-branch, -radius * at - branch));
            p.drawLine(QPointF(0, -radius * at), QPointF(branch, -radius * at - branch));
        }
        p.rotate(60);
    }
    p.restore();
}

void stars(QPainter& p, const QRectF& r, int count, unsigned seed)
{
    // A fixed seed gives the same sky on each run. The raw generator output is reduced by hand
    // because the standard fixes the sequence of mt19937 but not the results of its distributions.
    std::mt19937 rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const double x = r.left() + static_cast<double>(rng() % 10000) / 10000.0 * r.width();
        const double y = r.top() + static_cast<double>(rng() % 10000) / 10000.0 * r.height();
        const double size = 0.8 + static_cast<double>(rng() % 100) / 40.0;
        // Opacity runs from 120 to 254, so no star is fainter than about half.
        p.setBrush(QColor(255, 255, 240, 120 + static_cast<int>(rng() % 135)));
        p.drawEllipse(QPointF(x, y), size, size);
    }
}

// The tree stands on baseY, centred on x. For height 100 the three tiers start 10, 35 and 60 above
// the foot and each rises 40, so they overlap and the tip ends at exactly 100. The trunk is 12
// tall, which tucks its top under the lowest tier.
void pine(QPainter& p, double x, double baseY, double height, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(QRectF(x - height * 0.05, baseY - height * 0.12, height * 0.1, height * 0.12));
    p.setBrush(color);
    for (int tier = 0; tier < 3; ++tier) {
        const double bottom = baseY - height * (0.1 + tier * 0.25);
        const double half = height * (0.32 - tier * 0.08);
        QPainterPath path;
        path.moveTo(x - half, bottom);
        path.lineTo(x + half, bottom);
        path.lineTo(x, bottom - height * 0.4);
        path.closeSubpath();
        p.drawPath(path);
    }
    // Snow on the branches.
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(x, baseY - height * 0.88), height * 0.05, height * 0.03);
}

// Each hill is the top of a large ellipse that runs on below the rectangle and is cut off by the
// image edge. This suits a rectangle that ends at the bottom of the picture; higher up, the lower
// halves would show.
void hills(QPainter& p, const QRectF& r, const QColor& near, const QColor& far)
{
    p.setPen(Qt::NoPen);
    p.setBrush(far);
    p.drawEllipse(QRectF(r.left() - r.width() * 0.2, r.bottom() - r.height() * 0.32,
                         r.width() * 0.9, r.height() * 0.6));
    p.drawEllipse(QRectF(r.left() + r.width() * 0.45, r.bottom() - r.height() * 0.36,
                         r.width() * 0.9, r.height() * 0.7));
    p.setBrush(near);
    p.drawEllipse(QRectF(r.left() - r.width() * 0.1, r.bottom() - r.height() * 0.2, r.width() * 1.2,
                         r.height() * 0.5));
}

// The lid sticks out 6 pixels on each side and the bow sits above the box, so both reach outside
// the given rectangle. For a box 100 wide the ribbon is 14 wide and the bow adds about 22 on top.
void gift(QPainter& p, const QRectF& box, const QColor& paper, const QColor& ribbon)
{
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRoundedRect(box, 6, 6);
    p.setBrush(paper.darker(115));
    p.drawRoundedRect(QRectF(box.left() - 6, box.top(), box.width() + 12, box.height() * 0.22), 5,
                      5);
    p.setBrush(ribbon);
    const double band = box.width() * 0.14;
    p.drawRect(QRectF(box.center().x() - band / 2, box.top(), band, box.height()));
    p.drawEllipse(
        QRectF(box.center().x() - band * 2.2, box.top() - band * 1.6, band * 2.2, band * 1.6));
    p.drawEllipse(QRectF(box.center().x(), box.top() - band * 1.6, band * 2.2, band * 1.6));
}

void paintLogo(QPainter& p, const QRectF& r)
{
    const QPointF c = r.center();
    // The outline is centred on the circle's edge, so the logo reaches 0.46 + 0.02 = 0.48 of the
    // width from the centre and just fits a square image.
    const double radius = r.width() * 0.46;
    QRadialGradient fill(c, radius);
    fill.setColorAt(0, QColor(214, 40, 57));
    fill.setColorAt(1, QColor(150, 20, 35));
    p.setPen(QPen(QColor(26, 127, 76), r.width() * 0.04));
    p.setBrush(fill);
    p.drawEllipse(c, radius, radius);
    snowflake(p, c, radius * 0.62, Qt::white, r.width() * 0.03);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 215, 90));
    p.drawEllipse(c, radius * 0.1, radius * 0.1);
}

void paintBackground(QPainter& p, const QRectF& r)
{
    verticalGradient(p, r, QColor(12, 20, 54), QColor(70, 40, 110));
    stars(p, QRectF(r.left(), r.top(), r.width(), r.height() * 0.6), 260, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 245, 220));
    p.drawEllipse(QPointF(r.width() * 0.82, r.height() * 0.18), r.height() * 0.07,
                  r.height() * 0.07);
    hills(p, r, QColor(238, 242, 250), QColor(196, 206, 230));
    for (int i = 0; i < 7; ++i) {
        // The different remainders vary foot and height separately: the foot alternates between
        // 0.86 and 0.90, the height cycles through 0.22, 0.27 and 0.32, and the pattern repeats
        // after six trees.
        pine(p, r.width() * (0.08 + i * 0.14), r.height() * (0.86 + (i % 2) * 0.04),
             r.height() * (0.22 + (i % 3) * 0.05), QColor(22, 92, 62));
    }
}

void starryNight(QPainter& p, const QRectF& r)
{
    verticalGradient(p, r, QColor(5, 10, 35), QColor(25, 45, 95));
    stars(p, r, 400, 11);
    for (int i = 0; i < 5; ++i) {
        snowflake(p, QPointF(r.width() * (0.15 + i * 0.18), r.height() * (0.3 + (i % 2) * 0.3)),
                  r.height() * 0.06, QColor(200, 220, 255, 160), 3);
    }
}

void snowyPines(QPainter& p, const QRectF& r)
{
    verticalGradient(p, r, QColor(150, 190, 230), QColor(235, 240, 250));
    hills(p, r, QColor(255, 255, 255), QColor(220, 230, 245));
    for (int i = 0; i < 9; ++i) {
        // The first tree keeps the plain green, since darker(100) changes nothing; the ninth uses
        // 140.
        pine(p, r.width() * (0.06 + i * 0.11), r.height() * (0.82 + (i % 3) * 0.05),
             r.height() * (0.3 + (i % 2) * 0.12), QColor(30, 110, 70).darker(100 + i * 5));
    }
    // The falling snow comes last so that it lies in front of the trees.
    std::mt19937 rng(5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    for (int i = 0; i < 180; ++i) {
        p.drawEllipse(QPointF(static_cast<double>(rng() % 1000) / 1000.0 * r.width(),
                              static_cast<double>(rng() % 1000) / 1000.0 * r.height()),
                      2.5, 2.5);
    }
}

void giftBoxes(QPainter& p, const QRectF& r)
{
    verticalGradient(p, r, QColor(120, 20, 30), QColor(60, 10, 20));
    const double w = r.width();
    const double h = r.height();
    // All three boxes end at 0.86 of the height (here 0.5 + 0.36), where the floor below begins.
    // Moving one means keeping that sum.
    gift(p, QRectF(w * 0.12, h * 0.5, w * 0.22, h * 0.36), QColor(40, 140, 90),
         QColor(250, 215, 90));
    gift(p, QRectF(w * 0.4, h * 0.38, w * 0.24, h * 0.48), QColor(240, 240, 245),
         QColor(210, 40, 60));
    gift(p, QRectF(w * 0.7, h * 0.56, w * 0.18, h * 0.3), QColor(60, 110, 200),
         QColor(240, 240, 245));
    p.fillRect(QRectF(0, h * 0.86, w, h * 0.14), QColor(250, 250, 255));
}

void winterLights(QPainter& p, const QRectF& r)
{
    verticalGradient(p, r, QColor(15, 15, 30), QColor(35, 30, 60));
    static const QColor bulbs[] = {QColor(255, 80, 80), QColor(90, 220, 120), QColor(255, 210, 80),
                                   QColor(90, 160, 255), QColor(230, 120, 255)};
    for (int row = 0; row < 3; ++row) {
        const double y0 = r.height() * (0.22 + row * 0.28);
        QPainterPath wire;
        wire.moveTo(0, y0);
        for (int k = 1; k <= 4; ++k) {
            // A quadratic curve sags half as far as its control point, so each of the four spans
            // hangs 0.05 of the height below y0, 32 pixels in a picture 640 high.
            wire.quadTo(r.width() * (k - 0.5) / 4, y0 + r.height() * 0.1, r.width() * k / 4, y0);
        }
        p.setPen(QPen(QColor(40, 70, 50), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wire);
        for (int i = 0; i < 16; ++i) {
            // The half step keeps the first and last bulbs off the picture's edges.
            const QPointF at = wire.pointAtPercent((i + 0.5) / 16.0);
            const QColor color = bulbs[(i + row) % 5];
            QRadialGradient glow(at, 26);
            // The glow fades out at the same radius as the ellipse drawn with it, so no hard rim
            // shows.
            glow.setColorAt(0, QColor(color.red(), color.green(), color.blue(), 150));
            glow.setColorAt(1, Qt::transparent);
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawEllipse(at, 26, 26);
            p.setBrush(color);
            // Centred 8 below the wire with a half-height of 10, the bulb overlaps the wire by 2
            // pixels and looks attached.
            p.drawEllipse(at + QPointF(0, 8), 7, 10);
        }
    }
}

// A catalog picture: a tinted tile with a simple object on it.
Paint tile(const QColor& tint, std::function<void(QPainter&, const QRectF&)> object)
{
    // The tint and object are captured by copy because the returned function runs later, when the
    // arguments may be gone. The object gets the middle 64 percent of the tile, about 164 of 256
    // pixels.
    return [tint, object](QPainter& p, const QRectF& r) {
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(r, r.width() * 0.12, r.width() * 0.12);
        object(p, r.adjusted(r.width() * 0.18, r.height() * 0.18, -r.width() * 0.18,
                             -r.height() * 0.18));
    };
}

// Draws a framed landscape whose border is a tenth of each side. Other pictures reuse it at
// various sizes, so everything inside is placed relative to the inner rectangle.
void photo(QPainter& p, const QRectF& r, const QColor& frame)
{
    p.setPen(Qt::NoPen);
    p.setBrush(frame);
    p.drawRoundedRect(r, 8, 8);
    const QRectF inner =
        r.adjusted(r.width() * 0.1, r.height() * 0.1, -r.width() * 0.1, -r.height() * 0.1);
    verticalGradient(p, inner, QColor(140, 190, 240), QColor(230, 240, 250));
    p.setBrush(QColor(255, 210, 90));
    p.drawEllipse(
        QPointF(inner.right() - inner.width() * 0.25, inner.top() + inner.height() * 0.28),
        inner.width() * 0.1, inner.width() * 0.1);
    QPainterPath hill;
    hill.moveTo(inner.bottomLeft());
    hill.lineTo(inner.left() + inner.width() * 0.35, inner.top() + inner.height() * 0.45);
    hill.lineTo(inner.left() + inner.width() * 0.6, inner.bottom() - inner.height() * 0.2);
    hill.lineTo(inner.left() + inner.width() * 0.75, inner.top() + inner.height() * 0.6);
    hill.lineTo(inner.bottomRight());
    hill.closeSubpath();
    p.setBrush(QColor(40, 120, 80));
    p.drawPath(hill);
}

void ornament(QPainter& p, const QRectF& r)
{
    const QPointF c(r.center().x(), r.center().y() + r.height() * 0.08);
    const double radius = r.width() * 0.38;
    // The gradient's centre is moved up and left of the ball's centre, which puts the highlight
    // there and makes the ball look round.
    QRadialGradient g(c - QPointF(radius * 0.3, radius * 0.3), radius * 1.3);
    g.setColorAt(0, QColor(255, 120, 130));
    g.setColorAt(1, QColor(170, 20, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(220, 180, 70));
    // The cap ends 0.95 of the radius above the centre, slightly inside the ball, so no gap shows
    // between them.
    p.drawRect(QRectF(c.x() - radius * 0.25, c.y() - radius * 1.25, radius * 0.5, radius * 0.3));
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(QPointF(c.x() - radius * 0.9, c.y()), QPointF(c.x() + radius * 0.9, c.y()));
}

void mug(QPainter& p, const QRectF& r)
{
    const QRectF body(r.left(), r.top() + r.height() * 0.1, r.width() * 0.72, r.height() * 0.85);
    p.setPen(QPen(QColor(245, 245, 250), r.width() * 0.08));
    p.setBrush(Qt::NoBrush);
    // The handle is a whole ring drawn first; the body then covers its left part.
    p.drawEllipse(QRectF(body.right() - r.width() * 0.12, body.top() + body.height() * 0.2,
                         r.width() * 0.38, body.height() * 0.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 250));
    p.drawRoundedRect(body, 10, 10);
    photo(p,
          body.adjusted(body.width() * 0.15, body.height() * 0.2, -body.width() * 0.15,
                        -body.height() * 0.3),
          QColor(200, 40, 60));
}

void cards(QPainter& p, const QRectF& r)
{
    // Counts down so that the card turned by 12 degrees is drawn first and the one turned by -12
    // ends on top.
    for (int i = 2; i >= 0; --i) {
        p.save();
        p.translate(r.center());
        p.rotate(-12 + i * 12);
        const QRectF card(-r.width() * 0.3, -r.height() * 0.4, r.width() * 0.6, r.height() * 0.8);
        p.setPen(QPen(QColor(200, 200, 210), 2));
        p.setBrush(QColor(252, 250, 245));
        p.drawRoundedRect(card, 6, 6);
        snowflake(p, card.center(), card.width() * 0.3, QColor(60, 110, 200), 4);
        p.restore();
    }
}

void snowGlobe(QPainter& p, const QRectF& r)
{
    const QPointF c(r.center().x(), r.top() + r.height() * 0.42);
    const double radius = r.width() * 0.4;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 70, 40));
    p.drawRoundedRect(
        QRectF(c.x() - radius * 0.9, c.y() + radius * 0.75, radius * 1.8, radius * 0.45), 8, 8);
    QRadialGradient glass(c, radius);
    glass.setColorAt(0, QColor(220, 235, 255, 230));
    glass.setColorAt(1, QColor(150, 190, 240, 230));
    // The glass is nearly opaque and covers the top of the base, so the tree and snowflakes must
    // be drawn after it to be seen.
    p.setBrush(glass);
    p.drawEllipse(c, radius, radius);
    pine(p, c.x(), c.y() + radius * 0.7, radius * 1.1, QColor(30, 110, 70));
    snowflake(p, c + QPointF(-radius * 0.5, -radius * 0.4), radius * 0.15, Qt::white, 2);
    snowflake(p, c + QPointF(radius * 0.45, -radius * 0.2), radius * 0.12, Qt::white, 2);
}

}  // namespace

const ImageLibrary& ImageLibrary::shared()
{
    // Built once, on the first call, which therefore bears the cost of drawing all the pictures.
    // The language makes this initialisation happen once even with several threads calling, and
    // the reference stays valid until the program exits.
    static const ImageLibrary library;
    return library;
}

// One local time stamp, taken before drawing starts, is kept for the library as a whole.
ImageLibrary::ImageLibrary() : modified_(localStamp(QDateTime::currentDateTime()))
{
    logo_ = png(512, 512, paintLogo, true);
    background_ = png(1280, 800, paintBackground);
    idle_[QStringLiteral("gift-boxes.png")] = png(1024, 640, giftBoxes);
    idle_[QStringLiteral("snowy-pines.png")] = png(1024, 640, snowyPines);
    idle_[QStringLiteral("starry-night.png")] = png(1024, 640, starryNight);
    // The space is part of the key; the other idle names use hyphens.
    idle_[QStringLiteral("winter lights.png")] = png(1024, 640, winterLights);

    const auto put = [this](const char* name, const Paint& paint) {
        // Transparent, so that nothing shows outside a tile's rounded corners.
        catalog_[QString::fromLatin1(name)] = png(256, 256, paint, true);
    };
    put("classic.png", tile(QColor(220, 236, 250), [](QPainter& p, const QRectF& r) {
            photo(p, r, QColor(250, 250, 252));
        }));
    put("deluxe.png", tile(QColor(232, 245, 233), [](QPainter& p, const QRectF& r) {
            // Each photo takes 80 percent of the space, from opposite corners, so the second
            // overlaps the first.
            photo(p, r.adjusted(0, 0, -r.width() * 0.2, -r.height() * 0.2), QColor(200, 40, 60));
            photo(p, r.adjusted(r.width() * 0.2, r.height() * 0.2, 0, 0), QColor(250, 250, 252));
        }));
    put("gold-sleigh.png", tile(QColor(252, 243, 214), [](QPainter& p, const QRectF& r) {
            photo(p, r, QColor(212, 170, 60));
        }));
    put("ornament.png", tile(QColor(250, 228, 230), ornament));
    put("extra-print.png", tile(QColor(236, 236, 244), [](QPainter& p, const QRectF& r) {
            photo(p, r.adjusted(r.width() * 0.1, 0, -r.width() * 0.1, 0), QColor(250, 250, 252));
        }));
    put("photo-mug.png", tile(QColor(226, 232, 246), mug));
    put("framed-print.png", tile(QColor(240, 232, 222), [](QPainter& p, const QRectF& r) {
            photo(p, r, QColor(110, 70, 40));
        }));
    put("holiday-cards.png", tile(QColor(228, 240, 250), cards));
    put("snow-globe.png", tile(QColor(232, 240, 252), snowGlobe));
}

}  // namespace vorn::sim
