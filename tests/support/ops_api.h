/*
 * Answers the four operations calls from values a test sets and leaves the rest to RecordingApi.
 * An empty optional becomes an exception; otherwise the value is copied into the reply, so one
 * script serves repeated calls. Sends are recorded before they wait or fail. Held calls wait on
 * the gate inherited from RecordingApi, the same one its own held answers use.
 */
#pragma once

// A backend for the manager pages: the operations scripted, everything else as
// RecordingApi answers it. What the pages send is recorded.

#include "recording_api.h"
#include "services/backend_errors.h"

#include <QCoroSignal>

namespace vorn::test {

// The operations of the manager pages, scripted; a held answer waits for the gate.
class OpsApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;

    std::optional<OperationsCapabilities> capabilities =
        OperationsCapabilities{true, false, true, {}};  // none: unreadable
    std::optional<OperationsBlocks> blocks;              // none: the read fails
    int blockReads = 0;

    struct Closure {
        QList<qint64> ids;
        QString message;
        QString reason;
        bool operator==(const Closure&) const = default;
    };
    QList<Closure> closures;
    std::optional<ClosureResult> closureAnswer = ClosureResult{};  // none: unreachable

    struct Text {
        QString kind;
        qint64 minutes = 0;
        QString syncId;
        bool operator==(const Text&) const = default;
    };
    QList<Text> texts;
    std::optional<NotificationResult> textAnswer = NotificationResult{};  // none: unreachable
    bool holdSends = false;
    bool holdCapabilities = false;

    QCoro::Task<OperationsCapabilities> getOperationsCapabilities() override
    {
        // Waits for the next opened signal. The gate keeps no open state, so a call made after
        // open() waits until open() is called again.
        if (holdCapabilities) {
            co_await qCoro(gate.get(), &AnswerGate::opened);
        }
        // Looked at after the wait, so a test can change the answer while the call is held.
        if (!capabilities) {
            throw JsonError("\"manager\" is not a bool");
        }
        co_return OperationsCapabilities(*capabilities);
    }
    QCoro::Task<OperationsBlocks> getOperationsBlocks() override
    {
        // Counted before the outcome is known, so failed reads count too; this read can't be held.
        ++blockReads;
        if (!blocks) {
            throw TransportError("unreachable");
        }
        co_return OperationsBlocks(*blocks);
    }
    QCoro::Task<ClosureResult> declareBlocksClosure(QList<qint64> ids, QString message,
                                                    QString reason) override
    {
        // Appended before the wait, so a test can check what was sent while the answer is still
        // held.
        closures.append({ids, message, reason});
        if (holdSends) {
            co_await qCoro(gate.get(), &AnswerGate::opened);
        }
        if (!closureAnswer) {
            throw TransportError("unreachable");
        }
        co_return ClosureResult(*closureAnswer);
    }
    // Shares holdSends with declareBlocksClosure, so one open() releases held sends of both kinds.
    QCoro::Task<NotificationResult> sendPersonNotification(QString kind, qint64 minutes,
                                                           QString syncId) override
    {
        texts.append({kind, minutes, syncId});
        if (holdSends) {
            co_await qCoro(gate.get(), &AnswerGate::opened);
        }
        if (!textAnswer) {
            throw TransportError("unreachable");
        }
        co_return NotificationResult(*textAnswer);
    }
};

}  // namespace vorn::test
