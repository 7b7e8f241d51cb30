#include "models/flow_model.h"

#include "flow_line.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace vorn;
using namespace vorn::test;

namespace {

const QDateTime opening(QDate(2026, 12, 17), QTime(10, 0));

using Stand = std::pair<qint64, const char*>;  // id, status

struct Poll {
    int second;  // after opening
    std::vector<Stand> guests;
};

bool feed(FlowModel& model, const Poll& poll)
{
    std::vector<FlowSighting> sightings;
    for (const auto& [id, status] : poll.guests) {
        sightings.push_back({id, flowPlaceOf(QString::fromLatin1(status))});
    }
    return model.observe(opening.addSecs(poll.second), sightings);
}

qint64 ms(int second)
{
    return opening.addSecs(second).toMSecsSinceEpoch();
}

const FlowStageFigures& stage(const FlowFigures& f, FlowStage s)
{
    return f.stages[static_cast<size_t>(s)];
}

// --- What one guest's moves record -------------------------------------------------------

struct MovesCase {
    const char* name;
    std::vector<Poll> polls;
    // Visits recorded per stage: {entered, left, entry seen}, seconds after opening.
    std::vector<std::tuple<FlowStage, int, int, bool>> visits;
    std::array<int, flowStageCount> waiting;
};

class FlowMoves : public ::testing::TestWithParam<MovesCase> {};

TEST_P(FlowMoves, RecordsTheVisitsThePollsShow)
{
    const MovesCase& c = GetParam();
    FlowModel model;
    for (const Poll& poll : c.polls) {
        feed(model, poll);
    }
    std::vector<std::tuple<FlowStage, int, int, bool>> recorded;
    for (int s = 0; s < flowStageCount; ++s) {
        for (const FlowVisit& v : model.visits(static_cast<FlowStage>(s))) {
            recorded.emplace_back(static_cast<FlowStage>(s),
                                  static_cast<int>((v.enteredMs - ms(0)) / 1000),
                                  static_cast<int>((v.leftMs - ms(0)) / 1000), v.entrySeen);
        }
    }
    EXPECT_EQ(recorded, c.visits);
    const FlowFigures figures = model.figures();
    for (int s = 0; s < flowStageCount; ++s) {
        EXPECT_EQ(figures.stages[static_cast<size_t>(s)].waiting, c.waiting[static_cast<size_t>(s)])
            << "stage " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FlowMoves,
    ::testing::Values(
        MovesCase{"ArrivesAndMovesOn",
                  {{0, {}},
                   {3, {{1, "checked_in"}}},
                   {300, {{1, "checked_in"}}},
                   {303, {{1, "elf_processed"}}}},
                  {{FlowStage::checkedIn, 3, 303, true}},
                  {0, 1, 0, 0, 0}},
        // Already there at the station's first poll: when they came is not known.
        MovesCase{"InTheStageAtTheFirstPoll",
                  {{0, {{1, "checked_in"}}}, {3, {{1, "elf_processed"}}}},
                  {{FlowStage::checkedIn, 0, 3, false}},
                  {0, 1, 0, 0, 0}},
        // Two stages on between polls: the stage jumped over gets no visit.
        MovesCase{"TwoStagesOnBetweenPolls",
                  {{0, {}},
                   {3, {{1, "checked_in"}}},
                   {6, {{1, "photographed"}}},
                   {60, {{1, "previewing"}}}},
                  {{FlowStage::checkedIn, 3, 6, true}, {FlowStage::camera, 6, 60, true}},
                  {0, 0, 0, 1, 0}},
        // Retake: back to check-in from the camera, unserved there, and through again.
        MovesCase{"RetakeGoesBack",
                  {{0, {}},
                   {3, {{1, "elf_processed"}}},
                   {30, {{1, "photographed"}}},
                   {60, {{1, "checked_in"}}},
                   {90, {{1, "elf_processed"}}}},
                  {{FlowStage::checkedIn, 60, 90, true}, {FlowStage::elfDone, 3, 30, true}},
                  {0, 1, 0, 0, 0}},
        // Cancelled: out of the line, no visit; restored: a new arrival.
        MovesCase{"CancelledAndRestored",
                  {{0, {}},
                   {3, {{1, "checked_in"}, {2, "checked_in"}}},
                   {30, {{1, "cancelled"}, {2, "checked_in"}}},
                   {60, {{1, "checked_in"}, {2, "checked_in"}}},
                   {90, {{1, "elf_processed"}, {2, "no_show"}}}},
                  {{FlowStage::checkedIn, 60, 90, true}},
                  {0, 1, 0, 0, 0}},
        // Check-in undone goes back before the line; completion is moving on.
        MovesCase{"UncheckedAndCompleted",
                  {{0, {}},
                   {3, {{1, "checked_in"}, {2, "checkout"}}},
                   {30, {{1, "registered"}, {2, "complete"}}}},
                  {{FlowStage::checkout, 3, 30, true}},
                  {0, 0, 0, 0, 0}},
        // A status the app does not know takes the guest out of the line.
        MovesCase{"UnknownStatus",
                  {{0, {}}, {3, {{1, "checked_in"}}}, {6, {{1, "paused"}}}},
                  {},
                  {0, 0, 0, 0, 0}},
        // Moves across a gap of minutes are not timed.
        MovesCase{"GapInThePolls",
                  {{0, {}},
                   {3, {{1, "checked_in"}}},
                   {603, {{1, "elf_processed"}}},
                   {606, {{1, "photographed"}}}},
                  {{FlowStage::elfDone, 603, 606, false}},
                  {0, 0, 1, 0, 0}},
        // An answer that arrives after a later one changes nothing.
        MovesCase{"LateAnswerIgnored",
                  {{0, {}},
                   {6, {{1, "elf_processed"}}},
                   {3, {{1, "checked_in"}}},
                   {9, {{1, "photographed"}}}},
                  {{FlowStage::elfDone, 6, 9, true}},
                  {0, 0, 1, 0, 0}},
        // A guest missing from one answer keeps their place and arrival.
        MovesCase{"MissingFromOneAnswer",
                  {{0, {}}, {3, {{1, "checked_in"}}}, {6, {}}, {9, {{1, "elf_processed"}}}},
                  {{FlowStage::checkedIn, 3, 9, true}},
                  {0, 1, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlowModel, ANewDayStartsEmpty)
{
    FlowModel model;
    feed(model, {0, {}});
    feed(model, {3, {{1, "checked_in"}}});
    feed(model, {6, {{1, "elf_processed"}}});
    ASSERT_EQ(model.visits(FlowStage::checkedIn).size(), 1u);

    const QDateTime tomorrow = opening.addDays(1);
    model.observe(tomorrow, std::vector<FlowSighting>{{2, FlowPlace::checkedIn}});
    EXPECT_EQ(model.day(), tomorrow.date());
    EXPECT_TRUE(model.visits(FlowStage::checkedIn).empty());
    EXPECT_EQ(model.figures().stages[0].waiting, 1);
    // The first poll of the day saw nobody arrive.
    model.observe(tomorrow.addSecs(3), std::vector<FlowSighting>{{2, FlowPlace::elfDone}});
    EXPECT_FALSE(model.visits(FlowStage::checkedIn).front().entrySeen);
}

TEST(FlowModel, ReadsRegistrations)
{
    const auto registration = [](qint64 id, const char* status) {
        return Registration::fromJson(Json{{"id", id}, {"status", status}});
    };
    FlowModel model;
    model.observe(opening, QList<Registration>{registration(1, "registered")});
    EXPECT_TRUE(
        model.observe(opening.addSecs(3), QList<Registration>{registration(1, "checked_in")}));
    EXPECT_FALSE(
        model.observe(opening.addSecs(6), QList<Registration>{registration(1, "checked_in")}));
    EXPECT_EQ(model.figures().stages[0].waiting, 1);
}

// --- Figures -------------------------------------------------------------------------------

TEST(FlowModel, NotEnoughDataUntilFiveGuestsMovedOn)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    line.service = {120, 10, 10, 10, 10};  // the elf takes two minutes: a line builds
    line.feed(model, 60);
    // Four through the elf by 8:00 (every two minutes, the first at 2:00).
    line.feed(model, 8 * 60);
    FlowFigures f = model.figures();
    ASSERT_EQ(model.visits(FlowStage::checkedIn).size(), 4u);
    EXPECT_FALSE(stage(f, FlowStage::checkedIn).enoughData());
    EXPECT_FALSE(stage(f, FlowStage::checkedIn).medianSeconds);
    EXPECT_FALSE(f.toSantaSeconds);
    EXPECT_EQ(toSantaText(f), "Arrive now → see Santa: not enough data yet");

    line.feed(model, 2 * 60);
    f = model.figures();
    ASSERT_EQ(model.visits(FlowStage::checkedIn).size(), 5u);
    const FlowStageFigures& elf = stage(f, FlowStage::checkedIn);
    ASSERT_TRUE(elf.enoughData());
    // Two minutes a guest, give or take the poll's three seconds.
    EXPECT_NEAR(*elf.serviceSeconds, 120, 3);
    EXPECT_EQ(elf.waiting, 6);  // 11 arrived, 5 through
    EXPECT_NEAR(*elf.waitSeconds, 6 * 120, 6 * 3);
    EXPECT_EQ(elf.servedRecently, 5);
    ASSERT_TRUE(f.toSantaSeconds);
    EXPECT_NEAR(*f.toSantaSeconds, 6 * 120, 60);  // the camera's line is short
}

TEST(FlowModel, MedianOfTheLastTenVisits)
{
    FlowModel model;
    // Guest i arrives at 10 s × i and leaves after i minutes; all in view.
    feed(model, {0, {}});
    // Polls three seconds apart, so every stay is known to the poll.
    for (int second = 3; second <= 13 * 60; second += 3) {
        std::vector<Stand> now;
        for (qint64 id = 1; id <= 12; ++id) {
            now.emplace_back(id, second > 3 + id * 60 ? "elf_processed" : "checked_in");
        }
        feed(model, {second, now});
    }
    const FlowStageFigures elf = model.figures().stages[0];
    ASSERT_EQ(model.visits(FlowStage::checkedIn).size(), 12u);
    // Stays of 1..12 minutes (to the next poll); the last ten are 3..12: median 7.5.
    ASSERT_TRUE(elf.medianSeconds);
    EXPECT_NEAR(*elf.medianSeconds, 7.5 * 60, 6);
}

TEST(FlowModel, AStuckStageCountsTheTimeItHasBeenStuck)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    line.service = {30, 30, 30, 30, 30};
    line.feed(model, 20 * 60);
    const qint64 usual = *model.figures().stages[0].serviceSeconds;
    EXPECT_NEAR(usual, 30, 3);

    // The elf stops: nobody leaves check-in for ten minutes while guests still come.
    line.service[0] = 100000;
    line.feed(model, 10 * 60);
    const FlowStageFigures elf = model.figures().stages[0];
    EXPECT_GE(*elf.serviceSeconds, 9 * 60);
    EXPECT_GE(*elf.waitSeconds, *elf.serviceSeconds * 10);
    EXPECT_TRUE(elf.growing);
}

TEST(FlowModel, TheBottleneckMovesWhenTheSlowStageSpeedsUp)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    // The camera (guests wait for it in "Elf Done") is slower than guests arrive.
    line.service = {20, 90, 20, 20, 20};
    line.feed(model, 45 * 60);
    FlowFigures f = model.figures();
    ASSERT_EQ(f.bottleneck, FlowStage::elfDone);
    EXPECT_TRUE(stage(f, FlowStage::elfDone).growing);
    EXPECT_GT(stage(f, FlowStage::elfDone).waiting, 10);

    // The camera speeds up, preview slows down.
    line.service = {20, 20, 20, 150, 20};
    line.feed(model, 10 * 60);
    f = model.figures();
    EXPECT_FALSE(stage(f, FlowStage::elfDone).growing);
    EXPECT_NE(f.bottleneck, FlowStage::elfDone);

    line.feed(model, 50 * 60);
    f = model.figures();
    EXPECT_EQ(f.bottleneck, FlowStage::preview);
    EXPECT_LE(stage(f, FlowStage::elfDone).waiting, 1);
}

TEST(FlowModel, NoBottleneckWhileTheLongestLineShrinks)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    line.service = {20, 90, 20, 20, 20};
    line.arrivalLimit = 30;  // then nobody new: the camera's line goes down
    line.feed(model, 40 * 60);
    const FlowFigures f = model.figures();
    EXPECT_GT(stage(f, FlowStage::elfDone).waiting, 0);
    EXPECT_FALSE(stage(f, FlowStage::elfDone).growing);
    EXPECT_FALSE(f.bottleneck);
}

TEST(FlowModel, NoBottleneckForALineOfOneOrBesideALongerUnmeasuredOne)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    // The elf takes a little longer than guests come: soon two wait there at times.
    // The camera is far slower, but has let fewer than five guests go so far.
    line.service = {55, 400, 20, 20, 20};
    bool flaggedEarly = false;
    for (int minute = 0; minute < 20; ++minute) {
        line.feed(model, 60);
        const FlowFigures f = model.figures();
        if (f.bottleneck) {
            flaggedEarly = true;
            EXPECT_GE(stage(f, *f.bottleneck).waiting, 2) << minute;
            EXPECT_GE(stage(f, *f.bottleneck).waiting, stage(f, FlowStage::elfDone).waiting)
                << minute;
        }
    }
    line.feed(model, 30 * 60);
    const FlowFigures f = model.figures();
    ASSERT_TRUE(stage(f, FlowStage::elfDone).enoughData());
    EXPECT_EQ(f.bottleneck, FlowStage::elfDone);
    (void)flaggedEarly;
}

