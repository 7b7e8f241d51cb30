#pragma once

#include <QObject>

#include <functional>

namespace vorn {

// Coalesces render requests: however many notifications arrive in one turn of
// the event loop, `render` runs once, at the next turn. Owned by the screen, so
// a request pending when the screen goes is dropped with it.
//
//   auto* renderer = new RenderScheduler([this] { render(); }, this);
//   renderer->follow(&state, &AppState::changed);
class RenderScheduler : public QObject {
    Q_OBJECT
public:
    RenderScheduler(std::function<void()> render, QObject* parent);

    void request();
    // Renders now when a render is pending (tests, and before reading the screen).
    void flush();
    bool isPending() const { return pending_; }

    template <typename Sender, typename Signal>
    void follow(Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &RenderScheduler::request);
    }

private:
    void run();

    std::function<void()> render_;
    bool pending_ = false;
};

}  // namespace vorn
