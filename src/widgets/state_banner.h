#pragma once

#include <QWidget>

namespace vorn {

class RenderScheduler;

// Base of the status pieces that take no space while they have nothing to say
// (the offline and cloud banners, the kiosk's notice). A subclass builds its
// parts, then calls refresh(); its owner hands it the facts it shows, and it
// renders again whenever they change.
class StateBanner : public QWidget {
    Q_OBJECT
public:
    // Renders now when a render is pending (tests, and before reading the banner).
    void flush();

protected:
    explicit StateBanner(QWidget* parent = nullptr);

    // Brings the parts in line with the facts; false when the banner is hidden.
    virtual bool render() = 0;
    void refresh();

    bool event(QEvent* event) override;

private:
    RenderScheduler* renderer_;
};

}  // namespace vorn
