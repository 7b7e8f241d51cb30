#pragma once

#include "platform/window_control.h"

#include <QPointer>
#include <QWidget>

namespace vorn {

// Window control over the app's one top-level widget.
class QtWindowControl : public WindowControl {
    Q_OBJECT
public:
    explicit QtWindowControl(QWidget* window);

    void setTitle(const QString& title) override;
    void setKeepAbove(bool above) override;
    bool keepsAbove() const override;
    void setFullScreen(bool on) override;
    bool isFullScreen() const override;
    void holdFullScreen(bool hold) override;
    bool holdsFullScreen() const override { return held_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepFullScreen();

    QPointer<QWidget> window_;
    bool fullScreen_ = false;
    bool held_ = false;
    // The placement from before holding made the window full screen, if it did.
    QByteArray beforeHold_;
};

}  // namespace vorn
