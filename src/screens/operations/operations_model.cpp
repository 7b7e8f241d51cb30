/*
 * Turns the Core's capabilities answer, or its failure, into an OpsCapabilityState, reduces that
 * to one gate, and words the warning for the gates that block a page.
 */
#include "screens/operations/operations_model.h"

#include "theme/icons.h"

#include <QObject>

namespace vorn {

OpsGate opsGate(const OpsCapabilityState& c)
{
    // The order matters: a state not yet loaded, or one with an error, also has manager false and
    // would otherwise read as notManager.
    if (!c.loaded) {
        return OpsGate::loading;
    }
    if (c.error) {
        return OpsGate::error;
    }
    if (!c.manager) {
        return OpsGate::notManager;
    }
    if (c.training) {
        return OpsGate::training;
    }
    return c.cloudReady ? OpsGate::ready : OpsGate::cloudRequired;
}

QString capabilitiesErrorText()
{
    return QObject::tr("Could not check capabilities.");
}

OpsCapabilityState capabilitiesFrom(const OperationsCapabilities& answer)
{
    // Filled by position, so the three flags must keep the struct's order; swapping two would
    // still compile.
    return {true, std::nullopt, answer.manager, answer.training, answer.cloudReady};
}

OpsCapabilityState unreadableCapabilities()
{
    OpsCapabilityState c;
    c.loaded = true;
    c.error = capabilitiesErrorText();
    return c;
}

OpsWarning opsWarning(OpsGate gate, const QString& message)
{
    switch (gate) {
    case OpsGate::notManager:
        return {icons::lock, QObject::tr("Not a Manager Device"), message};
    case OpsGate::training:
        return {icons::menuBook, QObject::tr("Training Mode Active"), message};
    case OpsGate::cloudRequired:
        return {icons::warning, QObject::tr("Cloud Sync Required"), message};
    // These gates have no warning and get an empty one, with icon 0.
    case OpsGate::loading:
    case OpsGate::error:
    case OpsGate::ready:
        break;
    }
    return {};
}

}  // namespace vorn
