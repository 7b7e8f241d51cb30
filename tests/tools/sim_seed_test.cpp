// The event the simulator starts with: the same seed gives the same event, and at
// any time of day it holds every stage of the visit and reads as the stations read.

#include "sim_fixture.h"

#include "models/catalog.h"
#include "models/schedule.h"
#include "models/server_theme.h"
#include "models/station_config.h"

#include <set>

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;

namespace {

// Seeds simulated events on a still clock and checks what comes out, both as raw JSON and through
// the models the stations decode it with. Equal seeds must give equal JSON, while another seed
// must differ. Further tests start the event at several times of day, look at the afternoon's
// schedule, and add a crowd and a season on top. Because the clock never moves by itself,
// differences between two events come from the seed options alone.
TEST(SimSeed, TheSameSeedGivesTheSameEvent)
{
    FixedClock clock(afternoon());
    SimEvent a(clock);
    SimEvent b(clock);
    SimEvent c(clock);
    seedEvent(a, {7, false});
    seedEvent(b, {7, false});
    seedEvent(c, {8, false});
    EXPECT_EQ(a.registrations(std::nullopt), b.registrations(std::nullopt));
    EXPECT_EQ(a.schedule(std::nullopt), b.schedule(std::nullopt));
    EXPECT_NE(a.registrations(std::nullopt), c.registrations(std::nullopt));

    // The second option leaves out the people and bookings but keeps the day's slots.
    SimEvent empty(clock);
    seedEvent(empty, {7, true});
    EXPECT_TRUE(empty.registrations(std::nullopt).empty());
    EXPECT_TRUE(empty.bookings().empty());
    EXPECT_FALSE(empty.timeSlots().isEmpty()) << "the day's slots are still there, all free";
}

// The parameter is the minute of the day the simulator starts at.
class SimSeedAtTime : public ::testing::TestWithParam<int> {};

// The parameter becomes a time by adding seconds to midnight: 570 gives 34200 seconds, so 9:30.
// Values must stay below 1440, since `QTime` wraps round at midnight.
TEST_P(SimSeedAtTime, EveryStageIsThereAndEverythingReads)
{
    FixedClock clock(QDateTime(QDate(2025, 12, 15), QTime(0, 0).addSecs(60 * GetParam())));
    SimEvent event(clock);
    seedEvent(event, {1, false});

    std::set<std::string> statuses;
    bool vip = false;
    bool corporate = false;
    bool promo = false;
    // Filtered to the clock's own date, so five minutes after midnight the stages must still all
    // be found among today's visits, not yesterday's.
    const Json today = event.registrations(event.todayText());
    EXPECT_GE(today.size(), 16u);
    for (const Json& r : today) {
        const Registration registration = Registration::fromJson(r);
        statuses.insert(registration.status.toStdString());
        promo = promo || registration.hasPromo();
    }
    for (const char* status : {"registered", "checked_in", "elf_processed", "photographed",
                               "previewing", "checkout", "complete", "cancelled"}) {
        EXPECT_TRUE(statuses.count(status)) << status;
    }
    EXPECT_TRUE(promo);

    // Markers hang on reservations inside the slots and may be absent, hence the check before each
    // is read. One VIP and one corporate marker anywhere in the day is enough.
    const ScheduleData schedule = ScheduleData::fromJson(event.schedule(std::nullopt));
    EXPECT_TRUE(schedule.hasSchedule);
    for (const TimeSlot& slot : schedule.timeSlots) {
        for (const SlotReservation& reservation : slot.reservations) {
            if (reservation.stationMarker) {
                vip = vip || reservation.stationMarker->isVip();
                corporate = corporate || reservation.stationMarker->isCorporate();
            }
        }
    }
    EXPECT_TRUE(vip);
    EXPECT_TRUE(corporate);

    const Documents& d = event.documents();
    EXPECT_TRUE(CatalogData::fromJson(d.catalog).available());
    EXPECT_NO_THROW(StationConfig::fromJson(d.fields, d.sections, d.stations));
    for (const Json& theme : d.themes) {
        EXPECT_NO_THROW(ServerTheme::fromJson(theme));
    }
}

INSTANTIATE_TEST_SUITE_P(TimesOfDay, SimSeedAtTime,
                         ::testing::Values(5, 9 * 60 + 30, 14 * 60, 23 * 60 + 50),
                         [](const auto& info) {
                             // Names each case by its padded time: 5 becomes `At0005` and 570
                             // becomes `At0930`. Test names may hold only letters, digits and
                             // underscores and must be unique, so there is no colon between hours
                             // and minutes.
                             return QStringLiteral("At%1%2")
                                 .arg(info.param / 60, 2, 10, QLatin1Char('0'))
                                 .arg(info.param % 60, 2, 10, QLatin1Char('0'))
                                 .toStdString();
                         });

TEST(SimSeed, TheAfternoonScheduleHasLateGuestsAndArrivals)
{
    FixedClock clock(afternoon());
    SimEvent event(clock);
    seedEvent(event, {1, false});
    const ScheduleData schedule = ScheduleData::fromJson(event.schedule(std::nullopt));
    bool lateCloud = false;
    bool local = false;
    for (const TimeSlot& slot : schedule.timeSlots) {
        for (const SlotReservation& r : slot.reservations) {
            // Lateness counts only for a reservation that is not local, so a late local one cannot
            // satisfy the first check.
            lateCloud = lateCloud || (!r.isLocal && r.isLate);
            local = local || r.isLocal;
        }
    }
    EXPECT_TRUE(lateCloud);
    EXPECT_TRUE(local);
    // The clock stands on the 15th, and the following day has no schedule.
    EXPECT_FALSE(ScheduleData::fromJson(event.schedule(QStringLiteral("2025-12-16"))).hasSchedule);
}

}  // namespace

namespace {

// A load trial's crowd comes on top of the seed's own event, which stays as it was.
TEST(SimSeed, ACrowdAndASeasonComeOnTopOfTheEvent)
{
    FixedClock clock(afternoon());
    SimEvent plain(clock);
    SimEvent crowded(clock);
    seedEvent(plain, {.seed = 1});
    // Both events use seed 1, so the plain one is the baseline and each difference is due to the
    // crowd or the season.
    seedEvent(crowded, {.seed = 1, .crowd = 400, .season = 900});
    const auto count = [](const Json& list) { return static_cast<int>(list.size()); };
    const QString today = plain.todayText();
    EXPECT_EQ(count(crowded.registrations(today)), count(plain.registrations(today)) + 400);
    // 400 for the crowd and 900 for the season. Only the 400 appear in today's count above.
    EXPECT_EQ(count(crowded.registrations(std::nullopt)),
              count(plain.registrations(std::nullopt)) + 1300);
    EXPECT_EQ(crowded.bookings().size(), plain.bookings().size());

    int waiting = 0;
    std::set<std::string> earlierDays;
    for (const Json& r : crowded.registrations(std::nullopt)) {
        // The first ten characters of the timestamp are its date, which is compared as text with
        // `todayText()`.
        const std::string day = r["created_at"].get<std::string>().substr(0, 10);
        if (day != today.toStdString()) {
            earlierDays.insert(day);
        } else if (r["status"] == "checked_in") {
            ++waiting;
        }
    }
    // Half of 400 would be 200; the lower bound leaves room for the seed's random spread.
    EXPECT_GT(waiting, 150) << "about half of the crowd waits for the camera";
    EXPECT_GT(earlierDays.size(), 50u) << "the season spreads over the earlier days";
}

}  // namespace
