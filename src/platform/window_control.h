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

Q_SIGNALS:
    void fullScreenChanged(bool on);
};

}  // namespace vorn
