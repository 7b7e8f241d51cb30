#pragma once

// What both manager pages decide before they offer anything: whether this device
// may use them now, from the Core's capabilities answer.

#include "models/operations.h"

#include <QString>

#include <optional>

namespace vorn {

// The capabilities as a page holds them.
struct OpsCapabilityState {
    bool loaded = false;
    std::optional<QString> error;
    bool manager = false;
    bool training = false;
    bool cloudReady = false;

    bool operator==(const OpsCapabilityState&) const = default;
};

// What a page shows in place of its work, from the first case that applies.
enum class OpsGate { loading, error, notManager, training, ready, cloudRequired };
OpsGate opsGate(const OpsCapabilityState& capabilities);

// "Could not check capabilities."
QString capabilitiesErrorText();
// The capabilities taken from an answer that could be read.
OpsCapabilityState capabilitiesFrom(const OperationsCapabilities& answer);
// The capabilities after an answer that could not be read.
OpsCapabilityState unreadableCapabilities();

// A warning the page shows when it cannot be used: an orange icon, a title and why.
struct OpsWarning {
    char16_t icon = 0;
    QString title;
    QString message;

    bool operator==(const OpsWarning&) const = default;
};
// The warning titles and icons are the same on both pages; the messages are theirs.
OpsWarning opsWarning(OpsGate gate, const QString& message);

}  // namespace vorn
