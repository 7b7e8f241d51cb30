/*
 * Paints the kiosk's moving look and builds its two tappable widgets. One eased value from 0 to 1
 * drives the motion: kioskEase makes it from a clock phase, and the backdrop and the idle card's
 * glow turn it into position, opacity and blur. The glow's two images are kept between frames and
 * made anew only when the card's size or the accent colour changes. Card and tile paint just their
 * own shape; their labels let the mouse through, so that a press reaches the button behind.
 */
#include "stations/kiosk_pieces.h"

#include "kit/edge_band.h"
#include "kit/kit_style.h"
#include "kit/loop_clock.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Material Icons' pointing hand ("touch_app"), used by the kiosk alone.
constexpr char16_t touchApp = u'\ue913';

// A blur radius as the shadow's standard deviation.
double sigmaFor(double blur)
{
    // A blur of 60 gives 60 × 0.57735 + 0.5, about 35.1, and one of 100 about 58.2.
    return blur * 0.57735 + 0.5;
}

// The two ends of the glow's blur; paintGlow mixes an image of each instead of blurring anew for
// every frame.
constexpr double leastBlur = 60;
constexpr double mostBlur = 100;

// Where a box of `side` stands in `area` at the alignment (x, y), each from -1 to 1.
QPointF aligned(const QRectF& area, double side, double x, double y)
{
    // At -1 the box touches the left edge, at 0 it is centred, at 1 it touches the right. In an
    // area 1000 wide starting at 0, a box of 320 at x = -0.8 starts at 340 × 0.2 = 68; its centre,
    // which is returned, is at 228.
    const double left = area.left() + (area.width() - side) / 2 * (1 + x);
    const double top = area.top() + (area.height() - side) / 2 * (1 + y);
    return {left + side / 2, top + side / 2};
}

// A disc of `diameter` at `opacity` whose edge melts into a wide glow.
void paintSoftCircle(QPainter& painter, QPointF centre, double diameter, QColor color,
                     double opacity)
{
    // For a diameter of 320 the radius is 160, the glow adds 96 and the gradient ends at 256. The
    // stops below are distances divided by that outer radius, so the colour has fallen to 55% of
    // `opacity` at the nominal edge.
    const double radius = diameter / 2;
    const double glow = radius * 0.6;
    const double outer = radius + glow;
    QRadialGradient gradient(centre, outer);
    auto at = [&](double distance, double share) {
        gradient.setColorAt(distance / outer, kit::withOpacity(color, opacity * share));
    };
    at(0, 1);
    at(radius * 0.55, 1);
    at(radius, 0.55);
    at(radius + glow * 0.5, 0.15);
    at(outer, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
}

QImage glowImage(QSize card, double radius, const QColor& color, double blur)
{
    const double sigma = sigmaFor(blur);
    // The margin comes from the widest blur for either image: 3 × 58.235 rounded up is 175 pixels
    // on each side. Both images thus have one size and can be drawn at the same point.
    const int margin = static_cast<int>(std::ceil(3 * sigmaFor(mostBlur)));
    const QSize size = card + QSize(2 * margin, 2 * margin);
    const QRectF shape(margin, margin, card.width(), card.height());
    return edgeBandImage(
        size, shape, radius, color, [sigma](double d) { return normalBelow(-d, sigma); },
        3 * sigma);
}

}  // namespace

double kioskEase(double phase)
{
    // Built on the first call and kept for the later ones. The segment has to end at (1, 1) for
    // the curve to cover the whole way.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve.valueForProgress(triangle(phase));
}

void paintKioskBackdrop(QPainter& painter, const QRectF& box, const QColor& background,
                        const QColor& accent, double e)
{
    painter.fillRect(box, background);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The first circle drifts sideways, from -0.8 to -0.5, while the second rises from 0.6 to
    // 0.35, so they do not move as one.
    paintSoftCircle(painter, aligned(box, 320, -0.8 + 0.3 * e, -0.7), 320, accent, 0.18);
    paintSoftCircle(painter, aligned(box, 420, 0.85, 0.6 - 0.25 * e), 420, accent, 0.12);
    painter.restore();
}

