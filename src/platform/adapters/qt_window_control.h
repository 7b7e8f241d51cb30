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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool fullScreen_ = false;
};

}  // namespace vorn
