#pragma once

#include "json/json_readers.h"
#include "models/field_config.h"

#include <QHash>
#include <QList>
#include <QString>

namespace vorn {

// The Core's stations document: how the stations of this event are tuned.
struct StationSettings {
    bool elfStationEnabled = true;
    bool combineHostAndCapture = false;
    bool combinePreviewAndPOS = false;
    bool autoCheckinWalkins = false;
    bool cameraScheduleEnabled = true;
    bool cameraWalkInEnabled = true;
    qint64 idleTimeoutMinutes = 5;
    bool stationColorCodingEnabled = false;
    bool testButton = false;
    bool showPromoCoinBadge = false;
    bool showBookedItemsOnCards = false;
    bool confirmPrePurchasesAtCheckin = false;
    bool editButtonEnabled = false;

    // Throws JsonError when the document holds a value of the wrong type.
    static StationSettings fromJson(const Json& stations);

    bool operator==(const StationSettings&) const = default;
};

// The Core's sections document: which lists each station shows. Station → section
// → shown; a value other than the JSON literal true hides the section.
struct SectionVisibility {
    QHash<QString, QHash<QString, bool>> sections;

    // Entries whose value is not an object are skipped.
    static SectionVisibility fromJson(const Json& document);

    bool operator==(const SectionVisibility&) const = default;
};

// The Core's station settings, joined from its fields, sections and stations
// documents. A default-built record is what is in force before the Core answers.
struct StationConfig : StationSettings {
    bool earlyArrivalEnabled = false;
    QHash<QString, QHash<QString, bool>> sectionVisibility;

    // Throws JsonError when a document holds a value of the wrong type.
    static StationConfig fromJson(const Json& fields, const Json& sections, const Json& stations);
    static StationConfig join(const StationSettings& stations, const SectionVisibility& sections,
                              const FieldConfig& fields);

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
