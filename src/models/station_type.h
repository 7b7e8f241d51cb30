#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// The job a device does at the event, in the order stations are offered to pick.
enum class StationType {
    host,
    kiosk,
    elf,
    camera,
    preview,
    checkout,
    overview,
    entitlements,
    santa,
    customerData,
};

const QList<StationType>& allStationTypes();

// The text that names the station to the Core and in the preference store.
QString stationId(StationType type);
QString stationLabel(StationType type);
QString stationDescription(StationType type);
// A Material Icons codepoint.
char16_t stationIcon(StationType type);

// The station whose id equals `id` exactly; none for any other text.
std::optional<StationType> stationTypeFromId(const QString& id);

}  // namespace vorn
