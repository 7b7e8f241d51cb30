#pragma once

#include "models/server_theme.h"
#include "models/station_type.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

struct LocalOverrides;
struct StationConfig;

// --- Per-device overrides of a Core default ("Default" / "On" / "Off") ---------

// The selector's segment for an override: 0 "Default" (none), 1 "On", 2 "Off".
int overrideSegment(std::optional<bool> value);
// The override a segment stands for; none for "Default" and anything unknown.
std::optional<bool> overrideForSegment(int segment);
// "Core default: On" or "Core default: Off".
QString coreDefaultText(bool on);

// The station options as the page shows them. Only the camera takes its defaults
// from the Core's camera settings; every other station's default is on.
struct StationOptionsView {
    bool scheduleDefault = true;
    std::optional<bool> schedule;
    bool walkInDefault = true;
    std::optional<bool> walkIn;

    bool operator==(const StationOptionsView&) const = default;
};
StationOptionsView stationOptionsView(std::optional<StationType> station,
                                      const StationConfig& config,
                                      const LocalOverrides& overrides);

// --- Theme ---------------------------------------------------------------------

// Under the theme's name: "Following Core" without an override, otherwise
// "This device only (Core: " + the Core's theme name, "Default" without one, + ")".
QString themeSubtitle(const std::optional<QString>& overrideId,
                      const std::optional<ServerTheme>& coreTheme);

// One action of a picker: its label, what choosing it sets (none clears the
// device's own choice), and whether it is the current choice.
template <typename Value>
struct PickerChoice {
    QString label;
    std::optional<Value> value;
    bool current = false;

    bool operator==(const PickerChoice&) const = default;
};

// "Default — Core (name)" first ("Generic" without a Core theme), then the Core's
// themes in its order.
QList<PickerChoice<QString>> themeChoices(const std::optional<ServerTheme>& coreTheme,
                                          const QList<ServerTheme>& catalog,
                                          const std::optional<QString>& overrideId);

// --- Idle screensaver ----------------------------------------------------------

// How many slideshow pictures the device holds, or where to add them.
QString idleFooter(qsizetype pictureCount);
// "Core default (5 min)" while the device has no timeout of its own.
std::optional<QString> startAfterSubtitle(const LocalOverrides& overrides,
                                          const StationConfig& config);
// The minutes in force: "5 min".
QString startAfterValue(const LocalOverrides& overrides, const StationConfig& config);
// "Core default (5 minutes)" first, then 1, 2, 3, 5, 10, 15 and 30 minutes.
QList<PickerChoice<qint64>> idleTimeoutChoices(const LocalOverrides& overrides,
                                               const StationConfig& config);

// The transitions the selector offers, in its order.
const QStringList& idleTransitionNames();  // "fade", "slide", "zoom"
// The segment of a stored transition; -1 for a value outside the three.
int idleTransitionSegment(const QString& name);

}  // namespace vorn