TEST(FlowModel, LastHourChartHasOneValuePerMinute)
{
    FlowModel model;
    FlowLine line(opening);
    line.arrivalEvery = 60;
    line.service = {20, 90, 20, 20, 20};
    line.feed(model, 10 * 60);
    const QList<int> chart = model.figures().stages[1].lastHour;
    ASSERT_EQ(chart.size(), 60);
    // Before the station's first poll no values; then one for each of minutes 0 to 10.
    EXPECT_EQ(chart.count(-1), 49);
    EXPECT_EQ(chart.back(), model.figures().stages[1].waiting);
}

// --- Kept across a restart -----------------------------------------------------------------

TEST(FlowModel, ARestartedStationKeepsItsHistory)
{
    FlowLine line(opening);
    line.service = {20, 90, 20, 20, 20};
    FlowModel whole;
    FlowModel first;
    for (int i = 0; i < 20 * 20; ++i) {
        const auto& seen = line.run(3);
        whole.observe(line.now(), seen);
        first.observe(line.now(), seen);
    }
    QString why;
    std::optional<FlowModel> restarted = FlowModel::fromJson(first.toJson(), &why);
    ASSERT_TRUE(restarted) << why.toStdString();
    EXPECT_EQ(restarted->figures(), first.figures());
    for (int i = 0; i < 20 * 20; ++i) {
        const auto& seen = line.run(3);
        whole.observe(line.now(), seen);
        restarted->observe(line.now(), seen);
    }
    EXPECT_EQ(restarted->figures(), whole.figures());
    EXPECT_EQ(restarted->figures().bottleneck, FlowStage::elfDone);
}

