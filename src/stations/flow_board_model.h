#pragma once

#include "models/flow_model.h"
#include "theme/tint.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace vorn {

// One figure of a stage row: the value in large type over its caption, and what a
// screen reader says for it.
struct FlowFigureView {
    QString value;
    QString caption;
    QString accessibleName;

    bool operator==(const FlowFigureView&) const = default;
};

// One stage of the flow board.
struct FlowRowView {
    FlowStage stage = FlowStage::checkedIn;
    QString title;     // the stage as every card names it ("Elf Done")
    QString subtitle;  // whom the guests in it wait for
    Tint tint = Tint::accent;
    // Waiting, served in the last 30 minutes, median time, next guest's wait.
    std::array<FlowFigureView, 4> figures;
    QList<int> lastHour;
    QString chartName;
    bool bottleneck = false;

    bool operator==(const FlowRowView&) const = default;
};

struct FlowBoardView {
    QString toSanta;  // the end-to-end figure
    // "Bottleneck: the camera", and its figures in one line; none when no stage is.
    std::optional<QString> bottleneckTitle;
    QString bottleneckDetail;
    QList<FlowRowView> rows;

    bool operator==(const FlowBoardView&) const = default;
};

FlowBoardView flowBoardView(const FlowFigures& figures);

// "45 s", "6 min", "1 h 5 min".
QString flowDurationText(qint64 seconds);

}  // namespace vorn
