/*
 * Reads the Core's settings documents into plain records and joins three of them into one
 * StationConfig. StationConfig::fromJson parses the fields, sections and stations documents
 * separately, then join copies what the app needs from each. Missing settings keep the defaults of
 * the records, and a section nobody mentions counts as visible. The entitlements document is read
 * on its own, with more tolerance for odd values.
 */
#include "models/station_config.h"

#include <cmath>

namespace vorn {

using namespace json;

StationSettings StationSettings::fromJson(const Json& stations)
{
    requireObject(stations, "stations document");
    StationSettings c;
    // Each fallback is the member's own current value, so the header's initialisers are the single
    // place where these defaults are set.
    c.elfStationEnabled = boolOr(stations, "elfStationEnabled", c.elfStationEnabled);
    c.combineHostAndCapture = boolOr(stations, "combineHostAndCapture", c.combineHostAndCapture);
    c.combinePreviewAndPOS = boolOr(stations, "combinePreviewAndPOS", c.combinePreviewAndPOS);
    c.autoCheckinWalkins = boolOr(stations, "autoCheckinWalkins", c.autoCheckinWalkins);
    c.cameraScheduleEnabled = boolOr(stations, "cameraScheduleEnabled", c.cameraScheduleEnabled);
    c.cameraWalkInEnabled = boolOr(stations, "cameraWalkInEnabled", c.cameraWalkInEnabled);
    c.idleTimeoutMinutes = truncatedOr(stations, "idleTimeoutMinutes", c.idleTimeoutMinutes);
    c.stationColorCodingEnabled =
        boolOr(stations, "stationColorCodingEnabled", c.stationColorCodingEnabled);
    c.testButton = boolOr(stations, "testButton", c.testButton);
    c.showPromoCoinBadge = boolOr(stations, "showPromoCoinBadge", c.showPromoCoinBadge);
    c.showBookedItemsOnCards = boolOr(stations, "showBookedItemsOnCards", c.showBookedItemsOnCards);
    c.confirmPrePurchasesAtCheckin =
        boolOr(stations, "confirmPrePurchasesAtCheckin", c.confirmPrePurchasesAtCheckin);
    // The edit switch is nested one level down, in "buttons"; without that object it stays off.
    if (const Json* buttons = objectOrNull(stations, "buttons")) {
        c.editButtonEnabled = boolOr(*buttons, "edit", false);
    }
    return c;
}

SectionVisibility SectionVisibility::fromJson(const Json& document)
{
    requireObject(document, "sections document");
    SectionVisibility v;
    for (const auto& [station, inner] : document.items()) {
        if (!inner.is_object()) {
            // A skipped station gets no entry at all, so sectionVisible shows all of its sections.
            continue;
        }
        QHash<QString, bool> shown;
        for (const auto& [section, value] : inner.items()) {
            // The type is tested first because get<bool> throws on anything else. The number 1 or
            // the text "true" is therefore stored as false and hides the section.
            shown.insert(toQString(section), value.is_boolean() && value.get<bool>());
        }
        v.sections.insert(toQString(station), shown);
    }
    return v;
}

StationConfig StationConfig::fromJson(const Json& fields, const Json& sections,
                                      const Json& stations)
{
    // All three documents are parsed before anything is joined, so an exception from one of them
    // leaves no half-filled record.
    const FieldConfig fieldConfig = FieldConfig::fromJson(fields);
    const SectionVisibility visibility = SectionVisibility::fromJson(sections);
    return join(StationSettings::fromJson(stations), visibility, fieldConfig);
}

StationConfig StationConfig::join(const StationSettings& stations,
                                  const SectionVisibility& sections, const FieldConfig& fields)
{
    StationConfig c;
    // Assigns the whole base part at once, so a setting added to StationSettings is carried over
    // without a change here.
    static_cast<StationSettings&>(c) = stations;
    c.earlyArrivalEnabled = fields.earlyArrivalEnabled;
    c.sectionVisibility = sections.sections;
    return c;
}

bool StationConfig::sectionVisible(const QString& station, const QString& section) const
{
    const auto outer = sectionVisibility.constFind(station);
    if (outer == sectionVisibility.cend()) {
        return true;
    }
    // A station that is listed without this section still shows it; only a stored false hides it.
    return outer->value(section, true);
}

namespace {

QList<qint64> presetValuesFrom(const Json* value)
{
    // Only a value that is not a list throws; unusable elements are dropped. Order and duplicates
    // are kept: [5, 2.9, "3", -1, "x"] gives 5, 2, 3.
    QList<qint64> result;
    if (value) {
        if (!value->is_array()) {
            throw JsonError("key \"presetValues\" is not a list");
        }
        for (const Json& element : *value) {
            qint64 n = 0;
            if (element.is_number_float()) {
                const double d = std::trunc(element.get<double>());
                // The limit lies just below 2^63 (about 9.223e18), which keeps the cast defined.
                // Larger floats become 0 and are dropped, whereas large unsigned integers are
                // capped at the maximum.
                n = std::abs(d) < 9.2e18 ? static_cast<qint64>(d) : 0;
            } else if (element.is_number_integer() && !element.is_number_unsigned()) {
                n = element.get<qint64>();
            } else if (element.is_number_unsigned()) {
                n = static_cast<qint64>(std::min<std::uint64_t>(
                    element.get<std::uint64_t>(), std::numeric_limits<qint64>::max()));
            } else {
                // Text must hold a whole number: "2.5" fails although the number 2.5 is cut to 2.
                // Other types go through their JSON form, so true becomes "true" and fails too.
                const QString text = element.is_string()
                                         ? toQString(element.get_ref<const std::string&>())
                                         : toQString(element.dump());
                bool ok = false;
                n = text.toLongLong(&ok);
                if (!ok) {
                    n = 0;
                }
            }
            // Zero also marks an unreadable element, so this one test removes those along with
            // real zeros and negatives.
            if (n > 0) {
                result.append(n);
            }
        }
    }
    // Guarantees at least one preset, even for a missing key or a list with nothing usable.
    if (result.isEmpty()) {
        result.append(1);
    }
    return result;
}

}  // namespace

EntitlementConfig EntitlementConfig::fromJson(const Json& document)
{
    requireObject(document, "entitlements document");
    EntitlementConfig c;
    const Json* enabled = given(document, "enabled");
    // A value of another type reads as off instead of throwing, unlike the switches in
    // StationSettings.
    c.enabled = enabled && enabled->is_boolean() && enabled->get<bool>();
    const Json* addMode = given(document, "addMode");
    // Only the exact text "slider" selects the slider; a missing key, another type or "Slider"
    // gives presets.
    c.addMode =
        addMode && addMode->is_string() && addMode->get_ref<const std::string&>() == "slider"
            ? QStringLiteral("slider")
            : QStringLiteral("presets");
    c.presetValues = presetValuesFrom(given(document, "presetValues"));
    c.sliderMax = truncatedOr(document, "sliderMax", c.sliderMax);
    return c;
}

}  // namespace vorn
