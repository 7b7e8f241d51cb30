#pragma once

#include <QByteArray>
#include <QCoroFuture>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QThreadPool>

#include <any>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace vorn {

// Turns the bodies of the Core's answers into records away from the UI thread, and
// remembers what the polled answers said last.
//
// A large body is read on a thread of the decoder's own, one body after another,
// so the answers come back in the order they arrived; a small one is read at once
// when nothing waits before it, as the hop to the thread costs more than it saves.
// A failure to read reaches the caller as the reader threw it.
//
// For a polled request (a non-empty key) a digest of the last body is kept: the
// same body again gives back the records read last time, shared, not read again,
// so a caller can tell "nothing changed" from the records alone.
class AnswerDecoder {
public:
    AnswerDecoder();
    ~AnswerDecoder();
    AnswerDecoder(const AnswerDecoder&) = delete;
    AnswerDecoder& operator=(const AnswerDecoder&) = delete;

    // Below this many bytes a body is read on the caller's thread when it can be:
    // the hand-over to the worker and back costs about what reading 3–4 KB does
    // (bench_answer_decoding), so anything larger is cheaper off the UI thread.
    static constexpr qsizetype inlineLimit = 4 * 1024;

    template <typename T>
    QCoro::Task<T> decode(QString key, QByteArray body, std::function<T(const QByteArray&)> read);

    // Forgets every remembered answer (the next one is read in full).
    void forget();

private:
    struct Remembered {
        QByteArray digest;
        std::any records;
    };
    struct Outcome {
        QByteArray digest;
        std::any records;
        std::exception_ptr error;
    };
    // Shared with the coroutines under way, so that one finishing after the
    // decoder is gone touches nothing freed.
    struct State {
        QThreadPool pool;
        QHash<QString, Remembered> last;
        int pending = 0;
    };

    static Outcome run(const QByteArray& body, bool remember,
                       const std::optional<Remembered>& before,
                       const std::function<std::any(const QByteArray&)>& read);
    QCoro::Task<Outcome> outcome(QString key, QByteArray body,
                                 std::function<std::any(const QByteArray&)> read);

    std::shared_ptr<State> state_;
};

template <typename T>
QCoro::Task<T> AnswerDecoder::decode(QString key, QByteArray body,
                                     std::function<T(const QByteArray&)> read)
{
    std::function<std::any(const QByteArray&)> erased = [read = std::move(read)](
                                                            const QByteArray& bytes) {
        return std::any(read(bytes));
    };
    auto pending = outcome(std::move(key), std::move(body), std::move(erased));
    Outcome out = co_await std::move(pending);
    if (out.error) {
        std::rethrow_exception(out.error);
    }
    T records = std::any_cast<T>(out.records);
    co_return records;
}

}  // namespace vorn
