#pragma once

#include "stations/flow_board_model.h"
#include "stations/overview_model.h"

#include <QWidget>

#include <memory>

class QHBoxLayout;

namespace vorn {

class AppState;
class Button;
class FlowRecorder;
class FlowStagesView;
class FlowSummary;
class RenderScheduler;
class SectionHeader;

// A number over its label on a rounded panel.
class OverviewTileView : public QWidget {
    Q_OBJECT
public:
    explicit OverviewTileView(QWidget* parent = nullptr);

    void setTile(const OverviewTile& tile);
    const OverviewTile& tile() const { return tile_; }

    QSize sizeHint() const override { return {160, 96}; }
    QSize minimumSizeHint() const override { return {90, 96}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OverviewTile tile_;
};

// The seven stages, each a dot, a label and a count, on one panel.
class StageBreakdownView : public QWidget {
    Q_OBJECT
public:
    explicit StageBreakdownView(QWidget* parent = nullptr);

    void setStats(const QList<StationStat>& stats);
    const QList<StationStat>& stats() const { return stats_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<StationStat> stats_;
};

// The manager's read-only board: the day's totals and how many customers stand at
// each stage; it follows the poll. It also watches today's flow from poll to poll
// (kept on the device, see FlowRecorder) and shows where the line is stuck and how
// long a guest arriving now waits for Santa.
class OverviewStation : public QWidget {
    Q_OBJECT
public:
    explicit OverviewStation(AppState& state, QWidget* parent = nullptr);
    ~OverviewStation() override;

    // Where the day's flow is kept on the device.
    static QString flowHistoryPath(const AppState& state);

    void renderNow();
    // Empty while the Core has not sent its counts.
    QList<OverviewTileView*> tiles() const;
    StageBreakdownView* breakdown() const { return breakdown_; }
    Button* entitlementsButton() const { return entitlements_; }
    FlowSummary* flowSummary() const { return flowSummary_; }
    FlowStagesView* flowStages() const { return flowStages_; }
    const FlowRecorder& flowRecorder() const { return *flow_; }

private:
    void render();
    void showFlow();

    AppState& state_;
    QWidget* tileRow_;
    QList<OverviewTileView*> tiles_;
    StageBreakdownView* breakdown_;
    Button* entitlements_;
    std::unique_ptr<FlowRecorder> flow_;
    FlowSummary* flowSummary_;
    SectionHeader* flowHeader_;
    FlowStagesView* flowStages_;
    FlowBoardView flowView_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
