#pragma once

// Runs a task to its end in a nested event loop and hands back its result or
// rethrows its failure. (QCoro 0.8's waitFor never returns when the task throws.)

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace vorn::test {

namespace detail {

template <class T>
QCoro::Task<std::optional<T>> caught(QCoro::Task<T> task, std::exception_ptr* error)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return std::nullopt;
}

inline QCoro::Task<bool> caught(QCoro::Task<void> task, std::exception_ptr* error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
    co_return true;
}

}  // namespace detail

template <class T>
T runTask(QCoro::Task<T> task)
{
    std::exception_ptr error;
    [[maybe_unused]] auto result = QCoro::waitFor(detail::caught(std::move(task), &error));
    if (error) {
        std::rethrow_exception(error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*result);
    }
}

}  // namespace vorn::test
