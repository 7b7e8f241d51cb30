#pragma once

#include "services/http_client.h"
#include "services/timings.h"

#include <QTimer>

#include <utility>

namespace vorn {

// The app's one time limit on requests: the requests of one step, under a limit
// that runs from construction. When it passes, every request the step holds is
// aborted, so whoever awaits them resumes at once with a TransportError, and
// passed() tells that the limit was the cause. What is still outstanding when
// the step lets go of them (one of them failed, or the step stopped waiting) is
// aborted as well, so no request outlives the step that wanted it.
class TimedRequests {
public:
    explicit TimedRequests(Millis limit)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            passed_ = true;
            scope_.abort();
        });
        timer_.start(limit);
    }
    ~TimedRequests() { scope_.abort(); }

    TimedRequests(const TimedRequests&) = delete;
    TimedRequests& operator=(const TimedRequests&) = delete;

    // Calls `send`, which starts its requests before it first waits, and returns
    // what it returns (the operation to await).
    template <typename Send>
    auto start(Send&& send)
    {
        RequestScope::Activation active(scope_);
        return std::forward<Send>(send)();
    }

    bool passed() const { return passed_; }

private:
    RequestScope scope_;
    QTimer timer_;
    bool passed_ = false;
};

}  // namespace vorn
