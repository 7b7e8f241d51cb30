#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QObject>

#include <chrono>

class QWidget;

namespace vorn {

// Drives a looping decoration (a pulse, spreading rings, a swelling glow): a phase
// from 0 to 1 once per `period`, stepped `framesPerSecond` times a second. Slow
// fades look smooth at far fewer frames than the screen's 60, and each frame
// repaints whatever lies under the decoration, so the rate is chosen per use.
// It ticks only while `owner` can be seen: hiding the owner or minimising its
// window pauses it, and showing it again goes on where it was.
//
//   auto* clock = new LoopClock(widget, 1800ms, 20);
//   connect(clock, &LoopClock::ticked, widget, [widget](double) { widget->update(); });
//   clock->start();
class LoopClock : public QObject {
    Q_OBJECT
public:
    LoopClock(QWidget* owner, std::chrono::milliseconds period, int framesPerSecond);

    void start();
    // Stops and goes back to phase 0.
    void stop();
    // Started and not stopped, whether or not it ticks at the moment.
    bool isRunning() const { return running_; }
    // Ticking now: running, and the owner can be seen.
    bool isTicking() const { return timer_.isActive(); }
    double phase() const;

Q_SIGNALS:
    void ticked(double phase);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void follow();
    bool ownerSeen() const;

    QWidget* owner_;
    std::chrono::milliseconds period_;
    int intervalMs_;
    bool running_ = false;
    QBasicTimer timer_;
    QElapsedTimer clock_;
    qint64 pausedAtMs_ = 0;  // phase time reached when it last paused
};

// The triangle 0 → 1 → 0 over one phase: how a pulse swells and ebbs.
double triangle(double phase);

}  // namespace vorn
