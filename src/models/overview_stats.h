#pragma once

#include "json/json_readers.h"

namespace vorn {

// The day's counts the Core answers to the overview request.
struct OverviewStats {
    qint64 totalRegistered = 0;
    qint64 totalCheckedIn = 0;  // checked in, not yet photographed
    qint64 totalComplete = 0;
    qint64 totalWaiting = 0;     // registered, not yet checked in
    qint64 totalInProgress = 0;  // between the camera and checkout

    // Every count is a JSON integer; absent or null gives 0.
    static OverviewStats fromJson(const Json& object);

    bool operator==(const OverviewStats&) const = default;
};

}  // namespace vorn
