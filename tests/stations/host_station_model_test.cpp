// The desk's rules without widgets: sections, search, previous visits, the
// estimated wait, the viewed day, the reservations about to start, the cards and
// the body of a rescheduled visit.

#include "stations/host_station_model.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace vorn;

namespace {

// The id runs through the first name and the code, so reg(7, ...) is "Ann7 Lee" with code "C7" and
// the tests can predict matches and texts from it. Every row shares the last name Lee, so a search
// for "lee" hits them all until a test renames one. Email, phone, times and booking marker stay as
// a default Registration has them.
Registration reg(qint64 id, const QString& status, qint64 sortOrder = 0)
{
    Registration r;
    r.id = id;
    r.firstName = QStringLiteral("Ann%1").arg(id);
    r.lastName = QStringLiteral("Lee");
    r.code = QStringLiteral("C%1").arg(id);
    r.status = status;
    r.sortOrder = sortOrder;
    return r;
}

// Keeps the order of the rows, so a comparison with a list of ids checks the sorting as well as
// who is in the section.
QList<qint64> ids(const QList<Registration>& rows)
{
    QList<qint64> out;
    for (const Registration& r : rows) {
        out.append(r.id);
    }
    return out;
}

// No time zone is given, so this is ten o'clock local time. The waits and the window of upcoming
// reservations are worked out against it, which keeps the expected texts the same in every zone.
const QDateTime tenAm(QDate(2026, 12, 16), QTime(10, 0));

TEST(HostSections, SplitByStageWithWaitingListsBySortOrder)
{
    // The sort orders run against the order of the list: guest 1 has 3 and guest 2 has 1, guest 3
    // has 2 and guest 4 has 1. A section that merely kept the input order would fail the first two
    // expectations.
    const QList<Registration> day = {
        reg(1, QStringLiteral("checked_in"), 3),  reg(2, QStringLiteral("elf_processed"), 1),
        reg(3, QStringLiteral("registered"), 2),  reg(4, QStringLiteral("registered"), 1),
        reg(5, QStringLiteral("photographed")),   reg(6, QStringLiteral("previewing")),
        reg(7, QStringLiteral("checkout")),       reg(8, QStringLiteral("complete")),
        reg(9, QStringLiteral("cancelled")),      reg(10, QStringLiteral("no_show")),
        reg(11, QStringLiteral("something_new")),
    };
    // The second argument is the search term; an empty one lets every guest through.
    const HostSections s = hostSections(day, {});
    EXPECT_EQ(ids(s.checkedIn), (QList<qint64>{2, 1}));
    EXPECT_EQ(ids(s.pending), (QList<qint64>{4, 3}));
    EXPECT_EQ(ids(s.camera), (QList<qint64>{5}));
    EXPECT_EQ(ids(s.preview), (QList<qint64>{6, 7}));
    // A cancelled visit counts as completed. Guests 10 and 11, a no-show and a status the desk
    // does not know, turn up in none of the five lists, so an unknown status drops a guest from
    // view instead of landing in some default section.
    EXPECT_EQ(ids(s.completed), (QList<qint64>{8, 9}));

    // An elf-processed guest is still at the desk's "Checked In", saying so.
    const HostCardContent card = hostCardContent(day[1], hostkeys::checkedIn, StationConfig{});
    EXPECT_EQ(card.stateText, QStringLiteral("Elf Done"));
    EXPECT_EQ(card.action, HostCardAction::notHere);
}

TEST(HostSections, SearchFiltersEveryFieldItNames)
{
    Registration r = reg(1, QStringLiteral("registered"));
    r.firstName = QStringLiteral("Zoë");
    r.syncId = QStringLiteral("BK-7781");
    r.email = QStringLiteral("Zoe@Example.org");
    r.phone = QStringLiteral("555-0199");
    // The term goes through hostSearchTerm first, which trims it and folds its case, and is then
    // looked for inside the fields. "  ZOË LEE " matches across first and last name joined by a
    // space. "5550199" fails because the phone's dash counts as a character like any other.
    const struct {
        const char* typed;
        bool matches;
    } cases[] = {
        {"  ZOË LEE ", true}, {"c1", true},     {"bk-77", true},  {"example.org", true},
        {"0199", true},       {"5550199", false}, {"zz", false}, {"", true},
    };
    for (const auto& c : cases) {
        // fromUtf8 matters for the Ë; read as Latin-1 it would become two wrong characters and the
        // first case would not match.
        EXPECT_EQ(hostMatches(r, hostSearchTerm(QString::fromUtf8(c.typed))), c.matches) << c.typed;
    }
}

TEST(HostSections, OneCharacterFiltersButLooksAtNoEarlierDay)
{
    Registration today = reg(1, QStringLiteral("registered"));
    today.createdAt = QStringLiteral("2026-12-16T09:00:00");
    Registration earlier = reg(2, QStringLiteral("complete"));
    earlier.firstName = QStringLiteral("Ann");
    earlier.createdAt = QStringLiteral("2026-12-10T09:00:00");
    Registration other = reg(3, QStringLiteral("registered"));
    other.firstName = QStringLiteral("Bob");
    other.lastName = QStringLiteral("Ray");

    // "a" finds Ann1 and also Bob, through his last name Ray; "l" on the next line finds only Lee.
    // One letter is therefore enough to filter the viewed day.
    EXPECT_EQ(ids(hostSections({today, other}, QStringLiteral("a")).pending), (QList<qint64>{1, 3}));
    EXPECT_EQ(ids(hostSections({today, other}, QStringLiteral("l")).pending), (QList<qint64>{1}));
    EXPECT_FALSE(searchesAllDays(QStringLiteral("a")));
    // Registration 2 does contain an "a", so the empty result comes from the length of the term
    // and not from a missing match.
    EXPECT_TRUE(previousVisits({today, earlier}, QStringLiteral("a"), QStringLiteral("2026-12-16"))
                    .isEmpty());
    EXPECT_TRUE(searchesAllDays(QStringLiteral("an")));
    // Both guests match "an", but registration 1 was created on the day passed as the last
    // argument, and that day's visits are left out.
    EXPECT_EQ(ids(previousVisits({today, earlier}, QStringLiteral("an"), QStringLiteral("2026-12-16"))),
              (QList<qint64>{2}));
}

TEST(HostSections, PreviousVisitsKeepTheFirstTenAndSayCodeAndDay)
{
    QList<Registration> all;
    for (qint64 id = 1; id <= 12; ++id) {
        Registration r = reg(id, QStringLiteral("complete"));
        r.createdAt = QStringLiteral("2026-12-01T10:00:00Z");
        all.append(r);
    }
    // Twelve visits match and ten come back, in the order of the input because all were created at
    // the same moment. The limit applies to matches: below, visit 12 is still found by "zed lee"
    // although ten others stand before it.
    const QList<Registration> found = previousVisits(all, QStringLiteral("lee"), QStringLiteral("2026-12-16"));
    EXPECT_EQ(found.size(), 10);
    EXPECT_EQ(found.first().id, 1);

    // The index of all days finds the same as the fields one by one.
    all[11].firstName = QStringLiteral("Zed");
    all[11].phone = QStringLiteral("555-0101");
    all[11].syncId = QStringLiteral("SYNC-9");
    all[10].phone = QStringLiteral("555-CALL");
    RegistrationSearchIndex index(kHostSearchFields);
    // Indexed after the edits above, so that the index and the field-by-field search look at the
    // same data.
    index.index(all);
    // The terms cover full names, parts of phone numbers, codes and a miss. The two with a line
    // break would show up an index that glues its fields together with line breaks and then
    // matches across the seam, where hostMatches finds nothing. They are already in lower case
    // because they do not pass through hostSearchTerm here.
    for (const char* term :
         {"lee", "zed lee", "555-01", "sync-9", "c12", "ann1\nlee", "x", "call", "5-c", "9\n"}) {
        const QString t = QString::fromLatin1(term);
        EXPECT_EQ(ids(previousVisits(index, t, QStringLiteral("2026-12-16"))),
                  ids(previousVisits(all, t, QStringLiteral("2026-12-16"))))
            << term;
        // previousVisits stops at ten, so comparing its results alone could hide a wrong match
        // further down. This compares the full set of ids, worked out row by row, with what the
        // index returns.
        QSet<qint64> matching;
        for (const Registration& r : all) {
            if (hostMatches(r, t)) {
                matching.insert(r.id);
            }
        }
        EXPECT_EQ(index.matchingIds(t), matching) << term;
    }
    EXPECT_EQ(previousVisitLine(all[0]), QStringLiteral("C1 \u00b7 2026-12-01"));
    Registration test = all[1];
    // The code of a test visit is no use to the staff, so the line shows the day alone, without
    // the separator.
    test.code = QStringLiteral("__TEST__");
    EXPECT_EQ(previousVisitLine(test), QStringLiteral("2026-12-01"));
}

TEST(HostSections, LaterStagesFollowTheSectionsConfiguration)
{
    StationConfig config;
    config.sectionVisibility[QStringLiteral("host")][QStringLiteral("camera")] = false;
    // Switching off a waiting list has no effect, while the camera section obeys the same kind of
    // entry. Preview has no entry at all and counts as shown.
    config.sectionVisibility[QStringLiteral("host")][QStringLiteral("pending")] = false;
    EXPECT_FALSE(hostSectionShown(config, hostkeys::camera));
    EXPECT_TRUE(hostSectionShown(config, hostkeys::preview));
    EXPECT_TRUE(hostSectionShown(config, hostkeys::pending)) << "the waiting lists always show";
}

TEST(HostWait, TextsOfWholeWaits)
{
    // Zero and less is "On Time", under an hour shows minutes, under two hours shows hours and
    // minutes, and from 120 minutes on only whole hours remain. Halves go up there: 150 minutes
    // are 2.5 hours and read "~3 hr", 210 are 3.5 and read "~4 hr".
    const struct {
        int minutes;
        const char* text;
    } cases[] = {{-15, "On Time"}, {0, "On Time"},   {15, "~15 min"}, {45, "~45 min"},
                 {60, "~1 hr"},    {75, "~1h 15m"}, {105, "~1h 45m"}, {120, "~2 hr"},
                 {150, "~3 hr"},   {165, "~3 hr"},  {210, "~4 hr"}};
    for (const auto& c : cases) {
        EXPECT_EQ(waitText(c.minutes), QString::fromUtf8(c.text)) << c.minutes;
    }
}

TEST(HostWait, EarliestPendingTimeRoundedUpToQuarterHours)
{
    Registration booked = reg(1, QStringLiteral("registered"));
    Registration walkIn = reg(2, QStringLiteral("registered"));

    booked.reservationTime = QStringLiteral("2026-12-16T09:40:00");
    auto wait = estimatedWait({booked}, tenAm);
    ASSERT_TRUE(wait);
    // 09:40 is 20 minutes ago at ten. Rounding to the nearest quarter would give 15, rounding up
    // gives 30.
    EXPECT_EQ(wait->text, QStringLiteral("~30 min"));
    EXPECT_EQ(wait->color, hostcolors::orange);

    booked.reservationTime = QStringLiteral("2026-12-16T10:10:00");
    wait = estimatedWait({booked}, tenAm);
    ASSERT_TRUE(wait);
    // A guest who is not due for another ten minutes makes no wait, so the negative difference
    // ends as "On Time" in green.
    EXPECT_EQ(wait->text, QStringLiteral("On Time"));
    EXPECT_EQ(wait->color, hostcolors::green);

    // Without a reservation time the creation time counts, in local time.
    walkIn.createdAt = tenAm.addSecs(-46 * 60).toUTC().toString(Qt::ISODate);
    wait = estimatedWait({booked, walkIn}, tenAm);
    ASSERT_TRUE(wait);
    // The walk-in came at 09:14 and is earlier than the 10:10 booking, so it decides. Its 46
    // minutes are one past a quarter and go up to 60. The time was written in UTC, so a reading
    // without conversion to local time would fail in most zones.
    EXPECT_EQ(wait->text, QStringLiteral("~1 hr"));

    // Nothing readable: no estimate at all.
    Registration unknown = reg(3, QStringLiteral("registered"));
    unknown.reservationTime = QStringLiteral("soon");
    // The reservation time cannot be parsed and reg() sets no creation time to fall back on. The
    // result is then no value, which callers must tell apart from a wait of zero.
    EXPECT_FALSE(estimatedWait({unknown}, tenAm));
    EXPECT_FALSE(estimatedWait({}, tenAm));
}

TEST(HostWait, MinuteOfTheDayReadsTheCoresForms)
{
    // With false as second argument the clock time is taken from the text without any zone
    // conversion, so even the "Z" form below stays 13:45. Fractions of a second are accepted and
    // dropped.
    EXPECT_EQ(minuteOfDay(QStringLiteral("2026-12-16T09:05:00.123456"), false), 9 * 60 + 5);
    EXPECT_EQ(minuteOfDay(QStringLiteral("2026-12-16 13:45"), false), 13 * 60 + 45);
    EXPECT_EQ(minuteOfDay(QStringLiteral("2026-12-16T13:45:00Z"), false), 13 * 60 + 45)
        << "a reservation time is taken as written";
    // A date without a time counts as midnight, but a time without a date, or an hour of 25, gives
    // no value.
    EXPECT_EQ(minuteOfDay(QStringLiteral("2026-12-16"), false), 0);
    EXPECT_FALSE(minuteOfDay(QStringLiteral("13:45"), false));
    EXPECT_FALSE(minuteOfDay(QStringLiteral("2026-12-16T25:00"), false));
}

TEST(HostDate, LabelAndStepsBetweenDays)
{
    // The flag decides, not the date: with true the label is "Today" whatever day the text holds.
    // A day that cannot be read is shown as it stands.
    EXPECT_EQ(hostDateLabel(QStringLiteral("2026-12-16"), true), QStringLiteral("Today"));
    EXPECT_EQ(hostDateLabel(QStringLiteral("2025-12-06"), false), QStringLiteral("Sat, Dec 6"));
    EXPECT_EQ(hostDateLabel(QStringLiteral("someday"), false), QStringLiteral("someday"));

    const QString today = QStringLiteral("2026-12-16");
    // No value means that no other day is chosen and the desk follows today. Returning the date of
    // today instead would pin the desk to that day after midnight.
    EXPECT_EQ(shiftedViewDate(QStringLiteral("2026-12-15"), 1, tenAm, today), std::nullopt)
        << "Next from yesterday is today again";
    EXPECT_EQ(shiftedViewDate(today, -1, tenAm, today), QStringLiteral("2026-12-15"));
    EXPECT_EQ(shiftedViewDate(QStringLiteral("2026-12-31"), 1, tenAm, today),
              QStringLiteral("2027-01-01"));
    // A viewed day that cannot be read is replaced by the current one before the step, so Next
    // gives the 17th and not an error.
    EXPECT_EQ(shiftedViewDate(QStringLiteral("garbled"), 1, tenAm, today),
              QStringLiteral("2026-12-17"));
}

TEST(HostScheduled, WindowFromFiveMinutesAgoToTwoHoursAhead)
{
    ScheduleData schedule;
    schedule.hasSchedule = true;
    // One reservation per slot, so each slot that falls inside the window yields exactly one row.
    const auto slot = [](qint64 id, const char* start, SlotReservation res) {
        TimeSlot s;
        s.slotId = id;
        s.startTime = QString::fromLatin1(start);
        s.reservations = {std::move(res)};
        return s;
    };
    SlotReservation cloud;
    cloud.confirmationCode = QStringLiteral("AB12");
    cloud.partySize = 3;
    SlotReservation noCode;
    // The two guests differ only in localId. With an id there is a registration to check in;
    // without one the row can only report that the guest is waiting.
    SlotReservation arrived{.isLocal = true, .status = QStringLiteral("registered"), .localId = 9};
    SlotReservation waiting{.isLocal = true, .status = QStringLiteral("registered")};
    SlotReservation done{.isLocal = true, .status = QStringLiteral("elf_processed"), .localId = 4};
    schedule.timeSlots = {slot(1, "9:54", cloud),   slot(2, "9:55", cloud),
                          slot(3, "12:00", noCode), slot(4, "12:01", cloud),
                          slot(5, "10:30", arrived), slot(6, "10:30", waiting),
                          slot(7, "10:45", done)};
    StationConfig config;
    config.earlyArrivalEnabled = true;
    const QList<ScheduledRow> rows = scheduledRows(schedule, tenAm, config);
    // At 10:00 the window runs from 9:55 to 12:00 with both ends included, so slots 1 and 4 miss
    // it by a minute. The rows keep the order of the schedule, not of the clock: the 12:00 slot
    // comes before those at 10:30.
    ASSERT_EQ(rows.size(), 5);
    // The number counts the companions: a party of three shows as +2.
    EXPECT_EQ(rows[0].meta, QStringLiteral("9:55 AM \u00b7 +2"));
    EXPECT_EQ(rows[0].right, ScheduledRight::checkIn);
    EXPECT_TRUE(rows[0].offerHere);
    EXPECT_EQ(rows[1].displayTime, QStringLiteral("12:00 PM")) << "exactly two hours ahead is in";
    // This reservation has no confirmation code, so there is nothing a check-in could be sent with
    // and the row offers no button.
    EXPECT_EQ(rows[1].right, ScheduledRight::nothing);
    EXPECT_EQ(rows[2].right, ScheduledRight::hereCheckIn);
    EXPECT_EQ(rows[3].right, ScheduledRight::status);
    EXPECT_EQ(rows[3].statusText, QStringLiteral("here \u2014 waiting"));
    EXPECT_EQ(rows[4].statusText, QStringLiteral("elf processed"));

    config.earlyArrivalEnabled = false;
    EXPECT_FALSE(scheduledRows(schedule, tenAm, config)[0].offerHere);
    EXPECT_TRUE(scheduledRows(std::nullopt, tenAm, config).isEmpty());
}

TEST(HostCards, LateWinsTheStripeOverRetakeAndSaysSo)
{
    Registration r = reg(1, QStringLiteral("registered"));
    r.isLate = true;
    r.isRetake = true;
    const HostCardContent card = hostCardContent(r, hostkeys::pending, StationConfig{});
    // Both marks apply but there is one stripe, so late takes it; the retake flag further down
    // stays set and is not lost. Without lateness the stripe turns indigo and the state text is
    // empty.
    EXPECT_EQ(card.stripe, hostcolors::red);
    EXPECT_EQ(card.stateText, QStringLiteral("LATE"));
    EXPECT_TRUE(card.retake);
    EXPECT_EQ(card.action, HostCardAction::checkInOrCancel);

    r.isLate = false;
    EXPECT_EQ(hostCardContent(r, hostkeys::pending, StationConfig{}).stripe, hostcolors::indigo);
    EXPECT_TRUE(hostCardContent(r, hostkeys::pending, StationConfig{}).stateText.isEmpty());
}

TEST(HostCards, ColourCodingOffHidesEveryMark)
{
    Registration vip = reg(1, QStringLiteral("checked_in"));
    vip.stationMarker = StationMarkerPayload{.bookingType = QStringLiteral("vip"),
                                             .packageName = QStringLiteral("Gold"),
                                             .border = QStringLiteral("#D9A621")};
    StationConfig config;
    config.showBookedItemsOnCards = true;
    HostCardContent card = hostCardContent(vip, hostkeys::checkedIn, config);
    // The guest has a marker, yet with colour coding off, as it is by default, the card acts as if
    // there were none. That includes the booked line, although its own setting is on.
    EXPECT_FALSE(card.marker);
    EXPECT_FALSE(card.ring);
    EXPECT_FALSE(card.pill);
    EXPECT_FALSE(card.stripe);
    EXPECT_FALSE(card.bookedLine) << "the package name comes from the marker";

    config.stationColorCodingEnabled = true;
    card = hostCardContent(vip, hostkeys::checkedIn, config);
    EXPECT_TRUE(card.ring);
    EXPECT_TRUE(card.pill);
    // The border colour of the marker is parsed from its hex text and becomes the stripe.
    EXPECT_EQ(card.stripe, QColor(0xD9, 0xA6, 0x21));
    EXPECT_TRUE(card.bookedLine);
    EXPECT_EQ(card.packageChip, QStringLiteral("Gold"));
}

TEST(HostCards, MetaLineAndActionsBySection)
{
    Registration r = reg(7, QStringLiteral("cancelled"));
    r.reservationTime = QStringLiteral("2026-12-16T13:05:00");
    r.groupSize = 4;
    HostCardContent card = hostCardContent(r, hostkeys::completed, StationConfig{});
    // Time, code and companions are joined by dots, and each part is left out when it has nothing
    // to say. The second card below has no reservation time, a test code and a party of one, so
    // its line is empty.
    EXPECT_EQ(card.meta, QStringLiteral("1:05 PM \u00b7 C7 \u00b7 +3"));
    EXPECT_FALSE(card.walkIn);
    EXPECT_EQ(card.action, HostCardAction::returnToQueue);
    EXPECT_EQ(card.stateText, QStringLiteral("Cancelled"));

    r.status = QStringLiteral("complete");
    r.code = QStringLiteral("__TEST__");
    r.reservationTime.reset();
    r.groupSize = 1;
    card = hostCardContent(r, hostkeys::completed, StationConfig{});
    EXPECT_TRUE(card.meta.isEmpty());
    EXPECT_TRUE(card.test);
    EXPECT_TRUE(card.walkIn);
    // Cancelled and complete visits share this section, so the action depends on the status as
    // well: a cancelled one returns to the queue, a complete one is photographed again.
    EXPECT_EQ(card.action, HostCardAction::retake);
    EXPECT_TRUE(card.stateSecondary);

    r.status = QStringLiteral("previewing");
    r.statusDisplay = QStringLiteral("Choosing photos");
    card = hostCardContent(r, hostkeys::preview, StationConfig{});
    EXPECT_EQ(card.action, HostCardAction::retake);
    EXPECT_EQ(card.stateText, QStringLiteral("Choosing photos"));

    // The detail page offers less than the card: in the pending list the card also has cancel, the
    // page only check-in.
    EXPECT_EQ(hostDetailActions(hostkeys::pending), QList{HostDetailAction::checkIn});
    EXPECT_EQ(hostDetailActions(hostkeys::checkedIn), QList{HostDetailAction::notHere});
    EXPECT_TRUE(hostDetailActions(hostkeys::camera).isEmpty());
}

TEST(HostReschedule, BodyCarriesWhatTheVisitHas)
{
    Registration r = reg(3, QStringLiteral("complete"));
    r.groupSize = 2;
    r.email = QStringLiteral("a@b.c");
    r.notes = QString();  // present though empty: sent too
    const Json fresh = rescheduleBody(r, std::nullopt);
    // The whole text is compared, so the order of the keys counts, and so does what is missing:
    // the visit has no phone and no code was passed, so neither key appears.
    EXPECT_EQ(fresh.dump(),
              R"({"first_name":"Ann3","last_name":"Lee","group_size":2,"source_type":1,)"
              R"("reschedule":true,"email":"a@b.c","notes":""})");
    EXPECT_EQ(rescheduleBody(r, reusableCode(r)).at("code"), "C3");

    // Neither the test code nor an empty one may be carried over to a new visit; rescheduleBody
    // then gets no value and leaves the key out.
    r.code = QStringLiteral("__TEST__");
    EXPECT_FALSE(reusableCode(r));
    r.code = QString();
    EXPECT_FALSE(reusableCode(r));
}

TEST(HostMode, LocalModeIsCoordinatedWithoutLanSync)
{
    EXPECT_TRUE(hostLocalMode(true, false));
    EXPECT_FALSE(hostLocalMode(true, true));
    EXPECT_FALSE(hostLocalMode(false, false));
}

}  // namespace
