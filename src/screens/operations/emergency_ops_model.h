#pragma once

// The rules of the emergency operations page: closing whole blocks of today's
// schedule. The page holds one EmergencyOpsState and changes it only through
// these functions, so every rule is tested without widgets.

#include "models/operations.h"
#include "screens/operations/operations_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

struct EmergencyOpsState {
    OpsCapabilityState capabilities;
    bool loadingBlocks = false;
    std::optional<QString> blocksError;
    QList<OperationsBlock> blocks;
    QList<ClosureReason> reasons;
    QString defaultMessage;
    QString reasonCode = QStringLiteral("other");
    QList<qint64> selectedBlockIds;  // in the order ticked
    bool closing = false;
    std::optional<QString> resultText;
    bool resultIsError = false;

    bool operator==(const EmergencyOpsState&) const = default;
};

// The warning for a gate that keeps the blocks away (none for the others).
OpsWarning emergencyWarning(OpsGate gate);

// Whether the blocks are worth asking for after the capabilities answer.
bool mayLoadBlocks(const EmergencyOpsState& state);

// --- The block list --------------------------------------------------------------

void startLoadingBlocks(EmergencyOpsState& state);
// Ticks of blocks the Core no longer lists are dropped: a block closed meanwhile
// (elsewhere, or by passing) must not be closed again by a tick nobody can see.
void applyBlocks(EmergencyOpsState& state, const OperationsBlocks& answer);
void failBlocks(EmergencyOpsState& state);

// What the blocks section lists, from the first case that applies.
enum class BlocksContent { loading, error, empty, list };
BlocksContent blocksContent(const EmergencyOpsState& state);

// "1 booking", "3 bookings".
QString bookingCountText(qint64 count);
// Ticks a block, or unticks it when it was ticked.
void toggleBlock(EmergencyOpsState& state, qint64 blockId);
bool isTicked(const EmergencyOpsState& state, qint64 blockId);

// --- The closure reason -----------------------------------------------------------

// What the "Reason" row shows: the label of the reason with the chosen code, else
// the code itself.
QString reasonValue(const EmergencyOpsState& state);
// An action of the reason picker: the reason's label, else its code.
QString reasonActionLabel(const ClosureReason& reason);
// Chooses the reason at `index` of the list; out of range changes nothing.
void pickReason(EmergencyOpsState& state, int index);

// --- Closing ------------------------------------------------------------------------

// "Close 1 Block…", "Close 3 Blocks…".
QString closeButtonText(qsizetype ticked);
bool closeEnabled(const EmergencyOpsState& state);
// The message typed into the customer message dialog, trimmed; none when empty.
std::optional<QString> customerMessage(const QString& typed);

void startClosing(EmergencyOpsState& state);
// "Closed 2 blocks, 1 booking affected."
QString closureResultText(const ClosureResult& result);
// A closure done: its result in green, no ticks. The list is to be loaded again.
void applyClosure(EmergencyOpsState& state, const ClosureResult& result);
// A closure that failed: red, the ticks stay. `coreMessage` is the Core's own
// text of a refusal, when it gave one.
void failClosure(EmergencyOpsState& state, const std::optional<QString>& coreMessage = {});
// "Could not reach the server. Check the network."
QString closureFailureText();

}  // namespace vorn
