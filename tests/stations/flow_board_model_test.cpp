/*
 * Checks how queue figures become the texts of the flow board: the tests fill FlowFigures by hand,
 * pass it through flowBoardView and read the rows and headlines back, without widgets. One test
 * makes each listed stage the bottleneck in turn, another leaves the measurements out and expects
 * the fallback texts, and the last tries flowDurationText alone. Figures and rows are both looked
 * up by the stage's number, so they must stay in the order of the enum.
 */
#include "stations/flow_board_model.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(FlowBoardModel, NamesTheStationTheLineWaitsFor)
{
    const std::vector<std::tuple<FlowStage, const char*, const char*, const char*>> cases = {
        {FlowStage::checkedIn, "Checked In", "waiting for the elf", "Bottleneck: the elf"},
        {FlowStage::elfDone, "Elf Done", "waiting for the camera", "Bottleneck: the camera"},
        {FlowStage::camera, "Camera", "waiting for preview", "Bottleneck: preview"},
        {FlowStage::preview, "Preview", "waiting for checkout", "Bottleneck: checkout"},
        {FlowStage::checkout, "Checkout", "paying at checkout", "Bottleneck: checkout"},
    };
    for (const auto& [stage, title, subtitle, flagged] : cases) {
        FlowFigures figures;
        // Gives each slot the stage that matches its index, since the lines below find a stage's
        // figures and its row by casting the stage to a number.
        for (int i = 0; i < flowStageCount; ++i) {
            figures.stages[static_cast<size_t>(i)].stage = static_cast<FlowStage>(i);
        }
        FlowStageFigures& f = figures.stages[static_cast<size_t>(stage)];
        f.waiting = 12;
        f.servedRecently = 7;
        // 370 seconds shows as "6 min"; the 10 seconds left over are dropped by rounding.
        f.medianSeconds = 6 * 60 + 10;
        f.waitSeconds = 25 * 60;
        figures.bottleneck = stage;
        figures.toSantaSeconds = 31 * 60;

        const FlowBoardView view = flowBoardView(figures);
        const FlowRowView& row = view.rows.at(static_cast<int>(stage));
        EXPECT_EQ(row.title, title);
        EXPECT_EQ(row.subtitle, subtitle);
        EXPECT_TRUE(row.bottleneck);
        EXPECT_EQ(view.bottleneckTitle, flagged);
        EXPECT_EQ(view.bottleneckDetail,
                  QStringLiteral("%1 · 12 waiting · next guest waits about 25 min · line growing")
                      .arg(title));
        EXPECT_EQ(row.figures[0].accessibleName, QStringLiteral("%1: 12 waiting").arg(title));
        EXPECT_EQ(row.figures[1].accessibleName,
                  QStringLiteral("%1: 7 served in the last 30 minutes").arg(title));
        EXPECT_EQ(row.figures[2].value, "6 min");
        EXPECT_EQ(row.figures[3].accessibleName,
                  QStringLiteral("%1: the next guest waits about 25 min").arg(title));
        EXPECT_EQ(view.toSanta, "Arrive now → see Santa in about 31 minutes");
    }
}

TEST(FlowBoardModel, SaysWhenThereIsNotEnoughDataYet)
{
    FlowFigures figures;
    figures.observing = true;
    figures.stages[0].waiting = 3;
    // Sixty entries of -1 stand for an hour without readings. Guests are waiting, yet the chart
    // must report no data instead of drawing values below zero.
    figures.stages[0].lastHour = QList<int>(60, -1);
    const FlowBoardView view = flowBoardView(figures);
    EXPECT_FALSE(view.bottleneckTitle);
    EXPECT_EQ(view.toSanta, "Arrive now → see Santa: not enough data yet");
    const FlowRowView& row = view.rows.at(0);
    EXPECT_EQ(row.figures[2].value, "—");
    EXPECT_EQ(row.figures[2].accessibleName,
              "Checked In: median time in the stage, not enough data yet");
    EXPECT_EQ(row.figures[3].value, "not enough data yet");
    EXPECT_EQ(row.chartName, "Checked In: guests waiting over the last hour, no data yet");
}

TEST(FlowBoardModel, Durations)
{
    // Below a minute the text stays in seconds. Minutes round to the nearest, so 89 gives 1 and 90
    // gives 2, and a full hour leaves out the zero minutes.
    const std::vector<std::pair<qint64, const char*>> cases = {
        {0, "0 s"}, {45, "45 s"}, {89, "1 min"}, {90, "2 min"}, {3600, "1 h"}, {3900, "1 h 5 min"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(flowDurationText(seconds), text) << seconds;
    }
}

}  // namespace
