/*
 * Runs a simulated line of guests through the overview station and checks the flow board it draws.
 * Each poll advances the line, sets the test clock to the line's time, turns the sightings into
 * registrations in the shared state and renders the station. The station's recorder builds its
 * figures from these, and the summary and stage rows show them. The clock has to move along with
 * the data, since the figures depend on when guests are seen at each place.
 */
#include "flow_line.h"
#include "kit/themed_label.h"
#include "services/flow_recorder.h"
#include "station_fixture.h"
#include "stations/flow_board.h"
#include "stations/overview_station.h"

#include <QFile>

using namespace vorn;
using namespace vorn::test;

namespace {

// Counts the paints of a widget and its children.
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Covers the widget and the children it has at this moment. Children created later are not
    // counted, so call it once the board is fully built.
    void watch(QWidget* w)
    {
        w->installEventFilter(this);
        for (QWidget* child : w->findChildren<QWidget*>()) {
            child->installEventFilter(this);
        }
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        paints += e->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets the event go on to its widget, so counting does not change what is
        // painted.
        return false;
    }
};

class OverviewFlowTest : public StationTest {
protected:
    OverviewFlowTest() { platform.clock.current = QDateTime(QDate(2026, 12, 16), QTime(10, 0)); }

    // Polls the station with the line's registrations every 15 s for `seconds`.
    void poll(OverviewStation* station, FlowLine& line, int seconds)
    {
        // Makes one poll per pollEvery seconds: 60 seconds at 15 gives four polls. A length that
        // is not a multiple is rounded up to a whole poll.
        for (int done = 0; done < seconds; done += line.pollEvery) {
            const std::vector<FlowSighting>& seen = line.run(line.pollEvery);
            platform.clock.current = line.now();
            QList<Registration> day;
            for (const FlowSighting& s : seen) {
                // The done place is not a stage, so it is mapped to "complete" before the cast;
                // the other places are turned into the status of their stage.
                day.append(person(s.id, QStringLiteral("Guest"), QString::number(s.id),
                                  s.place == FlowPlace::done
                                      ? QStringLiteral("complete")
                                      : flowStageStatus(static_cast<FlowStage>(s.place))));
            }
            editData(*state, [&](StationData& d) {
                d.registrations = day;
                d.overview = OverviewStats{};
            });
            station->renderNow();
        }
    }

    // Guests arrive every 60 seconds but the second stage needs 90, so its queue keeps growing. In
    // 40 minutes about 40 guests arrive and at most 26 get through it, while the stages at 20 keep
    // up.
    FlowLine slowCamera()
    {
        FlowLine line(platform.clock.current);
        line.arrivalEvery = 60;
        line.service = {20, 90, 20, 20, 20};
        line.pollEvery = 15;
        return line;
    }
};

TEST_F(OverviewFlowTest, FlagsTheSlowStageInWordsAndNamesEveryFigure)
{
    auto* station = open(new OverviewStation(*state), {1180, 1000});
    FlowLine line = slowCamera();
    poll(station, line, 60);
    // Figures before five guests passed say so, at the top and in the rows.
    EXPECT_EQ(station->flowSummary()->headline()->text(),
              "Arrive now → see Santa: not enough data yet");
    EXPECT_EQ(station->flowStages()->rows().at(1)->row().figures[3].value, "not enough data yet");
    EXPECT_FALSE(station->flowSummary()->banner()->isVisibleTo(station));

    poll(station, line, 40 * 60);
    FlowBottleneckBanner* banner = station->flowSummary()->banner();
    ASSERT_TRUE(banner->isVisibleTo(station));
    EXPECT_EQ(banner->title(), "Bottleneck: the camera");
    EXPECT_FALSE(banner->accessibleName().isEmpty());
    const QList<FlowStageRow*>& rows = station->flowStages()->rows();
    ASSERT_EQ(rows.size(), flowStageCount);
    for (const FlowStageRow* row : rows) {
        // Checks both directions: the second row is marked as the bottleneck and no other row is.
        EXPECT_EQ(row->row().bottleneck, row == rows[1]) << row->row().title.toStdString();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(row->figureLabel(i)->accessibleName().startsWith(row->row().title + ": "))
                << row->figureLabel(i)->accessibleName().toStdString();
        }
        EXPECT_TRUE(row->chart()->accessibleName().contains("over the last hour"));
    }
    EXPECT_EQ(rows[1]->figureLabel(0)->text(),
              QString::number(station->flowRecorder().figures().stages[1].waiting));
    EXPECT_TRUE(
        station->flowSummary()->headline()->text().startsWith("Arrive now → see Santa in about "))
        << station->flowSummary()->headline()->text().toStdString();
}

TEST_F(OverviewFlowTest, APollThatChangesNothingRepaintsNothing)
{
    auto* station = open(new OverviewStation(*state), {1180, 1000});
    FlowLine line = slowCamera();
    line.arrivalLimit = 12;
    // Twelve arrivals take about 12 minutes and twelve turns at the camera about 18, so two hours
    // leave more than an hour with nobody waiting. The figures have then stopped changing.
    poll(station, line, 2 * 60 * 60);  // everyone through, and an hour of empty lines
    settle();
    const FlowFigures before = station->flowRecorder().figures();
    PaintCounter counter;
    counter.watch(station->flowSummary());
    counter.watch(station->flowStages());
    poll(station, line, 15);
    settle();
    // Guards the premise: if the figures had changed, a repaint would be justified and the count
    // would prove nothing.
    ASSERT_EQ(station->flowRecorder().figures(), before);
    EXPECT_EQ(counter.paints, 0);
}

TEST_F(OverviewFlowTest, ARestartedStationKeepsTheDaysFlow)
{
    FlowFigures before;
    {
        auto* station = open(new OverviewStation(*state), {1180, 1000});
        FlowLine line = slowCamera();
        poll(station, line, 30 * 60);
        before = station->flowRecorder().figures();
        // Makes sure there is real history to restore. Two empty sets of figures would also
        // compare equal.
        ASSERT_TRUE(before.stages[1].enoughData());
        // Destroys the first station with its page, so the second can get the earlier figures only
        // from the history file.
        delete navigator;
        navigator = nullptr;
        settle();
    }
    ASSERT_TRUE(QFile::exists(OverviewStation::flowHistoryPath(*state)));
    // The Core is not answering yet: the kept history is all the board has.
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    auto* restarted = open(new OverviewStation(*state), {1180, 1000});
    EXPECT_EQ(restarted->flowRecorder().figures(), before);
    EXPECT_EQ(restarted->flowStages()->rows().at(1)->row().bottleneck,
              before.bottleneck == FlowStage::elfDone);
}

TEST_F(OverviewFlowTest, OnlyTodaysAnswersFromTheCoreCount)
{
    editStatus(*state, [](ConnectionStatus& c) { c.connected = false; });
    auto* station = open(new OverviewStation(*state));
    FlowLine line = slowCamera();
    poll(station, line, 60);
    EXPECT_FALSE(station->flowRecorder().figures().observing) << "the Core is not answering";

    editStatus(*state, [](ConnectionStatus& c) { c.connected = true; });
    // A single poll after the connection returns is enough for the recorder to start observing.
    poll(station, line, 15);
    EXPECT_TRUE(station->flowRecorder().figures().observing);
}

}  // namespace
