#pragma once

#include "stations/overview_model.h"

#include <QWidget>

class QHBoxLayout;

namespace vorn {

class AppState;
class Button;
class RenderScheduler;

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
// each stage; it follows the poll.
class OverviewStation : public QWidget {
    Q_OBJECT
public:
    explicit OverviewStation(AppState& state, QWidget* parent = nullptr);

    void renderNow();
    // Empty while the Core has not sent its counts.
    QList<OverviewTileView*> tiles() const;
    StageBreakdownView* breakdown() const { return breakdown_; }
    Button* entitlementsButton() const { return entitlements_; }

private:
    void render();

    AppState& state_;
    QWidget* tileRow_;
    QList<OverviewTileView*> tiles_;
    StageBreakdownView* breakdown_;
    Button* entitlements_;
    RenderScheduler* renderer_;
};

}  // namespace vorn
