/*
 * Runs work under a time limit. When the timer fires first, it sets a flag and gives up the
 * requests in the scope; the awaiting code then resumes, and whatever it returns or throws becomes
 * a TimeoutError.
 */
#pragma once

// Template definitions of http_client.h.

#include "services/api_errors.h"

#include <QTimer>

#include <memory>

namespace vorn {

template <typename T>
QCoro::Task<T> withTimeLimit(Millis limit, std::function<QCoro::Task<T>()> work)
{
    RequestScope scope;
    auto timedOut = std::make_shared<bool>(false);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&scope, timedOut] {
        *timedOut = true;
        scope.abort();
    });
    timer.start(limit);
    // work() runs at once up to its first suspension, and requests sent until then join the scope;
    // afterwards the previous scope is active again.
    auto task = [&] {
        RequestScope::Activation active(scope);
        return work();
    }();
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            if (*timedOut) {
                throw TimeoutError();
            }
        } else {
            T result = co_await std::move(task);
            if (*timedOut) {
                throw TimeoutError();
            }
            co_return result;
        }
    } catch (const TimeoutError&) {
        throw;
    } catch (...) {
        if (*timedOut) {
            throw TimeoutError();
        }
        throw;
    }
}

}  // namespace vorn
