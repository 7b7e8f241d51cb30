#pragma once

#include "platform/window_control.h"

#include <QPointer>
#include <QWidget>

namespace vorn {

// Window control over the app's one top-level widget.
class QtWindowControl : public WindowControl {
public:
    explicit QtWindowControl(QWidget* window) : window_(window) {}

    void setTitle(const QString& title) override;
    void setKeepAbove(bool above) override;
    bool keepsAbove() const override;

private:
    QPointer<QWidget> window_;
};

}  // namespace vorn
