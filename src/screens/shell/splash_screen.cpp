/*
 * Runs a progress bar in two stretches on one QVariantAnimation. The constructor starts the first,
 * which stops at kHoldAt; render() waits for the preferences and calls finish() once, which
 * carries the bar on to 1.0, lingers and then calls onFinished_. Each animation step stores
 * progress_ and asks for a repaint, so paintEvent() draws from that value alone.
 */
#include "screens/shell/splash_screen.h"

#include "screens/shell/brand_backdrop.h"
#include "services/app_state.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>

namespace vorn {

namespace {

// Share of the bar filled while the preferences are still loading.
constexpr double kHoldAt = 0.7;

}  // namespace

SplashScreen::SplashScreen(AppState& state, std::function<void()> onFinished, QWidget* parent)
    : QWidget(parent),
      state_(state),
      onFinished_(std::move(onFinished)),
      animation_(new QVariantAnimation(this))
{
    setAccessibleName(tr("Loading"));
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toDouble();
        update();
    });

    // The bar's full run is the splash's full time; the first stretch covers 70% of it.
    const auto fullRun = state_.timings().splashFullRun;
    // Scaling the time with the distance keeps the pace of a full run: a full run of 2000 ms gives
    // 1400 ms for the first 0.7.
    animation_->setStartValue(0.0);
    animation_->setEndValue(kHoldAt);
    animation_->setDuration(static_cast<int>(fullRun.count() * kHoldAt));
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->start();

    connect(&state_, &AppState::changed, this, &SplashScreen::render);
    // If the preferences are already loaded, no further change may come, so one check is queued;
    // it runs from the event loop, after the constructor has returned.
    QMetaObject::invokeMethod(this, &SplashScreen::render, Qt::QueuedConnection);
}

void SplashScreen::render()
{
    // The state can change many times; finishing_ lets only the first loaded state through, so
    // finished is connected once.
    if (state_.preferencesLoaded() && !finishing_) {
        finish();
    }
}

void SplashScreen::finish()
{
    finishing_ = true;
    // start() does nothing on a running animation, so the first stretch must be stopped before the
    // second can begin.
    animation_->stop();
    // Going on from the value on screen avoids a jump when the preferences arrive before the bar
    // reaches 0.7.
    animation_->setStartValue(progress_);
    animation_->setEndValue(1.0);
    animation_->setDuration(static_cast<int>(state_.timings().splashFinish.count()));
    QEasingCurve easeInOut(QEasingCurve::BezierSpline);
    easeInOut.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    animation_->setEasingCurve(easeInOut);
    // Connected only now, so the natural end of the first stretch does not count as the end of the
    // splash. With this as the timer's context, a splash destroyed during the linger never calls
    // back.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        QTimer::singleShot(state_.timings().splashLinger, this, [this] {
            if (onFinished_) {
                onFinished_();
            }
        });
    });
    animation_->start();
}

void SplashScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintBrandBackdrop(p, rect());

    const QPixmap& image = displayImage();
    if (!image.isNull()) {
        // 40 px stay free at each side, up to a width of 340: a 400 px window gives 320, a 600 px
        // one gives 340. The height follows the image's proportions.
        const double w = std::min(340.0, std::max(0.0, width() - 80.0));
        const double h = w * image.height() / std::max(1, image.width());
        const QRectF target((width() - w) / 2, (height() - h) / 2, w, h);
        p.drawPixmap(target, image, image.rect());
    }

    const QRectF track(32, height() - 28 - 5, std::max(0, width() - 64), 5);
    QPainterPath trackPath;
    trackPath.addRoundedRect(track, 3, 3);
    p.fillPath(trackPath, QColor(255, 255, 255, 0x22));

    // At a width of 400 the track is 336 wide, so progress 0.7 fills 235.2. The gradient spans the
    // filled part, not the track, so its end colour stays at the moving tip.
    const QRectF filled(track.left(), track.top(), track.width() * progress_, track.height());
    if (filled.width() > 0) {
        QLinearGradient gradient(filled.topLeft(), filled.topRight());
        gradient.setColorAt(0, QColor(0x38, 0xBD, 0xF8));
        gradient.setColorAt(1, QColor(0x25, 0x63, 0xEB));
        QPainterPath fillPath;
        fillPath.addRoundedRect(filled, 3, 3);
        p.fillPath(fillPath, gradient);
    }
}

}  // namespace vorn
