/*
 * Stores the first result before signalling it, so that the woken coroutine can move it out.
 */
#include "kit/completion.h"

namespace vorn::detail {

void Completion::complete(std::any result)
{
    if (done_) {
        return;
    }
    done_ = true;
    result_ = std::move(result);
    Q_EMIT completed();
}

QCoro::Task<std::any> awaitCompletion(Completion& completion)
{
    // A signal sent before the wait began would be missed, so the flag is checked first.
    if (!completion.isDone()) {
        co_await qCoro(&completion, &Completion::completed);
    }
    co_return completion.takeResult();
}

}  // namespace vorn::detail
