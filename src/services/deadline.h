#pragma once

#include "services/http_client.h"
#include "services/timings.h"

#include <QTimer>

#include <utility>

namespace vorn {

// A time limit over the requests of one scope: when it passes, every request the
// scope holds is aborted, so whoever awaits them resumes at once with a failure.
class Deadline {
public:
    Deadline(RequestScope& scope, Millis limit)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &scope] {
            passed_ = true;
            scope.abort();
        });
        timer_.start(limit);
    }

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool passed() const { return passed_; }

private:
    QTimer timer_;
    bool passed_ = false;
};

// The requests of one step, under one time limit that runs from construction. What
// is still outstanding when the step lets go of them (one of them failed, or the
// step stopped waiting) is aborted, so that no request outlives the step that
// wanted it.
class TimedRequests {
public:
    explicit TimedRequests(Millis limit) : deadline_(scope_, limit) {}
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

private:
    RequestScope scope_;
    Deadline deadline_;
};

}  // namespace vorn
