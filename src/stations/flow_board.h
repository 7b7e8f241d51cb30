#pragma once

#include "stations/flow_board_model.h"

#include <QWidget>

#include <array>

namespace vorn {

class ThemedLabel;

// Guests waiting over the last hour, one value a minute, as a small area chart.
class FlowChart : public QWidget {
    Q_OBJECT
public:
    explicit FlowChart(QWidget* parent = nullptr);

    void setValues(const QList<int>& values, Tint tint);
    const QList<int>& values() const { return values_; }

    QSize sizeHint() const override { return {180, 56}; }
    QSize minimumSizeHint() const override { return {90, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<int> values_;
    Tint tint_ = Tint::accent;
};

// One stage of the flow: its name and whom it waits for, four figures and the chart
// of the last hour, outlined in orange while it is the bottleneck.
class FlowStageRow : public QWidget {
    Q_OBJECT
public:
    explicit FlowStageRow(QWidget* parent = nullptr);

    void setRow(const FlowRowView& row);
    const FlowRowView& row() const { return row_; }
    ThemedLabel* figureLabel(int i) const { return values_[static_cast<size_t>(i)]; }
    FlowChart* chart() const { return chart_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    FlowRowView row_;
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    std::array<ThemedLabel*, 4> values_{};
    std::array<ThemedLabel*, 4> captions_{};
    FlowChart* chart_;
};

// The bottleneck in words a manager reads across the room: white on orange.
class FlowBottleneckBanner : public QWidget {
    Q_OBJECT
public:
    explicit FlowBottleneckBanner(QWidget* parent = nullptr);

    void setText(const QString& title, const QString& detail);
    QString title() const { return title_; }
    QString detail() const { return detail_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
    QString detail_;
};

// The top of the overview: arrive now → see Santa in about N minutes, and the
// bottleneck when there is one.
class FlowSummary : public QWidget {
    Q_OBJECT
public:
    explicit FlowSummary(QWidget* parent = nullptr);

    void setView(const FlowBoardView& view);
    ThemedLabel* headline() const { return headline_; }
    // Hidden while no stage is the bottleneck.
    FlowBottleneckBanner* banner() const { return banner_; }

private:
    ThemedLabel* headline_;
    FlowBottleneckBanner* banner_;
};

// The stage rows under the overview's breakdown.
class FlowStagesView : public QWidget {
    Q_OBJECT
public:
    explicit FlowStagesView(QWidget* parent = nullptr);

    void setView(const FlowBoardView& view);
    const QList<FlowStageRow*>& rows() const { return rows_; }

private:
    QList<FlowStageRow*> rows_;
};

}  // namespace vorn
