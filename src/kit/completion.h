#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <any>
#include <optional>

namespace vorn::detail {

// Where a sheet, page or dialog leaves its result for the coroutine awaiting it.
// It lives in that coroutine's frame, not in the widget, so the (queued) wake-up
// always finds it alive even when the widget is deleted at once (the window
// closing): the widget completes it with nothing from its destructor.
class Completion : public QObject {
    Q_OBJECT
public:
    bool isDone() const { return done_; }
    // The first call wins; later ones are ignored.
    void complete(std::any result = {});
    std::any takeResult() { return std::move(result_); }

Q_SIGNALS:
    void completed();

private:
    bool done_ = false;
    std::any result_;
};

// Waits until `completion` is completed (at once when it already is).
QCoro::Task<std::any> awaitCompletion(Completion& completion);

// The result as the caller's type; nothing when it was dismissed.
template <typename T>
std::optional<T> resultAs(std::any result)
{
    if (T* value = std::any_cast<T>(&result)) {
        return std::move(*value);
    }
    Q_ASSERT_X(!result.has_value(), "resultAs", "finished with a result of another type");
    return std::nullopt;
}

}  // namespace vorn::detail
