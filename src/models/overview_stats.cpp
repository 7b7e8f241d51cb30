/*
 * Copies five integer counts out of one JSON object, each read independently, so they are not
 * checked against each other or added up.
 */
#include "models/overview_stats.h"

namespace vorn {

using namespace json;

OverviewStats OverviewStats::fromJson(const Json& object)
{
    requireObject(object, "overview");
    return {
        .totalRegistered = intOr(object, "total_registered", 0),
        .totalCheckedIn = intOr(object, "total_checked_in", 0),
        .totalComplete = intOr(object, "total_complete", 0),
        .totalWaiting = intOr(object, "total_waiting", 0),
        .totalInProgress = intOr(object, "total_in_progress", 0),
    };
}

}  // namespace vorn
