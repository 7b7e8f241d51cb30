#pragma once

#include <QString>

namespace vorn {

// The one main window, as far as the app may change it.
class WindowControl {
public:
    virtual ~WindowControl() = default;

    virtual void setTitle(const QString& title) = 0;
    virtual void setKeepAbove(bool above) = 0;
    virtual bool keepsAbove() const = 0;
};

}  // namespace vorn