KioskIdleCard::KioskIdleCard(QWidget* parent)
    : Tappable(parent),
      welcome_(new ThemedLabel({}, TextRole::secondary, fonts::sized(20)))
{
    setAccessibleName(tr("Tap to Check In"));
    setCursor(Qt::PointingHandCursor);
    setMinimumWidth(480);
    setMaximumWidth(640);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(56, 48, 56, 48);
    column->setSpacing(16);

    auto* hand = new ThemedLabel(QString(QChar(touchApp)), TextRole::accent,
                                 fonts::icon(72));
    hand->setAlignment(Qt::AlignCenter);
    hand->setAccessibleName(tr("Tap"));
    column->addWidget(hand);

    auto* title = new ThemedLabel(tr("Tap to Check In"), TextRole::heading,
                                  fonts::sized(44, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    welcome_->setAlignment(Qt::AlignCenter);
    welcome_->setWordWrap(true);
    column->addWidget(welcome_);
    // Texts of a button's own are read out with it; the card answers for them.
    for (QWidget* label : {static_cast<QWidget*>(hand), static_cast<QWidget*>(title),
                           static_cast<QWidget*>(welcome_)}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

void KioskIdleCard::setWelcome(const QString& welcome)
{
    // The description changes together with the label, as the card's accessible name holds only
    // the title.
    if (welcome_->text() != welcome) {
        welcome_->setText(welcome);
        setAccessibleDescription(welcome);
    }
}

QString KioskIdleCard::welcome() const
{
    return welcome_->text();
}

void KioskIdleCard::paintGlow(QPainter& painter, const QRectF& cardRect, double e)
{
    const QColor accent = AppPalette::current().accent;
    const QSize card = cardRect.size().toSize();
    if (card.isEmpty()) {
        return;
    }
    // Either change alone makes the images stale. They are renewed as a pair, so one size and one
    // colour describe both.
    if (card != glowFor_ || accent.rgba() != glowColor_) {
        softGlow_ = glowImage(card, radius, accent, leastBlur);
        wideGlow_ = glowImage(card, radius, accent, mostBlur);
        glowFor_ = card;
        glowColor_ = accent.rgba();
    }
    const double margin = (softGlow_.width() - card.width()) / 2.0;
    // Going back by the margin lays the blurred shape over the card; it then hangs 16 pixels lower
    // at e = 0 and 26 at e = 1.
    const QPointF at = cardRect.topLeft() + QPointF(-margin, -margin + 16 + 10 * e);
    const double opacity = 0.18 + 0.14 * e;
    // The blur of the moment lies between the two: each drawn at its share.
    painter.save();
    // At e = 0.5 the opacity is 0.25 and each image gets 0.125. At e = 0 only the soft one shows,
    // at e = 1 only the wide one.
    painter.setOpacity(opacity * (1 - e));
    painter.drawImage(at, softGlow_);
    painter.setOpacity(opacity * e);
    painter.drawImage(at, wideGlow_);
    painter.restore();
}

void KioskIdleCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = kit::roundedPath(rect(), radius);
    p.fillPath(shape, AppPalette::current().panel);
    if (isDown()) {
        p.fillPath(shape, kit::pressedOverlay());
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, rect(), radius);
    }
}

KioskMatchTile::KioskMatchTile(const KioskMatch& match, QWidget* parent)
    : Tappable(parent), match_(match)
{
    setAccessibleName(match.title);
    setAccessibleDescription(match.detail);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 18, 14);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = new ThemedLabel(match.title, TextRole::heading, fonts::sized(20, QFont::DemiBold));
    title->setWordWrap(true);
    texts->addWidget(title);
    if (!match.detail.isEmpty()) {
        auto* detail = new ThemedLabel(match.detail, TextRole::secondary, fonts::sized(14));
        detail->setWordWrap(true);
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
    auto* check = new ThemedLabel(QString(QChar(icons::checkCircle)), TextRole::accent,
                                  fonts::icon(30));
    check->setFixedWidth(34);
    row->addWidget(check);
    // This has to come after the layouts are filled: findChildren sees only labels that already
    // belong to the tile.
    for (QWidget* label : findChildren<QWidget*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    setMinimumHeight(kit::minTouch);
}

void KioskMatchTile::paintEvent(QPaintEvent*)
{
    constexpr double radius = 16;
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the one-pixel outline lies wholly inside the tile.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = kit::roundedPath(box, radius);
    p.fillPath(shape, palette.bgSecondary);
    if (isDown()) {
        p.fillPath(shape, kit::pressedOverlay());
    } else if (isHovered()) {
        p.fillPath(shape, kit::hoverOverlay());
    }
    p.setPen(QPen(palette.separator, 1));
    p.drawPath(shape);
    if (showsFocusRing()) {
        kit::paintFocusRing(p, rect(), radius);
    }
}

}  // namespace vorn
