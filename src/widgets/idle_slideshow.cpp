/*
 * Shows the idle slides and turns keys and taps into one signal. present() notes the slide wanted,
 * then passes a card straight to apply() or sends a picture through load(), which decodes it on a
 * worker thread. apply() renders the layer once into a pixmap and either puts it in place or
 * starts an animation, whose steps just move progress_ and repaint from the stored pixmaps.
 * present() and clear() both raise request_, so a decode that finishes late is dropped instead of
 * bringing back an old slide.
 */
#include "widgets/idle_slideshow.h"

#include "kit/kit_timings.h"
#include "kit/paint_by_rects.h"
#include "services/background.h"
#include "theme/app_theme.h"

#include <QCoroFuture>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace vorn {

namespace {

// How far a finger may wander and still count as a tap, as on a touch screen.
constexpr int kTapSlop = 18;
constexpr double kCircleDiameter = 320;
constexpr double kTextInset = 50;

// Runs on a worker thread. A large picture is decoded straight to about the size it
// is shown at, which most formats do far faster than decoding it whole.
QImage decodeCovering(const QString& path, QSize cover)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !cover.isEmpty()) {
        const QSize scaled = full.scaled(cover, Qt::KeepAspectRatioByExpanding);
        // Only ever shrinks. A 6000x4000 picture for a 1920x1080 layer is decoded at 1920x1280; a
        // smaller one is decoded as it is and enlarged when painted.
        if (scaled.width() < full.width()) {
            reader.setScaledSize(scaled);
        }
    }
    // A file that cannot be read gives a null image, which the rest of the class takes as "show
    // the card".
    return reader.read();
}

// Scaled to cover `rect`, proportions kept, centred; what overflows is cut off.
void paintCovering(QPainter& painter, const QRectF& rect, const QImage& image)
{
    // A 1000x1000 picture in a 1920x1080 area becomes 1920x1920 and loses 420 at the top and at
    // the bottom.
    QRectF target(QPointF(), QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding));
    target.moveCenter(rect.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
}

}  // namespace

void paintIdleCard(QPainter& painter, const QRectF& rect, const IdleCard& card)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, card.background);

    const double radius = kCircleDiameter / 2;
    QRectF circle(0, 0, kCircleDiameter, kCircleDiameter);
    circle.moveCenter(rect.center());

    // A soft shadow: a darkening that fades out beyond the rim, a little below it.
    const double spread = 28;
    const QPointF shadowCentre = circle.center() + QPointF(0, 8);
    QRadialGradient shadow(shadowCentre, radius + spread);
    const QColor shade(0, 0, 0, card.dark ? 110 : 46);
    // The shade is at full strength up to about 152 from its centre (0.811 of 188), which is where
    // the circle's lower edge lies, since the shadow sits 8 lower.
    shadow.setColorAt(radius / (radius + spread) - 0.04, shade);
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, radius + spread, radius + spread);

    painter.setBrush(card.circle);
    painter.setPen(QPen(card.rim, 3));
    // The pen is 3 wide and centred on the outline, so the inset of 1.5 keeps the rim within the
    // circle's diameter.
    painter.drawEllipse(circle.adjusted(1.5, 1.5, -1.5, -1.5));

    QFont iconFont = fonts::sized(48);
    QFont titleFont = fonts::sized(18, QFont::Bold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    const QFont subtitleFont = fonts::sized(13);
    const double textWidth = kCircleDiameter - 2 * kTextInset;
    const double iconHeight = QFontMetricsF(iconFont).height();
    const double titleHeight = QFontMetricsF(titleFont).height();
    const QRectF subtitleBounds = QFontMetricsF(subtitleFont).boundingRect(
        QRectF(0, 0, textWidth, kCircleDiameter), Qt::AlignHCenter | Qt::TextWordWrap,
        card.subtitle);
    const double gap = 10;
    // The 6 is the space between title and subtitle and must match the step added to y below. An
    // empty subtitle takes no room, so icon and title are centred alone.
    const double subtitleHeight = card.subtitle.isEmpty() ? 0 : subtitleBounds.height() + 6;
    double y = circle.center().y() - (iconHeight + gap + titleHeight + subtitleHeight) / 2;

    painter.setFont(iconFont);
    painter.setPen(card.heading);
    painter.drawText(QRectF(circle.left(), y, kCircleDiameter, iconHeight), Qt::AlignCenter,
                     card.icon);
    y += iconHeight + gap;
    painter.setFont(titleFont);
    painter.drawText(QRectF(circle.left() + 20, y, kCircleDiameter - 40, titleHeight),
                     Qt::AlignCenter, card.title);
    y += titleHeight + 6;
    painter.setFont(subtitleFont);
    painter.setPen(card.subtitleColor);
    painter.drawText(QRectF(circle.left() + kTextInset, y, textWidth, subtitleBounds.height()),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, card.subtitle);
    painter.restore();
}

