#pragma once

#include <QCoroTask>

#include <exception>
#include <functional>

namespace vorn {

// Where a failure goes that escaped a task nobody awaits: `what` names the task.
using DetachedFailureHandler = std::function<void(const char* what, std::exception_ptr failure)>;

// Replaces the handler and returns the one it replaces. Without one, such a failure
// is written to standard error; the test main makes it fail the test.
DetachedFailureHandler setDetachedFailureHandler(DetachedFailureHandler handler);

// Starts `task` without awaiting it. The work it does is meant to absorb the
// failures it expects; whatever escapes it anyway reaches the handler instead of
// vanishing with the task.
void detach(QCoro::Task<> task, const char* what);

template <typename T>
void detach(QCoro::Task<T> task, const char* what)
{
    // Not a lambda coroutine: its captures would be gone once it first waits.
    struct Discard {
        static QCoro::Task<> run(QCoro::Task<T> t) { co_await std::move(t); }
    };
    detach(Discard::run(std::move(task)), what);
}

}  // namespace vorn
