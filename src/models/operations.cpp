/*
 * Converts the answers to manager operations into plain values. Each fromJson first insists on an
 * object, then reads its keys; the two helpers at the top convert single list entries and are
 * handed to listOf.
 */
#include "models/operations.h"

namespace vorn {

using namespace json;

namespace {

// Works on a default block, so a label that is absent or not text stays "Block", and an id or
// count without a usable number becomes 0.
OperationsBlock blockFrom(const Json& object)
{
    OperationsBlock b;
    if (const Json* id = given(object, "block_id")) {
        b.blockId = truncatedNumber(*id).value_or(0);
    }
    b.label = textIfText(given(object, "label")).value_or(b.label);
    if (const Json* count = given(object, "count")) {
        b.count = truncatedNumber(*count).value_or(0);
    }
    return b;
}

// Code and label are read independently, so a reason may carry one without the other.
ClosureReason reasonFrom(const Json& object)
{
    return {textIfText(given(object, "code")), textIfText(given(object, "label"))};
}

}  // namespace

OperationsCapabilities OperationsCapabilities::fromJson(const Json& answer)
{
    requireObject(answer, "capabilities answer");
    OperationsCapabilities c;
    c.manager = boolOr(answer, "manager", false);
    c.training = boolOr(answer, "training", false);
    c.cloudReady = boolOr(answer, "cloud_ready", false);
    if (const Json* choices = given(answer, "minute_choices")) {
        // An absent key skips this and leaves the choices empty; only a value that is present but
        // no list is refused.
        if (!choices->is_array()) {
            wrongType("minute_choices", "a list");
        }
        for (const Json& choice : *choices) {
            c.minuteChoices.append(truncatedValue(choice, "minute_choices"));
        }
    }
    return c;
}

OperationsBlocks OperationsBlocks::fromJson(const Json& answer)
{
    requireObject(answer, "blocks answer");
    OperationsBlocks b;
    b.blocks = listOf<OperationsBlock>(answer, "blocks", &blockFrom);
    b.reasons = listOf<ClosureReason>(answer, "reasons", &reasonFrom);
    b.defaultMessage = textOr(answer, "default_message", {});
    return b;
}

ClosureResult ClosureResult::fromJson(const Json& answer)
{
    requireObject(answer, "closure answer");
    return {truncatedOr(answer, "closed", 0), truncatedOr(answer, "affected", 0)};
}

NotificationResult NotificationResult::fromJson(const Json& answer)
{
    requireObject(answer, "notification answer");
    return {boolOr(answer, "error", false), optText(answer, "message")};
}

}  // namespace vorn
