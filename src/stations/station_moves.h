#pragma once

#include "stations/queue_station_model.h"

#include <QCoroTask>

namespace vorn {

class AppState;

// One move of a customer: the backend call with the registration's id (skipped
// when there is no backend), then a reload that is started, not awaited. What
// the backend answers is not looked at: the reload shows the true state. A call
// that fails is not shown either and starts no reload; the next poll brings the
// state and its connection warnings.
QCoro::Task<> performMove(AppState& state, StationMove move, qint64 id);

}  // namespace vorn
