/*
 * Draws the card and moves its height towards that of its content. A layout request from the
 * content leads through eventFilter() to follow(true), which animates; a new width leads through
 * resizeEvent() to follow(false), which jumps. Either way setShownHeight() stores the height and
 * updateGeometry() makes the surrounding layout ask sizeHint() again. target_ is the height aimed
 * at and shown_ the one reported now; -1 means not known yet.
 */
#include "screens/start/frosted_card.h"

#include "kit/kit_style.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

namespace vorn {

FrostedCard::FrostedCard(QWidget* content, std::chrono::milliseconds resize, QWidget* parent)
    : QWidget(parent), content_(content), resize_(resize)
{
    content_->setParent(this);
    content_->installEventFilter(this);
    // Fixed makes the layout give the card exactly the height of sizeHint(), which is what the
    // animation changes.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize FrostedCard::sizeHint() const
{
    // Before the first layout there is no height to report, so the content is measured at the full
    // width.
    const int height = shown_ >= 0 ? shown_ : kit::heightFor(content_, maxWidth);
    return {maxWidth, height};
}

QSize FrostedCard::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool FrostedCard::eventFilter(QObject* watched, QEvent* event)
{
    // The content's layout changed (a part shown or hidden, a text rewrapped):
    // once it has settled, head for its new height.
    if (watched == content_ && event->type() == QEvent::LayoutRequest && !followPending_) {
        // One change often causes several requests; the flag folds them into a single follow() on
        // the next turn of the event loop.
        followPending_ = true;
        QTimer::singleShot(0, this, [this] {
            followPending_ = false;
            follow(true);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void FrostedCard::resizeEvent(QResizeEvent* event)
{
    // Each animation step resizes the card too, but only in height. Following those would call
    // follow(false), which stops the animation and jumps to the end.
    if (width() != laidOutWidth_) {
        follow(false);
    }
    QWidget::resizeEvent(event);
}

void FrostedCard::follow(bool animate)
{
    laidOutWidth_ = width();
    const int target = kit::heightFor(content_, width());
    content_->setGeometry(0, 0, width(), target);
    // Take a card at 240 on its way to 300. An animated call that finds 300 again lets the
    // animation run on, while an unanimated one continues below and jumps to 300.
    if (target == target_ && (animate || shown_ == target)) {
        return;
    }
    target_ = target;
    // A finished animation also stays here until the next change of height, so it is replaced in
    // the same way as a running one.
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    // There is nothing to animate from without an earlier height, and nothing to see without a
    // duration or on a hidden card.
    if (!animate || shown_ < 0 || resize_.count() <= 0 || !isVisible()) {
        setShownHeight(target);
        return;
    }
    animation_ = new QVariantAnimation(this);
    // Starts from the height shown now, so a change in mid-course carries on from there without a
    // jump.
    animation_->setStartValue(shown_);
    animation_->setEndValue(target);
    animation_->setDuration(static_cast<int>(resize_.count()));
    animation_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { setShownHeight(v.toInt()); });
    animation_->start();
}

void FrostedCard::setShownHeight(int height)
{
    if (height != shown_) {
        shown_ = height;
        updateGeometry();
    }
}

void FrostedCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the one-pixel border inside the widget: at a width of 460 its
    // centre line runs from 0.5 to 459.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    // Frosted glass over the dark gradient: a pale wash, brighter towards the top.
    QLinearGradient wash(box.topLeft(), box.bottomLeft());
    wash.setColorAt(0, QColor(255, 255, 255, 0x1C));
    wash.setColorAt(1, QColor(255, 255, 255, 0x10));
    p.fillPath(path, wash);
    p.setPen(QPen(QColor(255, 255, 255, 0x26), 1));
    p.drawPath(path);
}

}  // namespace vorn
