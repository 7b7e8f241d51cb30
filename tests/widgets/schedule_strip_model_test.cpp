/*
 * Checks how stripView turns a day's schedule, the current time and the strip's own state into
 * what is drawn. Small builders make reservations and slots, factsWith wraps them into facts, and
 * each test compares fields of the resulting view. The state passed beside the facts carries the
 * fold, the "show past" switch and the selected slot. Visibility comes first: totals and service
 * names follow from the slots that remain.
 */
#include "widgets/schedule_strip_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The "now" of every schedule built here. A slot that starts before it is past, one that starts
// exactly at it is not.
const QTime tenOClock(10, 0);

// A booking from the cloud has a confirmation code but neither the local flag nor a status, so
// nothing in it can mark it as finished.
SlotReservation cloud(const char* first, qint64 party = 1)
{
    SlotReservation r;
    r.confirmationCode = QStringLiteral("MRD-%1").arg(QLatin1String(first));
    r.customerFirstName = QString::fromUtf8(first);
    r.customerLastName = QStringLiteral("Ng");
    r.partySize = party;
    return r;
}

// A local reservation carries a status instead of a code. All share the same local id, so tests
// tell them apart by name or position.
SlotReservation local(const char* first, const char* status)
{
    SlotReservation r;
    r.customerFirstName = QString::fromUtf8(first);
    r.customerLastName = QStringLiteral("Berg");
    r.isLocal = true;
    r.status = QString::fromLatin1(status);
    r.localId = 7;
    return r;
}

// The booked count is given apart from the reservations, because the model takes it as it stands.
// A slot may say 3 of 4 and list a single reservation.
TimeSlot slot(qint64 id, const char* start, qint64 booked, qint64 capacity,
              QList<SlotReservation> reservations = {}, std::optional<qint64> service = {})
{
    TimeSlot s;
    s.slotId = id;
    s.serviceId = service;
    s.startTime = QString::fromLatin1(start);
    s.bookedCount = booked;
    s.capacity = capacity;
    s.reservations = std::move(reservations);
    return s;
}

// Sets everything the strip needs to appear, so that a test can take away one condition at a time.
ScheduleFacts factsWith(QList<TimeSlot> daySlots, QList<ScheduleBlock> blocks = {})
{
    ScheduleFacts facts;
    facts.showSchedule = true;
    facts.schedule = ScheduleData{.hasSchedule = true, .blocks = blocks, .timeSlots = daySlots};
    facts.now = tenOClock;
    return facts;
}

QList<qint64> slotIds(const StripView& view)
{
    QList<qint64> ids;
    for (const SlotView& s : view.cards) {
        ids.append(s.slotId);
    }
    return ids;
}

