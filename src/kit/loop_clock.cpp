#include "kit/loop_clock.h"

#include <QEvent>
#include <QTimerEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vorn {

LoopClock::LoopClock(QWidget* owner, std::chrono::milliseconds period, int framesPerSecond)
    : QObject(owner),
      owner_(owner),
      period_(std::max(period, std::chrono::milliseconds(1))),
      intervalMs_(1000 / std::max(framesPerSecond, 1))
{
    owner_->installEventFilter(this);
}

void LoopClock::start()
{
    if (running_) {
        return;
    }
    running_ = true;
    pausedAtMs_ = 0;
    follow();
}

void LoopClock::stop()
{
    running_ = false;
    pausedAtMs_ = 0;
    timer_.stop();
    clock_.invalidate();
}

double LoopClock::phase() const
{
    const qint64 at = clock_.isValid() ? pausedAtMs_ + clock_.elapsed() : pausedAtMs_;
    return double(at % period_.count()) / double(period_.count());
}

bool LoopClock::ownerSeen() const
{
    return owner_->isVisible() && !owner_->window()->isMinimized();
}

// Starts or pauses the ticks as the owner comes into or goes out of sight.
void LoopClock::follow()
{
    const bool tick = running_ && ownerSeen();
    if (tick && !timer_.isActive()) {
        clock_.start();
        timer_.start(intervalMs_, Qt::CoarseTimer, this);
        Q_EMIT ticked(phase());
    } else if (!tick && timer_.isActive()) {
        pausedAtMs_ += clock_.elapsed();
        clock_.invalidate();
        timer_.stop();
    }
}

bool LoopClock::eventFilter(QObject* watched, QEvent* event)
{
    // A minimised window hides its widgets (a spontaneous hide) and shows them
    // again when restored, so the owner's own show and hide tell it all.
    if (watched == owner_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        follow();
    }
    return QObject::eventFilter(watched, event);
}

void LoopClock::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != timer_.timerId()) {
        return QObject::timerEvent(event);
    }
    // Window managers do not all unmap a minimised window's widgets.
    if (!ownerSeen()) {
        follow();
        return;
    }
    Q_EMIT ticked(phase());
}

double triangle(double phase)
{
    return 1.0 - std::abs(2.0 * phase - 1.0);
}

}  // namespace vorn