TEST(FlowModel, UnreadableHistoriesAreRefused)
{
    FlowModel model;
    feed(model, {0, {{1, "checked_in"}}});
    const QByteArray good = model.toJson();
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", ""},
        {"not JSON", "{\"version\": 1, "},
        {"a list", "[]"},
        {"another version", QByteArray(good).replace("\"version\":1", "\"version\":7")},
        {"no day", QByteArray(good).replace("\"day\":\"2026-12-17\"", "\"day\":\"x\"")},
        {"guest row too short", QByteArray(good).replace(",0,", ",")},
        {"stages missing", QByteArray(good).replace("\"stages\"", "\"stagez\"")},
        {"guest in no place", QByteArray(good).replace("[1,0,", "[1,9,")},
    };
    for (const auto& [name, text] : cases) {
        QString why;
        EXPECT_FALSE(FlowModel::fromJson(text, &why)) << name;
        EXPECT_FALSE(why.isEmpty()) << name;
    }
}

// --- Words ---------------------------------------------------------------------------------

TEST(FlowModel, Wording)
{
    const std::vector<std::pair<qint64, QString>> waits = {
        {0, "under a minute"},          {59, "under a minute"}, {60, "about 1 min"},
        {29 * 60 + 40, "about 30 min"}, {60 * 60, "about 1 h"}, {65 * 60, "about 1 h 5 min"},
    };
    for (const auto& [seconds, text] : waits) {
        EXPECT_EQ(flowWaitText(seconds), text) << seconds;
    }
    FlowFigures f;
    f.toSantaSeconds = 20;
    EXPECT_EQ(toSantaText(f), "Arrive now → see Santa right away");
    f.toSantaSeconds = 70;
    EXPECT_EQ(toSantaText(f), "Arrive now → see Santa in about 1 minute");
    f.toSantaSeconds = 25 * 60;
    EXPECT_EQ(toSantaText(f), "Arrive now → see Santa in about 25 minutes");
}

}  // namespace
