/*
 * Turns the Core's counts and the day's registrations into label, number and tint rows for the
 * overview board. It keeps no state, and labels are translated anew on each call.
 */
#include "stations/overview_model.h"

#include <QObject>

namespace vorn {

QList<OverviewTile> overviewTiles(const std::optional<OverviewStats>& stats, qsizetype dayTotal)
{
    // Without stats even the known day total is held back, so the caller gets an empty list and
    // can hide the whole row.
    if (!stats) {
        return {};
    }
    return {{QObject::tr("Total"), dayTotal, Tint::text},
            {QObject::tr("Waiting"), stats->totalWaiting, Tint::orange},
            {QObject::tr("In Progress"), stats->totalInProgress, Tint::accent},
            {QObject::tr("Complete"), stats->totalComplete, Tint::green}};
}

QList<StationStat> stageBreakdown(const QList<Registration>& registrations)
{
    struct Stage {
        const char* status;
        QString label;
        Tint tint;
    };
    const Stage stages[] = {
        {"registered", QObject::tr("Registered"), Tint::gray},
        {"checked_in", QObject::tr("Checked In"), Tint::accent},
        {"elf_processed", QObject::tr("Elf"), Tint::purple},
        {"photographed", QObject::tr("Camera"), Tint::teal},
        {"previewing", QObject::tr("Preview"), Tint::indigo},
        {"checkout", QObject::tr("Checkout"), Tint::orange},
        {"complete", QObject::tr("Complete"), Tint::green},
    };
    QList<StationStat> rows;
    // A stage nobody stands at still gets its row: two visits in checkout and one complete give 0,
    // 0, 0, 0, 0, 2, 1.
    for (const Stage& stage : stages) {
        const QLatin1String status(stage.status);
        const auto count = std::count_if(registrations.cbegin(), registrations.cend(),
                                         [status](const Registration& r) { return r.status == status; });
        rows.append({stage.label, static_cast<qint64>(count), stage.tint});
    }
    return rows;
}

}  // namespace vorn
