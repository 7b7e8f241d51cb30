#include "platform/adapters/qt_window_control.h"

#include <QEvent>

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
    if (!window_ || window_->isFullScreen() == on) {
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

bool QtWindowControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange) {
        const bool now = window_->isFullScreen();
        if (now != fullScreen_) {
            fullScreen_ = now;
            Q_EMIT fullScreenChanged(now);
        }
    }
    return WindowControl::eventFilter(watched, event);
}

}  // namespace vorn
