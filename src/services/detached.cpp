/*
 * Runs tasks that nobody awaits and routes what escapes them to one process-wide handler, or to
 * qCritical while none is set. detach wraps the task in watched, which awaits it, catches
 * everything and hands the exception to report.
 */
#include "services/detached.h"

#include <QtGlobal>

namespace vorn {

namespace {

DetachedFailureHandler& handler()
{
    // Created on first use, so a handler can be set even during static initialization.
    static DetachedFailureHandler current;
    return current;
}

void report(const char* what, std::exception_ptr failure)
{
    if (const DetachedFailureHandler& h = handler()) {
        h(what, failure);
        return;
    }
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        qCritical("%s failed unexpectedly: %s", what, e.what());
    } catch (...) {
        qCritical("%s failed unexpectedly", what);
    }
}

QCoro::Task<> watched(QCoro::Task<> task, const char* what)
{
    std::exception_ptr failure;
    try {
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        report(what, failure);
    }
}

}  // namespace

DetachedFailureHandler setDetachedFailureHandler(DetachedFailureHandler replacement)
{
    DetachedFailureHandler previous = std::move(handler());
    handler() = std::move(replacement);
    return previous;
}

void detach(QCoro::Task<> task, const char* what)
{
    // The returned task is dropped, yet the coroutine runs on. It keeps only the pointer `what`,
    // so the text must outlive the task, as a string literal does.
    watched(std::move(task), what);
}

}  // namespace vorn
