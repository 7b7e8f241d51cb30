#pragma once

#include <avahi-common/watch.h>

namespace vorn {

// Avahi's event loop interface served by the Qt event loop: file descriptors are
// watched by QSocketNotifier and time-outs are QTimers, so Avahi's callbacks run on
// the thread that owns the poll, between other events, and never block it.
class AvahiQtPoll {
public:
    AvahiQtPoll();
    AvahiQtPoll(const AvahiQtPoll&) = delete;
    AvahiQtPoll& operator=(const AvahiQtPoll&) = delete;

    // Valid for the poll's lifetime; everything made with it must be freed first.
    const AvahiPoll* api() const { return &api_; }

private:
    AvahiPoll api_;
};

}  // namespace vorn
