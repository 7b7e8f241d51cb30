// The station feed's moves: one request, a reload when it went through, and a word
// to the station when it did not.

#include "services/app_state.h"
#include "station_harness.h"

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// The path for registration 1, the id used by the moves in this file that reach the Core.
const QString kStart = QStringLiteral("/api/registrations/1/start");

class StationFeedTest : public ::testing::Test, public StationHarness {
protected:
    // Changes to timings have to be made before this call. Waiting for quiet keeps the requests of
    // the start out of later counts. EXPECT is used because a gtest ASSERT cannot stand in a
    // function that returns a value.
    AppState& startCamera()
    {
        storeSetup(venue.url(), StationType::camera);
        AppState& s = start();
        EXPECT_TRUE(waitForQuiet());
        return s;
    }
};

TEST_F(StationFeedTest, AnAcceptedMoveReloadsAndClearsAnEarlierFailure)
{
    AppState& s = startCamera();
    venue.core.answer("POST", kStart, FakeAnswer::empty(409));
    EXPECT_FALSE(QCoro::waitFor(s.move(StageMove::start, 1)));
    // Makes sure there is a failure to clear, or the check after the accepted move would prove
    // nothing.
    ASSERT_TRUE(s.moveFailure());

    venue.core.answer("POST", kStart, FakeAnswer::empty(200));
    const qsizetype polls = venue.core.requestCount("GET", "/api/queue/camera");
    EXPECT_TRUE(QCoro::waitFor(s.move(StageMove::start, 1)));
    EXPECT_FALSE(s.moveFailure());
    // The reload may still be under way when the move returns, so the test waits for the request
    // instead of counting at once.
    ASSERT_TRUE(
        waitUntil([&] { return venue.core.requestCount("GET", "/api/queue/camera") > polls; }));
}

struct FailedMove {
    const char* name;
    // Applied once the station is up and quiet, so the fault meets the move and not the start.
    std::function<void(FakeVenue&)> fault;
    const char* message;
};

class FailedMoveTest : public StationFeedTest, public ::testing::WithParamInterface<FailedMove> {};

TEST_P(FailedMoveTest, SaysNothingChangedAndWhyAndLeavesTheQueueAsItWas)
{
    // Shorter than the 2500 ms delay of the TooSlow row, so that request runs out of time before
    // its answer comes.
    timings.requestLimit = 1s;
    AppState& s = startCamera();
    const QList<Registration> queue = s.queue();
    // With an empty queue, the later check that it stayed the same would pass without meaning
    // anything.
    ASSERT_FALSE(queue.isEmpty());
    GetParam().fault(venue);
    const qsizetype polls = venue.core.requestCount("GET", "/api/queue/camera");

    EXPECT_FALSE(QCoro::waitFor(s.move(StageMove::start, 1)));
    ASSERT_TRUE(s.moveFailure());
    EXPECT_EQ(s.moveFailure()->message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(s.moveFailure()->move, StageMove::start);
    // The failure keeps the move and the id along with the message, so it can be tied to the guest
    // it concerns.
    EXPECT_EQ(s.moveFailure()->id, 1);
    EXPECT_EQ(s.queue(), queue);
    EXPECT_EQ(venue.core.requestCount("GET", "/api/queue/camera"), polls) << "no reload";
}

INSTANTIATE_TEST_SUITE_P(
    Moves, FailedMoveTest,
    ::testing::Values(
        FailedMove{"CoreStopped", [](FakeVenue& v) { v.core.stop(); },
                   "Nothing was changed \u2014 the Core can\u2019t be reached."},
        FailedMove{"Refused",
                   [](FakeVenue& v) { v.core.answer("POST", kStart, FakeAnswer::empty(409)); },
                   "Nothing was changed \u2014 the Core refused this step."},
        FailedMove{"ServerError",
                   [](FakeVenue& v) {
                       // The HTML body plays no part in the message: a 500 reads the same as a
                       // 409.
                       v.core.answer("POST", kStart, FakeAnswer::html("<h1>Oops</h1>", 500));
                   },
                   "Nothing was changed \u2014 the Core refused this step."},
        FailedMove{"TooSlow",
                   [](FakeVenue& v) {
                       // The answer would be a 200, so the move may well have been made. That is
                       // why this message, unlike the others, does not say that nothing was
                       // changed.
                       FakeAnswer slow = FakeAnswer::empty(200);
                       slow.delay = 2500ms;
                       v.core.answer("POST", kStart, slow);
                   },
                   "The Core didn\u2019t answer in time \u2014 the next update shows whether "
                   "this went through."},
        FailedMove{"PairingDemanded",
                   [](FakeVenue& v) { v.core.answer("POST", kStart, pairingDemand()); },
                   "Nothing was changed \u2014 this station must be paired with the Core again."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StationFeedTest, AFailureIsShownForAWhileOnly)
{
    // Shortened before the start so that the test does not wait for the usual time.
    timings.moveFailureShown = 100ms;
    AppState& s = startCamera();
    venue.core.answer("POST", kStart, FakeAnswer::empty(409));
    EXPECT_FALSE(QCoro::waitFor(s.move(StageMove::start, 1)));
    ASSERT_TRUE(s.moveFailure());
    EXPECT_TRUE(waitUntil([&] { return !s.moveFailure(); }));
}

TEST_F(StationFeedTest, WithoutABackendNothingIsSentAndNothingSaid)
{
    // Built directly, without the stored setup that startCamera() makes, so there is no backend to
    // send to. The move gives false, but leaves no failure to show.
    AppState s(platform.services(), timings);
    EXPECT_FALSE(QCoro::waitFor(s.move(StageMove::advance, 1)));
    EXPECT_FALSE(s.moveFailure());
}

}  // namespace