IdleSlideshow::IdleSlideshow(QWidget* parent) : QWidget(parent)
{
    // Qt need not clear the background first, because paintEvent() fills each band with black
    // before it draws a layer.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Screensaver"));
    setAccessibleDescription(tr("Press any key or tap to return to the station."));
}

bool IdleSlideshow::event(QEvent* event)
{
    // Before the widget's own handling, so that Tab lifts the layer rather than
    // moving the focus to the page hidden below it.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control ||
                                  key == Qt::Key_Alt || key == Qt::Key_Meta ||
                                  key == Qt::Key_AltGr;
        // A modifier pressed alone is swallowed without lifting the layer, as it may be the start
        // of a key combination.
        if (!modifierOnly) {
            Q_EMIT tapped();
        }
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void IdleSlideshow::present(int key, IdleSlide slide, IdleTransition transition, Millis duration)
{
    // Compared with the slide asked for last, not the one on screen, so repeating a request during
    // its decode does not start it again. A different transition or duration alone changes nothing
    // here.
    if (wanted_ && wanted_->first == key && wanted_->second == slide) {
        return;
    }
    wanted_.emplace(key, slide);
    transition_ = transition;
    duration_ = duration;
    const quint64 request = ++request_;
    if (slide.picture) {
        load(request, key, std::move(slide));
    } else {
        apply(Layer{.key = key, .slide = std::move(slide), .picture = {}, .rendered = {}});
    }
}

void IdleSlideshow::clear()
{
    if (animation_) {
        animation_->stop();
    }
    ++request_;
    // Without this, presenting the same slide after a clear would be taken for a repeat and the
    // layer would stay black.
    wanted_.reset();
    current_.reset();
    previous_.reset();
    progress_ = 1.0;
    update();
}

std::optional<QString> IdleSlideshow::shownPicture() const
{
    if (!current_ || current_->picture.isNull()) {
        return std::nullopt;
    }
    return current_->slide.picture;
}

bool IdleSlideshow::showsCard() const
{
    return current_ && current_->picture.isNull();
}

QCoro::Task<> IdleSlideshow::load(quint64 request, int key, IdleSlide slide)
{
    // The widget may be destroyed while the decode runs. This guard lives in the coroutine's own
    // frame and has to be tested before request_, which is a member.
    QPointer<IdleSlideshow> self(this);
    const QString path = *slide.picture;
    // In device pixels: a 1280x720 layer at a ratio of 1.5 asks for 1920x1080.
    const QSize cover = size() * devicePixelRatioF();
    std::function<QImage()> decode = [path, cover] { return decodeCovering(path, cover); };
    QFuture<QImage> decoded = runInBackground<QImage>(std::move(decode));
    QImage picture = co_await decoded;
    if (!self || request != request_) {
        co_return;
    }
    apply(Layer{.key = key, .slide = std::move(slide), .picture = std::move(picture), .rendered = {}});
}

void IdleSlideshow::apply(Layer layer)
{
    render(layer);
    // With the same key a running transition goes on, now with the new content.
    if (!current_ || current_->key == layer.key) {
        current_ = std::move(layer);
        update();
        return;
    }
    // A slide arriving in mid-transition cuts it short: the layer that was entering becomes the
    // leaving one, starting from full opacity, and the older one is dropped.
    if (animation_) {
        animation_->stop();
    }
    previous_ = std::move(current_);
    current_ = std::move(layer);
    progress_ = 0.0;
    // Progress runs linearly because paintLayer() applies the easing itself, separately for each
    // layer.
    animation_ = animateValue(
        this, 0.0, 1.0, duration_, QEasingCurve::Linear,
        [this](double value) {
            progress_ = value;
            update();
        },
        [this] {
            previous_.reset();
            progress_ = 1.0;
            update();
        });
}

void IdleSlideshow::render(Layer& layer) const
{
    const qreal ratio = devicePixelRatioF();
    layer.rendered = QPixmap(size() * ratio);
    // A layer without a size has no pixmap yet; resizeEvent() renders it again once there is one.
    if (layer.rendered.isNull()) {
        return;
    }
    layer.rendered.setDevicePixelRatio(ratio);
    layer.rendered.fill(Qt::black);
    QPainter painter(&layer.rendered);
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    if (layer.picture.isNull()) {
        paintIdleCard(painter, area, layer.slide.card);
    } else {
        paintCovering(painter, area, layer.picture);
    }
}

// A value of 1 is the layer in its place, 0 the layer gone. The two layers get values that add up
// to 1, which makes the leaving one run the entrance backwards.
void IdleSlideshow::paintLayer(QPainter& painter, const Layer& layer, double value) const
{
    painter.save();
    painter.setOpacity(value);
    switch (transition_) {
    case IdleTransition::slide:
        // With a width of 1000 and progress 0.25, the entering layer is 937.5 to the right and the
        // leaving one 62.5.
        painter.translate((1.0 - QEasingCurve(QEasingCurve::InOutCubic).valueForProgress(value)) *
                              width(),
                          0);
        break;
    case IdleTransition::zoom: {
        // Shrinks from 1.08 to 1.0 and never below, so the layer's edges do not show; halfway it
        // is at 1.01.
        const double scale = 1.08 - 0.08 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(value);
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        break;
    }
    case IdleTransition::fade:
        break;
    }
    painter.drawPixmap(QPointF(0, 0), layer.rendered);
    painter.restore();
}

void IdleSlideshow::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Every frame of a transition repaints the whole screen.
    paintByRects(painter, event->region(), [&](const QRect& band) {
        // Black must come first: during a transition both layers are translucent, and a sliding
        // one leaves part of the band uncovered.
        painter.fillRect(band, Qt::black);
        if (previous_) {
            paintLayer(painter, *previous_, 1.0 - progress_);
        }
        if (current_) {
            paintLayer(painter, *current_, previous_ ? progress_ : 1.0);
        }
    });
}

void IdleSlideshow::mousePressEvent(QMouseEvent* event)
{
    pressedAt_ = event->position().toPoint();
    event->accept();
}

void IdleSlideshow::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void IdleSlideshow::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    // The distance is the sum of both axes: 10 across and 8 down is still a tap, 10 and 9 is not.
    // A release without a press before it does not count.
    const bool tap = pressedAt_ && (at - *pressedAt_).manhattanLength() <= kTapSlop &&
                     rect().contains(at);
    pressedAt_.reset();
    if (tap) {
        Q_EMIT tapped();
    }
}

void IdleSlideshow::wheelEvent(QWheelEvent* event)
{
    event->accept();
}

void IdleSlideshow::resizeEvent(QResizeEvent*)
{
    // The pixmaps are made for one size. They are rendered again from the decoded images kept in
    // the layers, so no file is read here.
    for (std::optional<Layer>* layer : {&current_, &previous_}) {
        if (*layer) {
            render(**layer);
        }
    }
}

}  // namespace vorn
