#pragma once

#include "json/json_readers.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

// The Core's station settings, joined from its fields, sections and stations
// documents. A default-built record is what is in force before the Core answers.
struct StationConfig {
    bool elfStationEnabled = true;
    bool combineHostAndCapture = false;
    bool combinePreviewAndPOS = false;
    bool autoCheckinWalkins = false;
    bool cameraScheduleEnabled = true;
    bool cameraWalkInEnabled = true;
    bool earlyArrivalEnabled = false;
    qint64 idleTimeoutMinutes = 5;
    bool stationColorCodingEnabled = false;
    bool testButton = false;
    bool showPromoCoinBadge = false;
    bool showBookedItemsOnCards = false;
    bool confirmPrePurchasesAtCheckin = false;
    bool editButtonEnabled = false;
    QHash<QString, QHash<QString, bool>> sectionVisibility;

    // Throws JsonError when a document holds a value of the wrong type.
    static StationConfig fromJson(const Json& fields, const Json& sections, const Json& stations);

    // False only when the Core hid that section of that station.
    bool sectionVisible(const QString& station, const QString& section) const;

    bool operator==(const StationConfig&) const = default;
};

// Settings of the entitlements desk.
struct EntitlementConfig {
    bool enabled = false;
    QString addMode = QStringLiteral("presets");  // "slider" or "presets"
    QList<qint64> presetValues{1};
    qint64 sliderMax = 10;

    static EntitlementConfig fromJson(const Json& document);

    bool operator==(const EntitlementConfig&) const = default;
};

}  // namespace vorn
