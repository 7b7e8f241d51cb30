// Every stage move, as the Core client sends it and as the on-device backend makes it.

#include "fake_core.h"
#include "fake_platform.h"
#include "run_task.h"
#include "services/api_service.h"
#include "services/local_api_service.h"
#include "services/local_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace vorn;
using namespace vorn::test;

namespace {

// One row feeds both parameterised tests: corePath is for the Core's side, while before,
// localStatus and localActive are for the device's side.
struct MoveCase {
    const char* name;
    StageMove move;
    const char* corePath;             // after "/api/registrations/7"
    QList<StageMove> before;          // what brings a new local record to the starting stage
    const char* localStatus;          // where the move takes it on the device
    // An empty value means the flag is left unchecked. The test asks whether the optional holds a
    // value, so a stored false is still compared.
    std::optional<bool> localActive;  // "is_queue_active" afterwards
};

// The steps in before are replayed in order on a newly created record. For Retake, checkIn and
// advance bring it to photographed, and the move under test then takes it back to checked_in.
const MoveCase kMoves[] = {
    {"CheckIn", StageMove::checkIn, "/checkin", {}, "checked_in", std::nullopt},
    {"UndoCheckIn",
     StageMove::undoCheckIn,
     "/uncheckin",
     {StageMove::checkIn},
     "registered",
     std::nullopt},
    {"Start", StageMove::start, "/start", {StageMove::checkIn}, "checked_in", true},
    {"Advance", StageMove::advance, "/advance", {StageMove::checkIn}, "photographed", false},
    {"Retake",
     StageMove::retake,
     "/retake",
     {StageMove::checkIn, StageMove::advance},
     "checked_in",
     false},
    {"ReturnToQueue",
     StageMove::returnToQueue,
     "/return",
     {StageMove::checkIn, StageMove::advance, StageMove::advance},
     "photographed",
     false},
    {"Cancel", StageMove::cancel, "/cancel", {StageMove::checkIn}, "cancelled", false},
    {"Restore", StageMove::restore, "/restore", {StageMove::cancel}, "checked_in", false},
};

class StageMoveTest : public ::testing::TestWithParam<MoveCase> {
protected:
    FakePlatform platform;
};

TEST_P(StageMoveTest, TheCoreIsAskedOnItsPathAndAcceptsFor2xxOnly)
{
    FakeCore core;
    core.start();
    ApiService api(core.baseUrl(), QStringLiteral("tok"), platform.clock);
    const QString path = QStringLiteral("/api/registrations/7") + GetParam().corePath;
    // A refusal is an ordinary result: 409 and 500 make the task yield false, and an exception is
    // kept for a Core that cannot be reached.
    for (const auto& [status, accepted] :
         {std::pair{200, true}, {204, true}, {409, false}, {500, false}}) {
        // Requests recorded in the previous pass have to go, or the count of exactly one below
        // would fail from the second status on.
        core.reset();
        core.answer("POST", path, FakeAnswer::json({{"ok", true}}, status));
        EXPECT_EQ(runTask(api.move(GetParam().move, 7)), accepted) << status;
        const QList<RecordedRequest> sent = core.requests();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].method, "POST");
        EXPECT_EQ(sent[0].path, path);
        // The registration and the move are both named by the path, so nothing travels in the
        // body.
        EXPECT_TRUE(sent[0].body.isEmpty());
        EXPECT_EQ(sent[0].header("X-Device-Token"), "tok");
    }
    core.stop();
    EXPECT_THROW(runTask(api.move(GetParam().move, 7)), TransportError);
}

TEST_P(StageMoveTest, TheDeviceMakesTheSameMoveOnItsOwnRecord)
{
    // Declared before the store so that it is destroyed after it, and the file's directory exists
    // for the store's whole life.
    QTemporaryDir dir;
    LocalStore store(platform.preferences, platform.clock, dir.filePath("local_store.json"));
    runTask(store.load());
    LocalApiService local(store, platform.clock);
    const qint64 id = runTask(local.createRegistration(Json{{"first_name", "Ada"}}))->id;
    // The preparing steps go straight to the store, which leaves the move under test as the one
    // that passes through LocalApiService.
    for (StageMove step : GetParam().before) {
        ASSERT_TRUE(store.move(step, id));
    }

    EXPECT_TRUE(runTask(local.move(GetParam().move, id)));
    const Registration after = store.getAllRegistrations().constFirst();
    EXPECT_EQ(after.status, GetParam().localStatus);
    if (GetParam().localActive) {
        EXPECT_EQ(after.isQueueActive, GetParam().localActive);
    }
    // A record the device does not hold is answered all the same, and nothing moves.
    const quint64 saves = store.savesStarted();
    EXPECT_TRUE(runTask(local.move(GetParam().move, id + 100)));
    EXPECT_EQ(store.savesStarted(), saves);
}

// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Moves, StageMoveTest, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StageMoveCoverage, EveryMoveHasARow)
{
    // A move added to allStageMoves without a row in kMoves fails here instead of going untested.
    for (StageMove move : allStageMoves) {
        EXPECT_TRUE(std::any_of(std::begin(kMoves), std::end(kMoves),
                                [move](const MoveCase& c) { return c.move == move; }));
    }
}

}  // namespace
