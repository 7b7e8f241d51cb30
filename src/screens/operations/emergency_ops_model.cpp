/*
 * Applies the steps of loading and closing blocks to a state that the caller passes in; nothing
 * here talks to the server or draws. A load goes from startLoadingBlocks() to applyBlocks() or
 * failBlocks(), a closure from startClosing() to applyClosure() or failClosure(). Both endings
 * clear the busy flag that the start set, so the caller must report one of them or the state stays
 * busy.
 */
#include "screens/operations/emergency_ops_model.h"

#include <QObject>

namespace vorn {

namespace {

// Takes words that are already translated. Only a count of exactly 1 picks the singular, so 0
// gives "0 bookings".
QString plural(qint64 count, const QString& one, const QString& many)
{
    return QString::number(count) + u' ' + (count == 1 ? one : many);
}

}  // namespace

OpsWarning emergencyWarning(OpsGate gate)
{
    switch (gate) {
    case OpsGate::notManager:
        return opsWarning(gate, QObject::tr("This device must be approved as a manager on the "
                                            "Core computer under Settings > Devices before it "
                                            "can use Emergency Operations."));
    case OpsGate::training:
        return opsWarning(gate, QObject::tr("Emergency Operations are disabled while training "
                                            "mode is on. Exit training mode to use them."));
    case OpsGate::cloudRequired:
        return opsWarning(gate, QObject::tr("Enable Cloud Sync and add a credential set with a "
                                            "location code on the Core to use Emergency "
                                            "Operations."));
    default:
        return {};
    }
}

bool mayLoadBlocks(const EmergencyOpsState& state)
{
    return opsGate(state.capabilities) == OpsGate::ready;
}

void startLoadingBlocks(EmergencyOpsState& state)
{
    // The old blocks and ticks stay in place until the answer comes, as applyBlocks() carries over
    // the ticks that still apply.
    state.loadingBlocks = true;
    state.blocksError.reset();
}

void applyBlocks(EmergencyOpsState& state, const OperationsBlocks& answer)
{
    state.blocks = answer.blocks;
    state.reasons = answer.reasons;
    state.defaultMessage = answer.defaultMessage;
    // Each answer that brings reasons selects its first one, replacing an earlier pick; an answer
    // without reasons leaves the chosen code alone.
    if (!answer.reasons.isEmpty()) {
        state.reasonCode = answer.reasons.first().code.value_or(QStringLiteral("other"));
    }
    state.loadingBlocks = false;
    // Has to follow the assignment of the new blocks, because the ticks are checked against them.
    // Ticks 8, 3, 5 with blocks 3, 8, 9 listed become 8, 3.
    state.selectedBlockIds.removeIf([&state](qint64 id) {
        return std::none_of(state.blocks.cbegin(), state.blocks.cend(),
                            [id](const OperationsBlock& b) { return b.blockId == id; });
    });
}

void failBlocks(EmergencyOpsState& state)
{
    // Earlier blocks remain in the state, but blocksContent() tests the error before the list and
    // so hides them.
    state.blocksError = QObject::tr("Could not load today's blocks.");
    state.loadingBlocks = false;
}

BlocksContent blocksContent(const EmergencyOpsState& state)
{
    if (state.loadingBlocks) {
        return BlocksContent::loading;
    }
    if (state.blocksError) {
        return BlocksContent::error;
    }
    return state.blocks.isEmpty() ? BlocksContent::empty : BlocksContent::list;
}

QString bookingCountText(qint64 count)
{
    return plural(count, QObject::tr("booking"), QObject::tr("bookings"));
}

void toggleBlock(EmergencyOpsState& state, qint64 blockId)
{
    // removeOne() answers false when the block was not ticked. Appending only then keeps each id
    // in the list at most once.
    if (!state.selectedBlockIds.removeOne(blockId)) {
        state.selectedBlockIds.append(blockId);
    }
}

bool isTicked(const EmergencyOpsState& state, qint64 blockId)
{
    return state.selectedBlockIds.contains(blockId);
}

QString reasonValue(const EmergencyOpsState& state)
{
    for (const ClosureReason& reason : state.reasons) {
        // A missing code is compared in the form pickReason() stores it, so a picked reason
        // without a code is still found. A match without a label is passed over.
        if (reason.code.value_or(QString()) == state.reasonCode && reason.label) {
            return *reason.label;
        }
    }
    return state.reasonCode;
}

QString reasonActionLabel(const ClosureReason& reason)
{
    return reason.label.value_or(reason.code.value_or(QString()));
}

void pickReason(EmergencyOpsState& state, int index)
{
    if (index >= 0 && index < state.reasons.size()) {
        state.reasonCode = state.reasons[index].code.value_or(QString());
    }
}

QString closeButtonText(qsizetype ticked)
{
    // The spaces inside "Close " and " Blocks" belong to the translated texts; a translation
    // without them would run the words together.
    const QString blocks = ticked == 1 ? QObject::tr("1 Block")
                                       : QString::number(ticked) + QObject::tr(" Blocks");
    return QObject::tr("Close ") + blocks + u'\u2026';
}

bool closeEnabled(const EmergencyOpsState& state)
{
    // The second test keeps another closure from being started while one is under way.
    return !state.selectedBlockIds.isEmpty() && !state.closing;
}

std::optional<QString> customerMessage(const QString& typed)
{
    const QString message = typed.trimmed();
    // Tested after trimming, so a message of blanks alone counts as none.
    if (message.isEmpty()) {
        return std::nullopt;
    }
    return message;
}

void startClosing(EmergencyOpsState& state)
{
    state.closing = true;
    // Removes the previous closure's result, so it cannot be taken for the outcome of this one.
    state.resultText.reset();
}

QString closureResultText(const ClosureResult& result)
{
    return QObject::tr("Closed ") + plural(result.closed, QObject::tr("block"), QObject::tr("blocks")) +
           QStringLiteral(", ") + bookingCountText(result.affected) + QObject::tr(" affected.");
}

void applyClosure(EmergencyOpsState& state, const ClosureResult& result)
{
    state.resultText = closureResultText(result);
    state.resultIsError = false;
    // The ticked blocks were the ones just closed; clearing them also disables the close button
    // through closeEnabled().
    state.selectedBlockIds.clear();
    state.closing = false;
}

QString closureFailureText()
{
    return QObject::tr("Could not reach the server. Check the network.");
}

void failClosure(EmergencyOpsState& state, const std::optional<QString>& coreMessage)
{
    state.closing = false;
    // Trimming only decides whether the Core's text is blank; a text that is not blank is shown as
    // it came.
    state.resultText = coreMessage && !coreMessage->trimmed().isEmpty() ? *coreMessage
                                                                         : closureFailureText();
    state.resultIsError = true;
}

}  // namespace vorn
