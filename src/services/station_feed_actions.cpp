// What stations and sheets ask of the feed: a customer's move, searches, the list
// of every registration, a schedule refresh from the booking service.

#include "platform/clock.h"
#include "services/backend_guard.h"
#include "services/connection.h"
#include "services/detached.h"
#include "services/station_feed.h"
#include "services/timed_requests.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace vorn {

// Moves one customer through the Core and settles on one of three outcomes: accepted, refused, or
// failed with an exception. A refusal or a failure goes through showMoveFailure(). Without a
// backend it returns false and leaves moveFailure() as it was.
QCoro::Task<bool> StationFeed::move(StageMove move, qint64 id)
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return false;
    }
    // Stays empty when the request throws, so empty means "no answer" and false means "the Core
    // said no".
    std::optional<bool> accepted;
    std::optional<QString> why;
    {
        // Declared outside the try because the handler below still asks it whether the limit
        // passed.
        TimedRequests requests(timings_.requestLimit);
        try {
            auto sent = requests.start([&] { return backend->move(move, id); });
            accepted = co_await std::move(sent);
        } catch (const PairingRequiredException&) {
            why = tr("Nothing was changed \u2014 this station must be paired with the Core again.");
        } catch (const TransportError&) {
            // After a timeout the Core may already have carried out the move, so this text must
            // not claim that nothing was changed.
            if (requests.passed()) {
                why =
                    tr("The Core didn\u2019t answer in time \u2014 the next update shows "
                       "whether this went through.");
            } else {
                why = tr("Nothing was changed \u2014 the Core can\u2019t be reached.");
            }
        }
    }
    // The wait may have outlasted this object; no member may be touched before this check.
    if (!guard.alive()) {
        co_return false;
    }
    // An empty optional does not equal false, so a text set by a handler above is not overwritten.
    if (accepted == false) {
        why = tr("Nothing was changed \u2014 the Core refused this step.");
    }
    if (why) {
        showMoveFailure(move, id, *why);
        co_return false;
    }
    if (moveFailure_) {
        moveFailureTimer_->stop();
        moveFailure_.reset();
        notify();
    }
    // Not awaited: the caller gets true before the reloaded data is in.
    detach(loadData(), "the data poll");
    co_return true;
}

void StationFeed::showMoveFailure(StageMove move, qint64 id, QString message)
{
    moveFailure_ = MoveFailure{move, id, std::move(message)};
    // Starting a running timer begins its count again: with 8 s, a second failure 5 s after the
    // first stays until 13 s.
    moveFailureTimer_->start(timings_.moveFailureShown);
    notify();
}

QCoro::Task<QList<BookingMatch>> StationFeed::lookupBookings(QString query, bool byName)
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        // Without a backend the result looks like a search with no match; nothing is thrown.
        co_return QList<BookingMatch>{};
    }
    try {
        co_return co_await backend->lookupReservations(query, byName);
    } catch (const CloudUnavailableException& unavailable) {
        if (guard.alive() && unavailable.cloud()) {
            connection_.applyCloud(*unavailable.cloud());
        }
        throw;
    } catch (const PairingRequiredException& demand) {
        // The other failures are turned into the one exception type that callers handle.
        throw CloudUnavailableException::pairingRequired(demand.message());
    } catch (const BackendError&) {
        throw CloudUnavailableException::coreUnreachable();
    } catch (const JsonError&) {
        throw CloudUnavailableException::coreUnreachable();
    }
}

QCoro::Task<> StationFeed::ensureAllTimeRegistrationsLoaded()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    // A call made while a load is under way returns at once, without waiting for the list.
    if (!backend || allTimeLoading_) {
        co_return;
    }
    // With a 30 s limit, a list 29,999 ms old is fresh and one of 30,000 ms is not. An invalidated
    // list has no time and is never fresh.
    const bool fresh = allTimeLoadedAt_ &&
                       allTimeLoadedAt_->msecsTo(clock_.now()) < timings_.allTimeMaxAge.count();
    if (data_.allTimeList && fresh) {
        co_return;
    }
    allTimeLoading_ = true;
    std::optional<QList<Registration>> all;
    try {
        // Searches wait for this list; a Core that holds the request must not hold
        // them (nor the loading flag) for ever.
        TimedRequests requests(timings_.requestLimit);
        auto asked = requests.start([&] { return backend->getRegistrations(std::nullopt); });
        all = co_await std::move(asked);
    } catch (const BackendError&) {
        // The previous list and its time stay.
    } catch (const JsonError&) {
    }
    if (!guard.alive()) {
        co_return;
    }
    // An answer from a replaced backend is dropped, yet the loading flag below is still cleared.
    if (all && guard) {
        if (data_.allTimeList) {
            replace(*data_.allTimeList, std::move(*all));
        } else {
            data_.allTimeList = std::move(all);
        }
        allTimeLoadedAt_ = clock_.now();
    }
    // Cleared after a failure too; left set, it would turn away every later call.
    allTimeLoading_ = false;
    notify();
}

QCoro::Task<> StationFeed::refreshScheduleFromCloud()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    bool asked = false;
    try {
        co_await backend->refreshSchedule();
        asked = true;
    } catch (const BackendError&) {
        // The Core cannot be asked now; the schedule it has stays.
    }
    if (!asked || !guard.alive()) {
        co_return;
    }
    QTimer settle;
    settle.setSingleShot(true);
    // Must run before the await, since awaiting an inactive timer does not wait.
    settle.start(timings_.scheduleRefreshSettle);
    co_await settle;
    if (guard.alive()) {
        co_await loadSchedule();
    }
}

}  // namespace vorn
