#pragma once

#include "json/json_readers.h"
#include "models/registration.h"

#include <QMap>
#include <QTime>

namespace vorn {

class Clock;

// One reservation in a slot: a cloud booking (made online, addressed by its
// confirmation code) or a local one (a registration of this event holding a
// reservation time, whose progress is the registration's status).
struct SlotReservation {
    std::optional<QString> confirmationCode{};
    QString customerFirstName{};
    QString customerLastName{};
    qint64 partySize = 1;
    bool isLocal = false;
    std::optional<QString> status{};  // a local reservation's registration status
    std::optional<qint64> localId{};  // a local reservation's registration id
    bool isLate = false;
    std::optional<StationMarkerPayload> stationMarker{};
    std::optional<QString> orderText{};
    std::optional<QString> bookingTable{};
    QList<AddedPackage> addedPackages{};
    std::optional<QString> promoCode{};
    QList<Saving> savings{};

    static SlotReservation fromJson(const Json& object);

    // The first name, one space and the last name (the space is always there).
    QString fullName() const { return customerFirstName + u' ' + customerLastName; }
    // Only a local reservation follows a registration's status; a cloud booking
    // is never cancelled or finished here, whatever it says.
    bool isCancelled() const { return isLocal && status == u"cancelled"; }
    bool isFinished() const { return isLocal && (status == u"complete" || status == u"cancelled"); }
    QStringList promoCodes() const { return promoCodesFrom(promoCode, savings); }
    bool hasPromo() const { return !promoCodes().isEmpty(); }

    bool operator==(const SlotReservation&) const = default;
};

// One slot of the day.
struct TimeSlot {
    qint64 slotId = 0;
    std::optional<qint64> serviceId{};
    QString startTime{};  // "H:MM" or "HH:MM", 24-hour clock
    qint64 capacity = 0;
    qint64 bookedCount = 0;
    QList<SlotReservation> reservations{};

    static TimeSlot fromJson(const Json& object);

    // Minutes after midnight; 0 when `startTime` has no colon. A part that is not
    // a number counts as 0.
    qint64 startMinutes() const;
    // `startTime` on a 12-hour clock ("2:05 PM"); unchanged when it has no colon.
    QString displayTime() const;
    // Compares with the time of day only: the schedule's date is not considered.
    bool isPast(QTime localTimeOfDay) const;
    bool isPast(const Clock& clock) const;

    bool operator==(const TimeSlot&) const = default;
};

// One service the day's slots belong to.
struct ScheduleBlock {
    std::optional<qint64> serviceId{};
    std::optional<QString> serviceName{};

    static ScheduleBlock fromJson(const Json& object);

    bool operator==(const ScheduleBlock&) const = default;
};

// The day's plan: slots and the reservations booked into them. Every number is
// any JSON number, truncated.
struct ScheduleData {
    bool hasSchedule = false;
    QList<ScheduleBlock> blocks{};
    QList<TimeSlot> timeSlots{};

    static ScheduleData fromJson(const Json& object);

    // Service id → name from `blocks` in order; a later block with the same id
    // wins, a block without a name gives "", a block without an id is skipped.
    QMap<qint64, QString> serviceNames() const;

    bool operator==(const ScheduleData&) const = default;
};

}  // namespace vorn