// Slot 1 hides because both its reservations are finished, slot 4 because it is past and empty.
// Slots 2, 3, 5 and 6 stay, which gives 1 + 1 + 0 + 1 = 3 booked and 4 times 4 = 16 places. Slot 6
// is still to come, so its card stays even though its one reservation is hidden.
TEST(ScheduleStripModel, PastSlotsShowOnlyWhileTheyHoldSomethingUnfinished)
{
    const ScheduleFacts facts = factsWith({
        slot(1, "9:00", 2, 4, {local("Ada", "complete"), local("Bo", "cancelled")}),
        slot(2, "9:15", 1, 4, {cloud("Cy")}),  // a cloud booking is never finished
        slot(3, "9:30", 1, 4, {local("Di", "checked_in")}),
        slot(4, "9:45", 0, 4),
        slot(5, "10:00", 0, 4),  // starts now: not past
        slot(6, "11:00", 1, 4, {local("Ed", "complete")}),
    });
    const StripView hiding = stripView(facts, {});
    EXPECT_EQ(slotIds(hiding), (QList<qint64>{2, 3, 5, 6}));
    EXPECT_TRUE(hiding.cards.last().reservations.isEmpty()) << "finished ones hide in any slot";
    EXPECT_EQ(hiding.cards.last().emptyText, "Available");
    // The totals count the visible slots only.
    EXPECT_EQ(hiding.booked, 3);
    EXPECT_EQ(hiding.capacity, 16);

    // Showing the past also brings back the finished reservations inside the slots, not just the
    // past cards.
    const StripView all = stripView(facts, {.expanded = true, .showPast = true});
    EXPECT_EQ(slotIds(all), (QList<qint64>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(all.cards[0].reservations.size(), 2);
    EXPECT_TRUE(all.cards[0].reservations[1].struck) << "a cancelled local one is struck";
    EXPECT_FALSE(all.cards[0].reservations[0].struck);
    EXPECT_TRUE(all.cards[0].past);
    EXPECT_EQ(all.cards[3].emptyText, "Passed");
}

// The strip disappears as a whole when no card is left, whether the slots are hidden, missing,
// switched off or not loaded yet.
TEST(ScheduleStripModel, NothingToShowHidesTheWholeStrip)
{
    const ScheduleFacts onlyDone =
        factsWith({slot(1, "8:00", 1, 4, {local("Ada", "complete")}), slot(2, "9:00", 0, 4)});
    EXPECT_FALSE(stripView(onlyDone, {}).shown) << "every slot hidden hides the header too";
    EXPECT_TRUE(stripView(onlyDone, {.expanded = true, .showPast = true}).shown);

    ScheduleFacts off = factsWith({slot(1, "11:00", 0, 4)});
    off.showSchedule = false;
    EXPECT_FALSE(stripView(off, {}).shown);
    // Copied from the switched-off facts and switched on again, so that the missing schedule is
    // the one reason left for hiding.
    ScheduleFacts noSchedule = off;
    noSchedule.showSchedule = true;
    noSchedule.schedule->hasSchedule = false;
    EXPECT_FALSE(stripView(noSchedule, {}).shown);
    EXPECT_FALSE(stripView(factsWith({}), {}).shown) << "no slots at all";
    ScheduleFacts unloaded = factsWith({});
    unloaded.schedule.reset();
    EXPECT_FALSE(stripView(unloaded, {}).shown);
}

// A slot is full when its booked count reaches or passes its capacity: 5 of 4 is full, and so is 0
// of 0. The border follows another order, selected before late before plain, and fullness does not
// change it.
TEST(ScheduleStripModel, CardsTellFullnessLatenessAndSelection)
{
    SlotReservation late = cloud("Ada");
    late.isLate = true;
    const ScheduleFacts facts = factsWith({
        slot(1, "11:00", 4, 4),
        slot(2, "11:15", 3, 4, {late}),
        slot(3, "14:05", 5, 4, {late}),
        slot(4, "00:30", 0, 0),
    });
    // The 00:30 slot is past and empty at 10:00, so it would have no card here without showPast,
    // and the fourth index would be out of range.
    const StripView view = stripView(facts, {.expanded = true, .showPast = true,
                                             .selectedSlotId = 3});
    EXPECT_TRUE(view.cards[0].full);
    EXPECT_EQ(view.cards[0].count, "4/4");
    EXPECT_FALSE(view.cards[1].full);
    EXPECT_EQ(view.cards[1].count, "3/4");
    EXPECT_TRUE(view.cards[2].full) << "overbooked";
    EXPECT_TRUE(view.cards[3].full) << "no capacity";
    EXPECT_EQ(view.cards[0].border, SlotBorder::plain);
    EXPECT_EQ(view.cards[1].border, SlotBorder::late);
    EXPECT_EQ(view.cards[2].border, SlotBorder::selected) << "selection wins over lateness";
    EXPECT_EQ(view.cards[2].time, "2:05 PM");
    EXPECT_EQ(view.cards[3].time, "12:30 AM");
}

TEST(ScheduleStripModel, ReservationLines)
{
    // The suffix counts the companions, so a party of 3 reads "+2". A party of 1 or 0 gets none,
    // which keeps "+0" and "+-1" off the card.
    EXPECT_EQ(reservationName(cloud("Ada", 3)), "Ada Ng +2");
    EXPECT_EQ(reservationName(cloud("Ada", 2)), "Ada Ng +1");
    EXPECT_EQ(reservationName(cloud("Ada", 1)), "Ada Ng");
    EXPECT_EQ(reservationName(cloud("Ada", 0)), "Ada Ng");
    // The two names are joined by a blank even when both are missing.
    EXPECT_EQ(reservationName(SlotReservation{}), " ");

    // "registered" has a wording of its own; the other statuses shown here just have their
    // underscores turned into blanks.
    EXPECT_EQ(reservationProgress(local("A", "registered")), "waiting");
    EXPECT_EQ(reservationProgress(local("A", "elf_processed")), "elf processed");
    EXPECT_EQ(reservationProgress(local("A", "no_show")), "no show");
    SlotReservation noStatus = local("A", "");
    noStatus.status.reset();
    EXPECT_EQ(reservationProgress(noStatus), std::nullopt);
}

// Chips belong to cloud bookings and progress to local ones, and both are checked on the selected
// card. The loop runs the same facts with early arrival off and on.
TEST(ScheduleStripModel, OnlyTheSelectedSlotOffersProgressAndChips)
{
    const ScheduleFacts base =
        factsWith({slot(1, "11:00", 2, 4, {cloud("Ada"), local("Bo", "registered")}),
                   slot(2, "11:15", 1, 4, {cloud("Cy")})});
    for (bool early : {false, true}) {
        ScheduleFacts facts = base;
        facts.earlyArrivalEnabled = early;
        const StripView view = stripView(facts, {.expanded = true, .showPast = false,
                                                 .selectedSlotId = 1});
        // Early arrival adds its chip between the other two, so the order is checked as well as
        // the set.
        const auto expected = early ? QList{ScheduleAction::checkIn, ScheduleAction::here,
                                            ScheduleAction::cancel}
                                    : QList{ScheduleAction::checkIn, ScheduleAction::cancel};
        EXPECT_EQ(view.cards[0].reservations[0].actions, expected) << "early arrival " << early;
        EXPECT_EQ(view.cards[0].reservations[0].progress, std::nullopt);
        EXPECT_TRUE(view.cards[0].reservations[1].actions.isEmpty()) << "local: no chips";
        EXPECT_EQ(view.cards[0].reservations[1].progress, "waiting");
        EXPECT_TRUE(view.cards[1].reservations[0].actions.isEmpty()) << "not selected";
    }
}

// A single service name among the visible slots goes to the header; two or more put a service line
// on the cards instead. Slots without a service, or whose service has no name, do not count
// towards the number.
TEST(ScheduleStripModel, ServiceNamesLabelTheHeaderOrEachCard)
{
    const QList<ScheduleBlock> blocks = {{.serviceId = 1, .serviceName = QStringLiteral("Santa")},
                                         {.serviceId = 2, .serviceName = QStringLiteral("Pets")},
                                         {.serviceId = 3, .serviceName = std::nullopt}};
    const StripView one =
        stripView(factsWith({slot(1, "11:00", 0, 4, {}, 1), slot(2, "11:30", 0, 4, {}, 3),
                             slot(3, "12:00", 0, 4)},
                            blocks),
                  {});
    EXPECT_EQ(one.serviceName, "Santa");
    EXPECT_FALSE(one.cards[0].serviceLineShown);

    // Service 9 matches no block. Its card still gets the line, left blank, since the line is
    // switched on for the whole strip.
    const StripView two = stripView(
        factsWith({slot(1, "11:00", 0, 4, {}, 1), slot(2, "11:30", 0, 4, {}, 2),
                   slot(3, "12:00", 0, 4, {}, 9)},
                  blocks),
        {});
    EXPECT_EQ(two.serviceName, "");
    EXPECT_TRUE(two.cards[0].serviceLineShown);
    EXPECT_EQ(two.cards[0].serviceLine, "SANTA");
    EXPECT_EQ(two.cards[1].serviceLine, "PETS");
    EXPECT_EQ(two.cards[2].serviceLine, "") << "an unknown service has no name";

    // Only the services of the visible slots count.
    const StripView pastPets = stripView(
        factsWith({slot(1, "11:00", 0, 4, {}, 1), slot(2, "9:00", 0, 4, {}, 2)}, blocks), {});
    EXPECT_EQ(pastPets.serviceName, "Santa");
    const StripView none = stripView(factsWith({slot(1, "11:00", 0, 4, {}, 3)}, blocks), {});
    EXPECT_EQ(none.serviceName, "");
    EXPECT_FALSE(none.cards[0].serviceLineShown);
}

}  // namespace
