/*
 * Sends one station move to the backend and then has AppState load its data again. call() picks
 * the ApiService request for the move, and performMove() awaits it.
 */
#include "stations/station_moves.h"

#include "services/api_service.h"
#include "services/app_state.h"

#include <QPointer>

namespace vorn {

namespace {

QCoro::Task<bool> call(ApiService& api, StationMove move, qint64 id)
{
    switch (move) {
        case StationMove::start:
        case StationMove::confirmStart:
            return api.start(id);
        case StationMove::advance:
            return api.advance(id);
        case StationMove::retake:
            return api.retake(id);
        case StationMove::returnToQueue:
            return api.returnToQueue(id);
    }
    return api.start(id);
}

}  // namespace

QCoro::Task<> performMove(AppState& state, StationMove move, qint64 id)
{
    // The state may be destroyed while the call is awaited, so after the wait it is reached only
    // through this guard.
    QPointer<AppState> guard(&state);
    if (const std::shared_ptr<ApiService> api = state.api()) {
        bool failed = false;
        try {
            co_await call(*api, move, id);
        } catch (...) {
            failed = true;
        }
        if (failed || !guard) {
            co_return;
        }
    }
    guard->loadData();
}

}  // namespace vorn
