/*
 * Checks how schedule JSON becomes ScheduleData, TimeSlot and SlotReservation values, and what
 * these then derive: shown times, minutes since midnight, promo codes and status flags. The
 * helpers schedule() and reservation() parse a literal and hand it to fromJson, while other tests
 * fill the structs directly and so reach the derived methods without any JSON. Together the cases
 * draw the line between input that falls back to a default and input that throws JsonError.
 */
#include "models/schedule.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

ScheduleData schedule(std::string_view text)
{
    return ScheduleData::fromJson(json::parse(text));
}

SlotReservation reservation(std::string_view text)
{
    return SlotReservation::fromJson(json::parse(text));
}

TEST(Schedule, ReadsTheWholeAnswer)
{
    // The fractional 11.9 and 3.7 are cut, not rounded: they come out as slot id 11 and party size
    // 3, where rounding would give 12 and 4.
    const ScheduleData d = schedule(R"({
        "has_schedule": true, "schedule_date": "2026-12-16",
        "blocks": [{"service_id": 3, "service_name": "Santa Photos"}, {"service_name": "Misc"}],
        "time_slots": [
          {"slot_id": 11.9, "service_id": 3, "start_time": "9:00", "capacity": 4,
           "booked_count": 1, "reservations": [
             {"confirmation_code": "MRD-77", "customer_first_name": "Zoë",
              "customer_last_name": "Ng", "party_size": 3.7, "is_local": false,
              "status": "confirmed", "is_late": true, "order_text": "Gold",
              "station_marker": {"booking_type": "corporate"}, "promo_code": "JOY",
              "added_packages": [{"label": "Gold"}], "savings": [{"code": "ELF"}],
              "amount_prepaid": 19.5, "booking_table": "T1", "table": "ignored"}]},
          {"slot_id": 12, "start_time": "09:05"}]
    })");
    EXPECT_TRUE(d.hasSchedule);
    // ASSERT rather than EXPECT, because the lines below index into the list and must not run when
    // the size is wrong.
    ASSERT_EQ(d.timeSlots.size(), 2);
    const TimeSlot& slot = d.timeSlots[0];
    EXPECT_EQ(slot.slotId, 11);  // truncated
    EXPECT_EQ(slot.serviceId, 3);
    EXPECT_EQ(slot.capacity, 4);
    EXPECT_EQ(slot.bookedCount, 1);
    ASSERT_EQ(slot.reservations.size(), 1);
    const SlotReservation& r = slot.reservations[0];
    EXPECT_EQ(r.confirmationCode, "MRD-77");
    EXPECT_EQ(r.fullName(), QString::fromUtf8("Zoë Ng"));
    EXPECT_EQ(r.partySize, 3);
    EXPECT_TRUE(r.isLate);
    EXPECT_EQ(r.bookingTable, "T1");
    ASSERT_TRUE(r.stationMarker);
    EXPECT_TRUE(r.stationMarker->isCorporate());
    // The reservation's own promo code comes first, followed by the codes found in its savings.
    EXPECT_EQ(r.promoCodes(), QStringList({"JOY", "ELF"}));
    EXPECT_EQ(r.addedPackages.size(), 1);
    // A slot without a service_id stays without one instead of getting id 0.
    EXPECT_EQ(d.timeSlots[1].serviceId, std::nullopt);
    EXPECT_TRUE(d.timeSlots[1].reservations.isEmpty());
}

TEST(Schedule, EmptyObjectHasNoSchedule)
{
    EXPECT_EQ(schedule("{}"), ScheduleData{});
    const SlotReservation r = reservation("{}");
    EXPECT_EQ(r.partySize, 1);
    // The first and last name are joined by a space even when both are empty, so the result is one
    // space and not an empty string.
    EXPECT_EQ(r.fullName(), " ");
    EXPECT_FALSE(r.hasPromo());
}

TEST(Schedule, WrongTypeMakesTheAnswerUnreadable)
{
    // One wrong type at any of these depths rejects the whole answer; the bad slot or reservation
    // is not just skipped. 1e30 is a number, but far beyond the 64-bit integer range, and is
    // refused as well.
    const std::vector<const char*> cases = {
        R"([])",
        R"({"has_schedule": 1})",
        R"({"schedule_date": 20261216})",
        R"({"blocks": {}})",
        R"({"blocks": [3]})",
        R"({"blocks": [{"service_id": "3"}]})",
        R"({"time_slots": "none"})",
        R"({"time_slots": [{"slot_id": "1"}]})",
        R"({"time_slots": [{"start_time": 900}]})",
        R"({"time_slots": [{"capacity": 1e30}]})",
        R"({"time_slots": [{"reservations": [null]}]})",
        R"({"time_slots": [{"reservations": [{"party_size": "2"}]}]})",
        R"({"time_slots": [{"reservations": [{"is_local": 1}]}]})",
        R"({"time_slots": [{"reservations": [{"amount_prepaid": "9"}]}]})",
        R"({"time_slots": [{"reservations": [{"table": 4}]}]})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(schedule(text), JsonError) << text;
    }
}

