// The simulated Core's rules for moving customers through the visit, its queues
// and counts, orders and hand-offs.

#include "sim_fixture.h"

#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/schedule.h"

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;

namespace {

// One value for each SimEvent call under test, so that the moves can stand in a table;
// StageMove::run turns them back into calls.
enum class Op { checkin, uncheckin, advance, returnToQueue, retake, cancel, restore };

struct MoveCase {
    const char* name;
    Op op;
    const char* from;
    const char* station;  // the calling device's station, or nullptr
    const char* to;       // nullptr: no move
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in MoveCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Takes WithParamInterface separately because the fixture already derives from EmptyEventTest;
// TestWithParam would bring in a second ::testing::Test base.
class StageMove : public EmptyEventTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    // Only advance looks at the station; the other moves depend on the customer's stage alone.
    Outcome run(Op op, qint64 id, const std::optional<QString>& station)
    {
        switch (op) {
            case Op::checkin:
                return event.checkin(id);
            case Op::uncheckin:
                return event.uncheckin(id);
            case Op::advance:
                return event.advance(id, station);
            case Op::returnToQueue:
                return event.returnToQueue(id);
            case Op::retake:
                return event.retake(id);
            case Op::cancel:
                return event.cancel(id);
            case Op::restore:
                return event.restore(id);
        }
        // Every enumerator returns above, so this only satisfies the compiler. With no default
        // case it can still warn when a new Op is left out of the switch.
        return {};
    }
};

TEST_P(StageMove, MovesToTheNextStageOrRefuses)
{
    const MoveCase& c = GetParam();
    // Puts the record straight into its starting stage, without the moves that would normally lead
    // there.
    const qint64 id = add(c.from);
    event.start(id, std::nullopt);  // being served where they are
    // Taken after start, so that the comparison at the end sees only what the move itself did.
    const Json before = record(id);
    // The clock moves only when told to. Without this step updated_at would be the same before and
    // after a successful move.
    clock.advanceSecs(60);

    const std::optional<QString> station =
        c.station ? std::optional<QString>(QString::fromLatin1(c.station)) : std::nullopt;
    const Outcome outcome = run(c.op, id, station);

    // A target stage means the move must succeed; nullptr means it must be refused with a message
    // and leave every field of the record as it was.
    if (c.to) {
        EXPECT_EQ(outcome.move, Move::done);
        EXPECT_EQ(status(id), c.to);
        EXPECT_EQ(record(id)["is_queue_active"], false) << "waits at the next station";
        EXPECT_NE(record(id)["updated_at"], before["updated_at"]);
    } else {
        EXPECT_EQ(outcome.move, Move::noMove);
        EXPECT_FALSE(outcome.message.isEmpty());
        EXPECT_EQ(record(id), before) << "a refused move changes nothing";
    }
}

// From checked_in the way forward depends on the station: the elf leads to elf_processed, while
// the camera or no station leads to photographed. Going back takes one stage at a time, checkout
// to previewing to photographed to checked_in, and stops there with noMove. The lambda turns each
// case's name into part of the test's name, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, StageMove,
    ::testing::Values(
        MoveCase{"AdvanceCheckedInAtCamera", Op::advance, "checked_in", "camera", "photographed"},
        MoveCase{"AdvanceCheckedInAtElf", Op::advance, "checked_in", "elf", "elf_processed"},
        MoveCase{"AdvanceCheckedInUnknownStation", Op::advance, "checked_in", nullptr,
                 "photographed"},
        MoveCase{"AdvanceElfDone", Op::advance, "elf_processed", "camera", "photographed"},
        MoveCase{"AdvancePhotographed", Op::advance, "photographed", "preview", "previewing"},
        MoveCase{"AdvancePreviewing", Op::advance, "previewing", "checkout", "checkout"},
        MoveCase{"AdvanceCheckout", Op::advance, "checkout", "checkout", "complete"},
        MoveCase{"AdvanceComplete", Op::advance, "complete", "checkout", nullptr},
        MoveCase{"AdvanceRegistered", Op::advance, "registered", "camera", nullptr},
        MoveCase{"AdvanceCancelled", Op::advance, "cancelled", "camera", nullptr},
        MoveCase{"ReturnPhotographed", Op::returnToQueue, "photographed", nullptr, "checked_in"},
        MoveCase{"ReturnPreviewing", Op::returnToQueue, "previewing", nullptr, "photographed"},
        MoveCase{"ReturnCheckout", Op::returnToQueue, "checkout", nullptr, "previewing"},
        MoveCase{"ReturnCheckedIn", Op::returnToQueue, "checked_in", nullptr, nullptr},
        MoveCase{"Checkin", Op::checkin, "registered", nullptr, "checked_in"},
        MoveCase{"Uncheckin", Op::uncheckin, "checked_in", nullptr, "registered"},
        MoveCase{"Retake", Op::retake, "complete", nullptr, "checked_in"},
        MoveCase{"Cancel", Op::cancel, "registered", nullptr, "cancelled"},
        MoveCase{"Restore", Op::restore, "cancelled", nullptr, "checked_in"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmptyEventTest, UnknownIdsAreNotFound)
{
    EXPECT_EQ(event.advance(999, std::nullopt).move, Move::notFound);
    EXPECT_EQ(event.checkin(999).move, Move::notFound);
    // The station is a real one, so notFound here is about the id. A bad station for a known id
    // gives refused instead, as the next test shows.
    EXPECT_EQ(event.reassign(999, "camera").move, Move::notFound);
}

TEST_F(EmptyEventTest, RetakeMarksTheVisitAndReassignMovesToTheStationsStage)
{
    const qint64 id = add("complete");
    event.retake(id);
    EXPECT_EQ(record(id)["is_retake"], true);

    // The checkout queue holds the stages previewing and checkout, and reassigning puts the
    // customer at the earlier one. Unlike an ordinary move, which leaves the customer waiting,
    // this one marks them as being served.
    EXPECT_TRUE(event.reassign(id, "checkout").done());
    EXPECT_EQ(status(id), "previewing");
    EXPECT_EQ(record(id)["is_queue_active"], true) << "Start Here: that station serves them";
    EXPECT_EQ(record(id)["current_station"], "checkout");
    EXPECT_EQ(event.reassign(id, "overview").move, Move::refused);
}

TEST_F(EmptyEventTest, QueuesHoldTheirStagesOfTodayInQueueOrder)
{
    // One customer for each stage, so every queue below shows exactly which stages it takes.
    const qint64 waiting = add("registered");
    const qint64 checkedIn = add("checked_in");
    const qint64 elfDone = add("elf_processed");
    const qint64 shot = add("photographed");
    const qint64 previewing = add("previewing");
    const qint64 paying = add("checkout");
    const qint64 done = add("complete");
    const qint64 cancelled = add("cancelled");
    // Built by hand because the day of created_at has to differ. Its stage would put it in the
    // elf, camera and host queues if the date were ignored.
    Json yesterday = SimEvent::blankRecord();
    yesterday["status"] = "checked_in";
    yesterday["created_at"] = "2025-12-14T10:00:00";
    event.addRecord(yesterday);

    // A checked-in customer stands in two queues at once, since either the elf or the camera may
    // take them next.
    EXPECT_EQ(queueIds("elf"), (std::vector<qint64>{checkedIn}));
    EXPECT_EQ(queueIds("camera"), (std::vector<qint64>{checkedIn, elfDone}));
    EXPECT_EQ(queueIds("preview"), (std::vector<qint64>{shot}));
    EXPECT_EQ(queueIds("checkout"), (std::vector<qint64>{previewing, paying}));
    // The host sees all of today's customers, finished and cancelled ones included.
    EXPECT_EQ(queueIds("host"), (std::vector<qint64>{waiting, checkedIn, elfDone, shot, previewing,
                                                     paying, done, cancelled}));
    // An unknown station gives no queue at all, which is not the same as an empty one.
    EXPECT_FALSE(event.queue("nowhere"));

    const OverviewStats stats = OverviewStats::fromJson(event.overview());
    // The total is the eight customers added above, the cancelled one among them and yesterday's
    // left out. The other four figures add up to it: 2 + 2 + 1 + 3 = 8.
    EXPECT_EQ(stats, (OverviewStats{.totalRegistered = 8,
                                    .totalCheckedIn = 2,
                                    .totalComplete = 2,
                                    .totalWaiting = 1,
                                    .totalInProgress = 3}));
}

TEST_F(EmptyEventTest, ACustomerStartedAtTheElfIsNotTheCamerasYet)
{
    const qint64 atElf = add("checked_in", "Ana");
    const qint64 waiting = add("checked_in", "Ben");
    // Starting does not change the stage: the customer is still checked_in, and it is the station
    // serving them that takes them out of the camera queue. They stay in the elf's.
    event.start(atElf, QStringLiteral("elf"));
    EXPECT_EQ(queueIds("camera"), (std::vector<qint64>{waiting}));
    EXPECT_EQ(queueIds("elf"), (std::vector<qint64>{atElf, waiting}));

    // Whoever is in front of Santa comes first on the Santa display.
    event.start(waiting, QStringLiteral("camera"));
    // The same rule the other way round: once the camera serves Ben, he leaves the elf queue.
    EXPECT_EQ(queueIds("elf"), (std::vector<qint64>{atElf}));
    EXPECT_EQ(queueIds("santa"), (std::vector<qint64>{waiting}));
    // No station is passed, so the one remembered from start decides. Without it this would give
    // photographed, as in the AdvanceCheckedInUnknownStation case.
    EXPECT_EQ(event.advance(atElf, std::nullopt).move, Move::done);
    EXPECT_EQ(status(atElf), "elf_processed") << "started at the elf, so the elf finished them";
}

TEST_F(EmptyEventTest, ReorderTradesPlacesAmongTheListedOnly)
{
    const qint64 a = add("registered", "A");
    const qint64 other = add("checked_in", "Other");
    const qint64 b = add("registered", "B");
    const qint64 c = add("registered", "C");

    // The three listed customers hold places 1, 3 and 4 of the host queue. Those places are dealt
    // out again in the new order, c to 1, a to 3 and b to 4, while Other, who is not listed, keeps
    // place 2.
    ASSERT_TRUE(event.reorder(Json::array({c, a, b})).done());
    EXPECT_EQ(queueIds("host"), (std::vector<qint64>{c, other, a, b}));

    // A repeated id is refused because two entries cannot share a place; an unknown id is
    // notFound, and anything but an array is refused.
    EXPECT_EQ(event.reorder(Json::array({a, a})).move, Move::refused);
    EXPECT_EQ(event.reorder(Json::array({a, 999})).move, Move::notFound);
    EXPECT_EQ(event.reorder(Json("x")).move, Move::refused);
}

TEST_F(EmptyEventTest, EveryAdvanceLeavesAHandoffWithAStampOfItsOwn)
{
    // Two different stages, both finished at the checkout: the first customer moves on to
    // checkout, the second to complete. Either move leaves a hand-off under that station.
    const qint64 first = add("previewing");
    const qint64 second = add("checkout");
    EXPECT_EQ(event.latestHandoff("checkout"), (Json{{"has_handoff", false}}));

    // The clock stands still: the two hand-offs fall in the same millisecond.
    event.advance(first, QStringLiteral("checkout"));
    const Json handoff = event.latestHandoff("checkout");
    EXPECT_EQ(handoff["has_handoff"], true);
    EXPECT_EQ(handoff["registration_id"], first);
    event.advance(second, QStringLiteral("checkout"));
    const Json next = event.latestHandoff("checkout");
    EXPECT_EQ(next["registration_id"], second);
    // A reader that remembers the last stamp could not tell the second hand-off from the first if
    // the clock alone supplied it.
    EXPECT_NE(next["timestamp"], handoff["timestamp"]);
    // Hand-offs are kept by station, so the checkout's do not show up at the preview.
    EXPECT_EQ(event.latestHandoff("preview")["has_handoff"], false);
}

TEST_F(EmptyEventTest, ACatalogSelectionBecomesTheOrderUntilItIsPaid)
{
    const qint64 id = add("checkout");
    // No order exists until something is selected, so the order read below can only come from the
    // selection.
    EXPECT_FALSE(event.order(id));
    const Json selection =
        Json::parse(R"({"package_id": 2, "addons": [{"addon_id": 101, "quantity": 2}]})");
    ASSERT_TRUE(event.setCatalogSelection(id, selection).done());

    const PreBookOrder order = PreBookOrder::fromJson(*event.order(id));
    // The package and the add-on become separate lines of the order, the package first. The total
    // is 49 for Deluxe plus 2 × 12 for the add-on, 73 in all.
    ASSERT_EQ(order.packages.size(), 2);
    EXPECT_EQ(order.packages[0].title, "Deluxe");
    EXPECT_EQ(order.packages[1].quantity, 2);
    EXPECT_DOUBLE_EQ(order.total, 49.0 + 2 * 12.0);
    EXPECT_EQ(record(id)["added_packages"].size(), 2u);

    // Refused because no package has this id. The next selection leaves the package out, which is
    // allowed, so its refusal comes from the quantity of 0.
    EXPECT_EQ(
        event.setCatalogSelection(id, Json::parse(R"({"package_id": 77, "addons": []})")).move,
        Move::refused);
    EXPECT_EQ(event
                  .setCatalogSelection(
                      id, Json::parse(R"({"addons": [{"addon_id": 101, "quantity": 0}]})"))
                  .move,
              Move::refused);

    // Clearing it leaves an empty order; paying it closes it.
    ASSERT_TRUE(event.setCatalogSelection(id, Json::parse(R"({"addons": []})")).done());
    EXPECT_TRUE(PreBookOrder::fromJson(*event.order(id)).packages.isEmpty());
    // Leaving the checkout stage is what counts as paying.
    event.advance(id, std::nullopt);
    EXPECT_EQ((*event.order(id))["order_status"], 3);
    // The very selection accepted at the start now gives noMove rather than refused: nothing is
    // wrong with it, but the order is closed.
    EXPECT_EQ(event.setCatalogSelection(id, selection).move, Move::noMove);
}

TEST_F(EmptyEventTest, AReservationMadeAtTheDeskTakesItsPlaceInTheSchedule)
{
    // The time is off the slot grid on purpose: 12:07 belongs to the slot that starts at 12:00.
    auto created = event.createRegistration(Json{{"first_name", "Rosa"},
                                                 {"last_name", "Silva"},
                                                 {"group_size", 3},
                                                 {"source_type", 1},
                                                 {"reservation_time", "2025-12-15T12:07:00.000"}});
    // If the registration had been refused, std::get would throw and end the test here, before the
    // schedule is read.
    const qint64 id = std::get<Json>(created)["id"].get<qint64>();
    const ScheduleData schedule = ScheduleData::fromJson(event.schedule(std::nullopt));
    // Checked before the reference below is bound to the first slot, because the list must not be
    // empty then.
    ASSERT_FALSE(schedule.timeSlots.isEmpty());
    const TimeSlot& noon = schedule.timeSlots[0];
    EXPECT_EQ(noon.startTime, "12:00");
    ASSERT_EQ(noon.reservations.size(), 1);
    EXPECT_EQ(noon.bookedCount, 1);
    EXPECT_TRUE(noon.reservations[0].isLocal);
    EXPECT_EQ(noon.reservations[0].localId, id);
    EXPECT_EQ(noon.reservations[0].partySize, 3);
    EXPECT_TRUE(noon.reservations[0].isLate) << "its time passed two hours ago";

    // Cancelling keeps the reservation in its slot, marked as cancelled, but frees the place:
    // bookedCount drops from 1 to 0.
    event.cancel(id);
    const ScheduleData after = ScheduleData::fromJson(event.schedule(std::nullopt));
    EXPECT_TRUE(after.timeSlots[0].reservations[0].isCancelled());
    EXPECT_EQ(after.timeSlots[0].bookedCount, 0);
}

TEST_F(EmptyEventTest, AWalkInDrawsThePhotoCodeUnlessItBringsOne)
{
    // Reading the next code does not use it up: the walk-in below receives this same one, and only
    // then does nextCode move on.
    const QString next = event.nextCode();
    auto created = event.createRegistration(Json{{"first_name", "Ana"}, {"last_name", "Lee"}});
    ASSERT_TRUE(std::holds_alternative<Json>(created));
    EXPECT_EQ(std::get<Json>(created)["code"], json::toStd(next));
    EXPECT_EQ(std::get<Json>(created)["status"], "registered");
    EXPECT_NE(event.nextCode(), next);

    auto coded = event.createRegistration(Json{{"first_name", "Bo"}, {"code", "ABC"}});
    EXPECT_EQ(std::get<Json>(coded)["code"], "ABC");
    // The opt-ins arrive as an object and are stored as JSON text, so the expected value is a
    // string without blanks. The separate optin flag is true here because marketing was accepted.
    auto test = event.createRegistration(
        Json{{"first_name", "Testy"}, {"code", "__TEST__"}, {"optins", {{"marketing", true}}}});
    EXPECT_EQ(std::get<Json>(test)["code"], "__TEST__");
    EXPECT_EQ(std::get<Json>(test)["optins"], R"({"marketing":true})") << "kept as text";
    EXPECT_EQ(std::get<Json>(test)["optin"], true);

    // Four ways to be wrong: a name that is not text, a group size that is not a number, one below
    // 1, and opt-ins of the wrong type. Each must give an Outcome instead of a record.
    for (const Json& bad : {Json{{"first_name", 5}}, Json{{"group_size", "two"}},
                            Json{{"group_size", 0}}, Json{{"optins", 3}}}) {
        auto refused = event.createRegistration(bad);
        // Names the offending input, since the four share this line, and stops before std::get
        // would throw on the wrong alternative.
        ASSERT_TRUE(std::holds_alternative<Outcome>(refused)) << bad.dump();
        EXPECT_EQ(std::get<Outcome>(refused).move, Move::refused);
    }
}

}  // namespace
