#pragma once

// What the four working queue stations (elf, camera, preview, checkout) show and
// which moves their buttons make, decided apart from how it is drawn.

#include "models/registration.h"
#include "models/stage_move.h"
#include "models/station_config.h"
#include "theme/tint.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

enum class QueueStationKind { elf, camera, preview, checkout };

struct QueueStationLook {
    QString stationId;                 // "elf", "camera", …: the search's station name
    QString title;                     // "Camera Queue"
    Tint tint = Tint::accent;          // of the count pill
    char16_t emptyIcon = 0;
    QString emptyTitle;
    bool hasSearch = false;
    // The elf's empty state takes the whole screen: no title above it.
    bool emptyHidesTitle = false;
};
QueueStationLook queueStationLook(QueueStationKind kind);

// Waiting here means `isQueueActive` is exactly false; true or absent is started.
bool isWaiting(const Registration& registration);

// The card's one button. `confirm`: the camera asks "Confirm Customer" first.
struct CardAction {
    QString label;
    StageMove move;
    bool confirm = false;

    bool operator==(const CardAction&) const = default;
};
CardAction cardActionFor(QueueStationKind kind, const Registration& registration);

// The buttons of the customer detail page opened from this station.
struct StationDetailAction {
    QString label;
    Tint color;
    StageMove move;

    bool operator==(const StationDetailAction&) const = default;
};
QList<StationDetailAction> detailActionsFor(QueueStationKind kind, const Registration& registration);

// The camera's empty queue message, by whether walk-ins are offered.
QString cameraEmptyMessage(bool showWalkIn);

// One section of the camera's side panel.
struct SidebarSection {
    QString key;  // "preview", "checkout", "completed": its key in the sections configuration
    QString title;
    Tint dot;
    QList<Registration> entries;
    bool retakeButtons = false;  // "Completed" entries offer "Retake"
};

// The side panel's visible sections, in order; empty when the configuration
// hides all three (then there is no panel). "Completed" lists the last 20 of the
// day's completed customers, the last listed first.
QList<SidebarSection> cameraSidebar(const QList<Registration>& registrations,
                                    const StationConfig& config);

}  // namespace vorn
