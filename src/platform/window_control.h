#pragma once

#include <QObject>
#include <QString>

namespace vorn {

// The one main window, as far as the app may change it.
class WindowControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setTitle(const QString& title) = 0;
    virtual void setKeepAbove(bool above) = 0;
    virtual bool keepsAbove() const = 0;

    // Full screen and back to the size and place the window had before. The
    // window menu and F11 change it too; fullScreenChanged() tells either way.
    virtual void setFullScreen(bool on) = 0;
    virtual bool isFullScreen() const = 0;

    // While held (the self check-in kiosk shows), the window is full screen and
    // stays so: setFullScreen(false) is refused, a window manager that takes full
    // screen away has it back at once, and the host offers no menu, shortcut or
    // close that would leave. Letting go gives back the window's own placement when
    // holding it was what made it full screen.
    virtual void holdFullScreen(bool hold) = 0;
    virtual bool holdsFullScreen() const = 0;

Q_SIGNALS:
    void fullScreenChanged(bool on);
    void fullScreenHeldChanged(bool held);
};

}  // namespace vorn
