#include "platform/adapters/qt_window_control.h"

namespace vorn {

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

}  // namespace vorn
