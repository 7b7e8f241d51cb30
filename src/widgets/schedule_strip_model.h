#pragma once

// What the schedule strip shows, computed apart from how it is drawn: which slots
// and reservations are visible, the totals, the service labels, each card's look
// and each reservation's line.

#include "models/schedule.h"

#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace vorn {

// The facts the strip is drawn from, filled by its owner on every render.
struct ScheduleFacts {
    bool showSchedule = false;
    std::optional<ScheduleData> schedule{};
    bool earlyArrivalEnabled = false;
    QTime now{};  // local time of day, to the minute: which slots are past

    bool operator==(const ScheduleFacts&) const = default;
};

// What the strip keeps of its own while its station is shown.
struct StripState {
    bool expanded = true;
    bool showPast = false;
    std::optional<qint64> selectedSlotId{};
};

enum class SlotBorder { plain, late, selected };

enum class ScheduleAction { checkIn, here, cancel };

// One reservation row.
struct ReservationView {
    SlotReservation reservation{};
    QString name{};  // with " +N" for the rest of the party
    bool struck = false;
    // Only in the selected slot: a local reservation's progress…
    std::optional<QString> progress{};
    // …or a cloud reservation's chips.
    QList<ScheduleAction> actions{};

    bool operator==(const ReservationView&) const = default;
};

// One slot card.
struct SlotView {
    qint64 slotId = 0;
    QString time{};
    bool serviceLineShown = false;  // two or more services show
    QString serviceLine{};          // the slot's service, upper-cased
    QString count{};        // booked "/" capacity
    bool full = false;      // booked reaches capacity: the count is red
    bool past = false;
    SlotBorder border = SlotBorder::plain;
    QList<ReservationView> reservations{};
    QString emptyText{};  // "Passed" or "Available" when no reservation shows

    bool operator==(const SlotView&) const = default;
};

struct StripView {
    bool shown = false;
    qint64 booked = 0;
    qint64 capacity = 0;
    QString serviceName{};  // the single service's name, or empty
    QList<SlotView> cards{};

    bool operator==(const StripView&) const = default;
};

// All reservations with `showPast`, else those not finished.
QList<SlotReservation> visibleReservations(const TimeSlot& slot, bool showPast);
// All slots with `showPast`, else those not past and past ones that still hold a
// visible reservation; in the schedule's order.
QList<TimeSlot> visibleSlots(const ScheduleData& schedule, bool showPast, QTime now);
// "Ada Lovelace +2" for a party of three.
QString reservationName(const SlotReservation& reservation);
// A local reservation's progress: "waiting" while registered, else the status
// with spaces for underscores; none without a status.
std::optional<QString> reservationProgress(const SlotReservation& reservation);
// The chips a cloud reservation offers; "Here" only with early arrival.
QList<ScheduleAction> reservationActions(bool earlyArrivalEnabled);
QString actionLabel(ScheduleAction action);

StripView stripView(const ScheduleFacts& facts, const StripState& state);

}  // namespace vorn
