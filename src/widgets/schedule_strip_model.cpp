/*
 * Turns the schedule facts and the strip's own state into a plain description of what to draw,
 * without touching a widget. stripView drives the work: it filters the slots, totals them, decides
 * where the service name belongs, then builds one card per remaining slot with the help of the
 * smaller functions. Nothing is kept between calls, and the current time arrives with the facts.
 */
#include "widgets/schedule_strip_model.h"

#include <QObject>
#include <QSet>

namespace vorn {

QList<SlotReservation> visibleReservations(const TimeSlot& slot, bool showPast)
{
    if (showPast) {
        return slot.reservations;
    }
    QList<SlotReservation> shown;
    for (const SlotReservation& r : slot.reservations) {
        if (!r.isFinished()) {
            shown.append(r);
        }
    }
    return shown;
}

QList<TimeSlot> visibleSlots(const ScheduleData& schedule, bool showPast, QTime now)
{
    if (showPast) {
        return schedule.timeSlots;
    }
    QList<TimeSlot> shown;
    for (const TimeSlot& slot : schedule.timeSlots) {
        // A past slot stays while it still holds an unfinished reservation, so hiding the past
        // doesn't hide open work.
        if (!slot.isPast(now) || !visibleReservations(slot, false).isEmpty()) {
            shown.append(slot);
        }
    }
    return shown;
}

QString reservationName(const SlotReservation& reservation)
{
    QString name = reservation.fullName();
    // The party size includes the named person: 4 gives " +3", while 1 or less adds nothing.
    if (reservation.partySize >= 2) {
        name += QStringLiteral(" +") + QString::number(reservation.partySize - 1);
    }
    return name;
}

std::optional<QString> reservationProgress(const SlotReservation& reservation)
{
    if (!reservation.status) {
        return std::nullopt;
    }
    if (*reservation.status == u"registered") {
        return QObject::tr("waiting");
    }
    // Works on a copy because replace edits in place; a status such as "a_b" reads "a b",
    // untranslated.
    QString progress = *reservation.status;
    return progress.replace(u'_', u' ');
}

QList<ScheduleAction> reservationActions(bool earlyArrivalEnabled)
{
    if (earlyArrivalEnabled) {
        return {ScheduleAction::checkIn, ScheduleAction::here, ScheduleAction::cancel};
    }
    return {ScheduleAction::checkIn, ScheduleAction::cancel};
}

QString actionLabel(ScheduleAction action)
{
    switch (action) {
    case ScheduleAction::checkIn:
        return QObject::tr("Check In");
    case ScheduleAction::here:
        return QObject::tr("Here");
    case ScheduleAction::cancel:
        return QObject::tr("Cancel");
    }
    return {};
}

namespace {

ReservationView reservationView(const SlotReservation& r, bool selected, bool earlyArrival)
{
    ReservationView view;
    view.reservation = r;
    view.name = reservationName(r);
    view.struck = r.isCancelled();
    // Outside the selected slot both progress and actions stay unset.
    if (selected) {
        if (r.isLocal) {
            view.progress = reservationProgress(r);
        } else {
            view.actions = reservationActions(earlyArrival);
        }
    }
    return view;
}

}  // namespace

StripView stripView(const ScheduleFacts& facts, const StripState& state)
{
    StripView view;
    // The order matters: the schedule is tested for presence before it is dereferenced.
    if (!facts.showSchedule || !facts.schedule || !facts.schedule->hasSchedule ||
        facts.schedule->timeSlots.isEmpty()) {
        return view;
    }
    const QList<TimeSlot> visible = visibleSlots(*facts.schedule, state.showPast, facts.now);
    if (visible.isEmpty()) {
        return view;
    }
    view.shown = true;

    const QMap<qint64, QString> names = facts.schedule->serviceNames();
    const auto nameOf = [&names](const TimeSlot& slot) {
        return slot.serviceId ? names.value(*slot.serviceId) : QString();
    };
    // Unnamed slots don't count here. One distinct name goes to the strip as a whole, two or more
    // put a service line on each card, and none shows no name.
    QSet<QString> distinct;
    // Totals cover the visible slots only, so they can change with showPast.
    for (const TimeSlot& slot : visible) {
        view.booked += slot.bookedCount;
        view.capacity += slot.capacity;
        if (const QString name = nameOf(slot); !name.isEmpty()) {
            distinct.insert(name);
        }
    }
    if (distinct.size() == 1) {
        view.serviceName = *distinct.cbegin();
    }
    const bool perCard = distinct.size() >= 2;

    for (const TimeSlot& slot : visible) {
        SlotView card;
        card.slotId = slot.slotId;
        card.time = slot.displayTime();
        card.serviceLineShown = perCard;
        card.serviceLine = perCard ? nameOf(slot).toUpper() : QString();
        card.count = QString::number(slot.bookedCount) + u'/' + QString::number(slot.capacity);
        // A capacity of 0 counts as full, since 0 >= 0.
        card.full = slot.bookedCount >= slot.capacity;
        card.past = slot.isPast(facts.now);
        const bool selected = state.selectedSlotId == slot.slotId;
        const QList<SlotReservation> shown = visibleReservations(slot, state.showPast);
        bool late = false;
        for (const SlotReservation& r : shown) {
            late = late || r.isLate;
            card.reservations.append(reservationView(r, selected, facts.earlyArrivalEnabled));
        }
        // Selection outranks lateness, and only the reservations shown can make a slot late.
        card.border = selected ? SlotBorder::selected : late ? SlotBorder::late : SlotBorder::plain;
        // Tested after filtering, so a slot with only finished reservations can read "Available".
        // "Passed" needs showPast, because visibleSlots otherwise drops past slots with nothing to
        // show.
        if (shown.isEmpty()) {
            card.emptyText = card.past ? QObject::tr("Passed") : QObject::tr("Available");
        }
        view.cards.append(card);
    }
    return view;
}

}  // namespace vorn
