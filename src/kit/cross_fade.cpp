/*
 * Covers a widget with a picture of itself and fades that picture away. crossFade() takes the
 * picture and starts the animation, whose values drive the overlay's opacity. The overlay is a
 * child of the target and the animation a child of the overlay, so all of it goes when the fade
 * ends or when the target is destroyed earlier.
 */
#include "kit/cross_fade.h"

#include <QPainter>
#include <QPointer>
#include <QVariantAnimation>

namespace vorn {

namespace {

class FadingSnapshot : public QWidget {
public:
    FadingSnapshot(QWidget* target, QPixmap snapshot)
        : QWidget(target), snapshot_(std::move(snapshot))
    {
        // Clicks reach the new contents while the fade still runs.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(target->rect());
        // Lets the overlay follow the target's size and stay above children added later.
        target->installEventFilter(this);
    }

    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setOpacity(opacity_);
        // Drawn into the whole rectangle, so the picture stretches when the target is resized
        // during the fade.
        p.drawPixmap(rect(), snapshot_);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize) {
                setGeometry(parentWidget()->rect());
            } else if (event->type() == QEvent::ChildAdded) {
                // What replaces the old look is added after the snapshot; stay above it.
                QMetaObject::invokeMethod(this, &QWidget::raise, Qt::QueuedConnection);
            }
        }
        // Only watches; the target still gets its events.
        return false;
    }

private:
    QPixmap snapshot_;
    double opacity_ = 1.0;
};

}  // namespace

void crossFade(QWidget* target, std::chrono::milliseconds duration)
{
    // With nothing on screen to fade, or no time to do it in, the new look simply appears at once.
    if (!target || !target->isVisible() || duration.count() <= 0 || target->size().isEmpty()) {
        return;
    }
    // The picture is taken before the overlay is constructed, so the overlay is not part of it.
    auto* overlay = new FadingSnapshot(target, target->grab());
    overlay->show();
    overlay->raise();

    auto* animation = new QVariantAnimation(overlay);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    animation->setDuration(static_cast<int>(duration.count()));
    QObject::connect(animation, &QVariantAnimation::valueChanged, overlay,
                     [overlay](const QVariant& v) { overlay->setOpacity(v.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, overlay, &QObject::deleteLater);
    animation->start();
}

}  // namespace vorn
