#pragma once

// The answers of the Core's manager operations: what this device may do, today's
// closeable schedule blocks, and the outcome of a closure or a customer message.

#include "json/json_readers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

struct OperationsCapabilities {
    bool manager = false;
    bool training = false;
    bool cloudReady = false;
    QList<qint64> minuteChoices;  // as the Core sent them (truncated); empty when absent

    // Throws JsonError when a key holds a value of the wrong type.
    static OperationsCapabilities fromJson(const Json& answer);

    bool operator==(const OperationsCapabilities&) const = default;
};

// One block of today's schedule that can be closed. Values of another type than
// stated take the value of an absent key.
struct OperationsBlock {
    qint64 blockId = 0;
    QString label = QStringLiteral("Block");
    qint64 count = 0;  // bookings left in the block

    bool operator==(const OperationsBlock&) const = default;
};

struct ClosureReason {
    std::optional<QString> code;
    std::optional<QString> label;

    bool operator==(const ClosureReason&) const = default;
};

struct OperationsBlocks {
    QList<OperationsBlock> blocks;
    QList<ClosureReason> reasons;
    QString defaultMessage;

    // Throws JsonError when "blocks", "reasons" or "default_message" has the wrong type.
    static OperationsBlocks fromJson(const Json& answer);

    bool operator==(const OperationsBlocks&) const = default;
};

struct ClosureResult {
    qint64 closed = 0;    // blocks closed
    qint64 affected = 0;  // bookings affected

    // Throws JsonError unless `answer` is an object with numbers where given.
    static ClosureResult fromJson(const Json& answer);

    bool operator==(const ClosureResult&) const = default;
};

struct NotificationResult {
    bool error = false;
    std::optional<QString> message;

    // Throws JsonError unless `answer` is an object with values of the stated types.
    static NotificationResult fromJson(const Json& answer);

    bool operator==(const NotificationResult&) const = default;
};

}  // namespace vorn
