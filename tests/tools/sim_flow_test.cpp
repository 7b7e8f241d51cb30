// The simulator's rehearsal of a busy day: guests arrive at the set pace, a line
// builds before the slow station and nowhere else, and moving the slowness moves
// the line; guests moved by hand meanwhile are not moved twice.

#include "sim_flow.h"
#include "sim_fixture.h"

#include <map>

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;

namespace {

class SimFlowTest : public EmptyEventTest {
protected:
    std::map<std::string, int> byStatus() const
    {
        std::map<std::string, int> counts;
        for (const Json* r : event.todaysRecords()) {
            ++counts[(*r)["status"].get<std::string>()];
        }
        return counts;
    }

    // Runs the flow for `minutes` of the clock, a minute at a time.
    void run(SimFlow& flow, int minutes)
    {
        for (int i = 0; i < minutes; ++i) {
            clock.advanceSecs(60);
            flow.catchUp(event, clock.now());
        }
    }

    FlowOptions options(const char* slow)
    {
        FlowOptions o;
        o.arrivalsPerHour = 30;
        o.serviceMinutes = 1.5;
        o.slowStation = QString::fromLatin1(slow);
        o.slowFactor = 2.5;
        o.speed = 1.0 / 60;  // the clock's own pace
        return o;
    }
};

TEST_F(SimFlowTest, ALineBuildsBeforeTheSlowStationAndMovesWithIt)
{
    SimFlow flow(options("camera"), clock.now());
    run(flow, 60);
    EXPECT_EQ(flow.arrivals(), 31) << "one every two minutes, the first at once";
    std::map<std::string, int> counts = byStatus();
    EXPECT_GE(counts["elf_processed"], 10) << "waiting for the camera";
    EXPECT_LE(counts["checked_in"], 1);
    EXPECT_LE(counts["photographed"], 1);
    EXPECT_GT(counts["complete"], 5);

    flow.setSlowStation(QStringLiteral("preview"));
    run(flow, 120);
    counts = byStatus();
    EXPECT_LE(counts["elf_processed"], 1) << "the camera caught up";
    EXPECT_GE(counts["photographed"], 10) << "now waiting for preview";
}

TEST_F(SimFlowTest, AGuestMovedByHandIsNotMovedAgain)
{
    SimFlow flow(options("none"), clock.now());
    flow.catchUp(event, clock.now());
    ASSERT_EQ(flow.arrivals(), 1);
    const qint64 first = event.todaysRecords().front()->at("id").get<qint64>();
    // The elf has started on them; the desk cancels the visit before it is done.
    ASSERT_TRUE(event.cancel(first).done());
    run(flow, 2);
    EXPECT_EQ(status(first), "cancelled");
}

TEST(SimFlowOptions, KnownStations)
{
    for (const char* station : {"elf", "camera", "preview", "checkout", "none", ""}) {
        EXPECT_TRUE(FlowOptions::knownStation(QString::fromLatin1(station))) << station;
    }
    EXPECT_FALSE(FlowOptions::knownStation(QStringLiteral("santa")));
    EXPECT_FALSE(FlowOptions::knownStation(QStringLiteral("Camera ")));
}

}  // namespace
