#include "services/answer_decoder.h"

#include <QCryptographicHash>
#include <QFuture>
#include <QPromise>

namespace vorn {

AnswerDecoder::AnswerDecoder() : state_(std::make_shared<State>())
{
    // One thread: bodies are read one after another, in the order they came.
    state_->pool.setMaxThreadCount(1);
}

AnswerDecoder::~AnswerDecoder() = default;

void AnswerDecoder::forget()
{
    state_->last.clear();
}

AnswerDecoder::Outcome AnswerDecoder::run(const QByteArray& body, bool remember,
                                          const std::optional<Remembered>& before,
                                          const std::function<std::any(const QByteArray&)>& read)
{
    Outcome out;
    try {
        if (remember) {
            out.digest = QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256);
            if (before && before->digest == out.digest) {
                out.records = before->records;
                return out;
            }
        }
        out.records = read(body);
    } catch (...) {
        // An exception is caught here because one leaving the pool's task would end the program;
        // decode() throws it again on the caller's side.
        out.error = std::current_exception();
    }
    return out;
}

QCoro::Task<AnswerDecoder::Outcome> AnswerDecoder::outcome(
    QString key, QByteArray body, std::function<std::any(const QByteArray&)> read)
{
    const std::shared_ptr<State> state = state_;
    const bool remember = !key.isEmpty();
    std::optional<Remembered> before;
    if (remember) {
        const auto found = state->last.constFind(key);
        if (found != state->last.cend()) {
            before = *found;
        }
    }
    Outcome out;
    if (body.size() < inlineLimit && state->pending == 0) {
        out = run(body, remember, before, read);
    } else {
        // The records come back through a slot of their own rather than as the
        // future's result: the future keeps its result until it is itself let go,
        // later and on this thread, which would make it the last holder of a list
        // replaced meanwhile, and the one to free it here.
        auto slot = std::make_shared<Outcome>();
        auto promise = std::make_shared<QPromise<void>>();
        QFuture<void> future = promise->future();
        promise->start();
        ++state->pending;
        state->pool.start([promise, slot, body = std::move(body), remember, before, read] {
            *slot = run(body, remember, before, read);
            promise->finish();
        });
        co_await future;
        out = std::move(*slot);
        --state->pending;
    }
    if (remember && !out.error) {
        state->last.insert(key, Remembered{out.digest, out.records});
    }
    co_return out;
}

}  // namespace vorn
