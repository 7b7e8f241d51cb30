#include "platform/adapters/qt_window_control.h"

#include <QEvent>
#include <QTimer>

namespace vorn {

QtWindowControl::QtWindowControl(QWidget* window) : window_(window)
{
    if (window_) {
        fullScreen_ = window_->isFullScreen();
        window_->installEventFilter(this);
    }
}

void QtWindowControl::setTitle(const QString& title)
{
    if (window_) {
        window_->setWindowTitle(title);
    }
}

void QtWindowControl::setKeepAbove(bool above)
{
    if (!window_ || keepsAbove() == above) {
        return;
    }
    // Changing window flags hides the window; show it again where it was.
    const bool visible = window_->isVisible();
    const QRect geometry = window_->geometry();
    window_->setWindowFlag(Qt::WindowStaysOnTopHint, above);
    if (visible) {
        window_->setGeometry(geometry);
        window_->show();
    }
}

bool QtWindowControl::keepsAbove() const
{
    return window_ && window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

void QtWindowControl::setFullScreen(bool on)
{
    if (!window_ || window_->isFullScreen() == on || (held_ && !on)) {
        return;
    }
    // Only the full-screen flag flips, so a window that was maximized before
    // comes back maximized. A hidden window takes the state when it shows.
    window_->setWindowState(window_->windowState() ^ Qt::WindowFullScreen);
}

bool QtWindowControl::isFullScreen() const
{
    return window_ && window_->isFullScreen();
}

void QtWindowControl::holdFullScreen(bool hold)
{
    if (!window_ || hold == held_) {
        return;
    }
    held_ = hold;
    if (hold) {
        beforeHold_.clear();
        if (!window_->isFullScreen()) {
            beforeHold_ = window_->saveGeometry();
        }
        keepFullScreen();
    } else if (!beforeHold_.isEmpty() && window_->isFullScreen() && window_->isVisible()) {
        window_->restoreGeometry(beforeHold_);
        beforeHold_.clear();
    }
    Q_EMIT fullScreenHeldChanged(hold);
}

void QtWindowControl::keepFullScreen()
{
    if (!window_ || !held_) {
        return;
    }
    const Qt::WindowStates state = window_->windowState();
    if (state.testFlag(Qt::WindowFullScreen) && !state.testFlag(Qt::WindowMinimized)) {
        return;
    }
    window_->setWindowState((state & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    if (window_->isVisible()) {
        window_->activateWindow();
    }
}

bool QtWindowControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        const bool now = window_->isFullScreen();
        if (now != fullScreen_) {
            fullScreen_ = now;
            Q_EMIT fullScreenChanged(now);
        }
        if (held_) {
            // After the change has run its course: a station's own placement that
            // comes back as the kiosk goes lets go of the hold first.
            QTimer::singleShot(0, this, &QtWindowControl::keepFullScreen);
        }
    }
    return WindowControl::eventFilter(watched, event);
}

}  // namespace vorn
