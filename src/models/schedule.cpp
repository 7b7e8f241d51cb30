/*
 * Reads the day's schedule from JSON and answers questions about the time of its slots.
 * ScheduleData reads blocks and slots, each slot reads its reservations, and those reuse the
 * package, saving and marker readers of registrations. Slot times stay in the text form received
 * and are split again at each call.
 */
#include "models/schedule.h"

#include "platform/clock.h"

namespace vorn {

using namespace json;

SlotReservation SlotReservation::fromJson(const Json& object)
{
    requireObject(object, "reservation");
    SlotReservation r;
    r.confirmationCode = optText(object, "confirmation_code");
    r.customerFirstName = textOr(object, "customer_first_name", {});
    r.customerLastName = textOr(object, "customer_last_name", {});
    // The member itself is passed as the fallback, so the default of 1 is written only in the
    // struct.
    r.partySize = truncatedOr(object, "party_size", r.partySize);
    r.isLocal = boolOr(object, "is_local", r.isLocal);
    r.status = optText(object, "status");
    r.localId = optTruncated(object, "local_id");
    r.isLate = boolOr(object, "is_late", r.isLate);
    r.stationMarker = StationMarkerPayload::optionalIn(object, "station_marker");
    r.orderText = optText(object, "order_text");
    // Older Cores name the table tag "table".
    r.bookingTable = optText(object, "booking_table");
    // The older key is consulted only when the newer one gave nothing, so "booking_table" wins
    // when both are sent.
    if (!r.bookingTable) {
        r.bookingTable = optText(object, "table");
    }
    r.addedPackages = AddedPackage::listFrom(given(object, "added_packages"));
    r.promoCode = optText(object, "promo_code");
    r.savings = Saving::listFrom(given(object, "savings"));
    // Checked for its type and then dropped, as a reservation has no field for it.
    optReal(object, "amount_prepaid");
    return r;
}

TimeSlot TimeSlot::fromJson(const Json& object)
{
    requireObject(object, "time slot");
    TimeSlot s;
    s.slotId = truncatedOr(object, "slot_id", s.slotId);
    s.serviceId = optTruncated(object, "service_id");
    s.startTime = textOr(object, "start_time", {});
    s.capacity = truncatedOr(object, "capacity", s.capacity);
    s.bookedCount = truncatedOr(object, "booked_count", s.bookedCount);
    s.reservations = listOf<SlotReservation>(object, "reservations", &SlotReservation::fromJson);
    return s;
}

qint64 TimeSlot::startMinutes() const
{
    // "14:05" gives 14 * 60 + 5 = 845. Further parts, such as seconds, are ignored.
    const QStringList parts = startTime.split(u':');
    if (parts.size() < 2) {
        return 0;
    }
    // toInt gives 0 for a part that is not a number, which is the rule.
    return qint64(parts[0].toInt()) * 60 + parts[1].toInt();
}

QString TimeSlot::displayTime() const
{
    const QStringList parts = startTime.split(u':');
    if (parts.size() < 2) {
        return startTime;
    }
    const int h = parts[0].toInt();
    // "00:30" becomes "12:30 AM", "12:00" becomes "12:00 PM" and "14:05" becomes "2:05 PM". The
    // minutes are copied as text, which keeps their leading zero.
    const int shown = h == 0 ? 12 : (h > 12 ? h - 12 : h);
    return QString::number(shown) + u':' + parts[1] +
           (h >= 12 ? QStringLiteral(" PM") : QStringLiteral(" AM"));
}

bool TimeSlot::isPast(QTime localTimeOfDay) const
{
    // The comparison is strict and in whole minutes: a slot at 14:05 is not past during 14:05 and
    // becomes past at 14:06.
    return startMinutes() < localTimeOfDay.hour() * 60 + localTimeOfDay.minute();
}

bool TimeSlot::isPast(const Clock& clock) const
{
    return isPast(clock.now().toLocalTime().time());
}

ScheduleBlock ScheduleBlock::fromJson(const Json& object)
{
    requireObject(object, "schedule block");
    ScheduleBlock b;
    b.serviceId = optTruncated(object, "service_id");
    b.serviceName = optText(object, "service_name");
    return b;
}

ScheduleData ScheduleData::fromJson(const Json& object)
{
    requireObject(object, "schedule");
    ScheduleData d;
    d.hasSchedule = boolOr(object, "has_schedule", d.hasSchedule);
    d.blocks = listOf<ScheduleBlock>(object, "blocks", &ScheduleBlock::fromJson);
    d.timeSlots = listOf<TimeSlot>(object, "time_slots", &TimeSlot::fromJson);
    // Only the type is checked; the date is not kept.
    optText(object, "schedule_date");
    return d;
}

QMap<qint64, QString> ScheduleData::serviceNames() const
{
    QMap<qint64, QString> names;
    for (const ScheduleBlock& block : blocks) {
        if (block.serviceId) {
            // insert replaces the value of a key already there, which is what lets the later block
            // win.
            names.insert(*block.serviceId, block.serviceName.value_or(QString()));
        }
    }
    return names;
}

}  // namespace vorn
