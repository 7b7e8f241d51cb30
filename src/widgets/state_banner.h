#pragma once

#include <QWidget>

namespace vorn {

class AppState;
class RenderScheduler;

// Base of the pieces that follow AppState by themselves and take no space while
// they have nothing to say (the offline and cloud banners, the kiosk's notice).
// A subclass builds its parts, then calls refresh(); every change of the state
// renders it again, coalesced into one render per turn of the event loop.
class StateBanner : public QWidget {
    Q_OBJECT
public:
    // Renders now when a change is pending (tests, and before reading the banner).
    void flush();

protected:
    explicit StateBanner(AppState& state, QWidget* parent = nullptr);

    AppState& state() const { return state_; }
    // Brings the parts in line with the state; false when the banner is hidden.
    virtual bool render() = 0;
    void refresh();

    bool event(QEvent* event) override;

private:
    AppState& state_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
