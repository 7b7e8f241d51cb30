#pragma once

#include "models/overview_stats.h"
#include "models/registration.h"
#include "theme/tint.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// One of the four tiles over the breakdown.
struct OverviewTile {
    QString label;
    qint64 value = 0;
    Tint tint = Tint::text;

    bool operator==(const OverviewTile&) const = default;
};

// "Total" (the day's registrations as listed, not the Core's count), "Waiting",
// "In Progress" and "Complete"; none before the first overview answer.
QList<OverviewTile> overviewTiles(const std::optional<OverviewStats>& stats, qsizetype dayTotal);

// One stage row of the breakdown.
struct StationStat {
    QString label;
    qint64 count = 0;
    Tint tint = Tint::gray;

    bool operator==(const StationStat&) const = default;
};

// The seven stages, counted from the day's registrations by status; cancelled and
// no-show visits are in no row.
QList<StationStat> stageBreakdown(const QList<Registration>& registrations);

}  // namespace vorn