TEST(Schedule, TableTagFallsBackToTable)
{
    EXPECT_EQ(reservation(R"({"table": "T9"})").bookingTable, "T9");
    // An explicit null counts as absent, so the fallback still applies.
    EXPECT_EQ(reservation(R"({"booking_table": null, "table": "T9"})").bookingTable, "T9");
    // Once booking_table is given, table is not checked: the number 4 passes here, although it
    // throws in the test above, where booking_table is missing.
    EXPECT_EQ(reservation(R"({"booking_table": "T1", "table": 4})").bookingTable, "T1");
    // The marker, packages and savings are read leniently: a wrong type leaves them empty instead
    // of throwing.
    EXPECT_FALSE(reservation(R"({"station_marker": "vip"})").stationMarker);
    EXPECT_TRUE(
        reservation(R"({"added_packages": {"label": "x"}, "savings": 3})").addedPackages.isEmpty());
}

struct TimeCase {
    const char* start;
    const char* shown;
    qint64 minutes;
};

TEST(TimeSlot, DisplayTimeAndMinutes)
{
    // 14:05 gives 14 * 60 + 5 = 845 and is shown with hour 14 - 12 = 2. Text without a colon is
    // shown unchanged and counts as minute 0. An unreadable hour or minute counts as 0, yet the
    // minute text is shown as it came: "7:ab" gives 7 * 60 = 420 and "7:ab AM".
    const std::vector<TimeCase> cases = {
        {"14:05", "2:05 PM", 845},
        {"00:30", "12:30 AM", 30},
        {"12:00", "12:00 PM", 720},
        {"9:00", "9:00 AM", 540},
        {"9:00:00", "9:00 AM", 540},
        {"0930", "0930", 0},
        {"", "", 0},
        {"xx:15", "12:15 AM", 15},
        {"23:5", "11:5 PM", 1385},
        {"7:ab", "7:ab AM", 420},
    };
    for (const auto& c : cases) {
        const TimeSlot slot{.startTime = QString::fromUtf8(c.start)};
        EXPECT_EQ(slot.displayTime(), c.shown) << c.start;
        EXPECT_EQ(slot.startMinutes(), c.minutes) << c.start;
    }
}

TEST(TimeSlot, IsPastComparesTheTimeOfDayOnly)
{
    const TimeSlot slot{.startTime = QStringLiteral("10:00")};
    EXPECT_FALSE(slot.isPast(QTime(9, 59)));
    // Whole minutes are compared, so a slot is not past until its starting minute is over:
    // 10:00:59 still counts as 10:00.
    EXPECT_FALSE(slot.isPast(QTime(10, 0, 59)));
    EXPECT_TRUE(slot.isPast(QTime(10, 1)));

    test::FakeClock clock;
    clock.current = QDateTime(QDate(2031, 1, 1), QTime(10, 30));  // another day entirely
    EXPECT_TRUE(slot.isPast(clock));
    clock.current = QDateTime(QDate(2020, 1, 1), QTime(8, 0));
    EXPECT_FALSE(slot.isPast(clock));
}

TEST(SlotReservation, OnlyLocalReservationsFollowTheirStatus)
{
    struct Case {
        bool isLocal;
        std::optional<QString> status;
        bool cancelled;
        bool finished;
    };
    // The status counts only for local reservations; the same words on a non-local one leave both
    // flags false. A cancelled reservation is also finished, but a complete one is not cancelled.
    const std::vector<Case> cases = {
        {true, QStringLiteral("cancelled"), true, true},
        {true, QStringLiteral("complete"), false, true},
        {true, QStringLiteral("checked_in"), false, false},
        {true, std::nullopt, false, false},
        {false, QStringLiteral("cancelled"), false, false},
        {false, QStringLiteral("complete"), false, false},
    };
    for (const auto& c : cases) {
        const SlotReservation r{.isLocal = c.isLocal, .status = c.status};
        EXPECT_EQ(r.isCancelled(), c.cancelled) << c.status.value_or("none").toStdString();
        EXPECT_EQ(r.isFinished(), c.finished) << c.status.value_or("none").toStdString();
    }
}

TEST(SlotReservation, PromoCodeWinsOverTheSameSavingCode)
{
    // Codes are compared without outer blanks and letter case, so "  JOY " duplicates "Joy", and
    // the promo code's spelling is the one kept.
    const SlotReservation r{.promoCode = QStringLiteral("Joy"),
                            .savings = {{.code = QStringLiteral("  JOY ")}}};
    EXPECT_EQ(r.promoCodes(), QStringList({"Joy"}));
    EXPECT_TRUE(r.hasPromo());
}

TEST(ScheduleData, ServiceNamesByIdLaterBlockWins)
{
    // The last block repeats id 1 without a name, which replaces "Santa" with an empty name. The
    // block without an id adds no entry.
    const ScheduleData d = schedule(R"({"blocks": [
        {"service_id": 1, "service_name": "Santa"}, {"service_id": 2, "service_name": "Elf"},
        {"service_name": "No id"}, {"service_id": 1}]})");
    const QMap<qint64, QString> expected = {{1, QString()}, {2, QStringLiteral("Elf")}};
    EXPECT_EQ(d.serviceNames(), expected);
}

}  // namespace
