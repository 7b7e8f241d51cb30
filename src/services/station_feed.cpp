// Polling: the station's queue, the viewed day, the hand-off and the schedule.

#include "services/station_feed.h"

#include "services/backend_guard.h"
#include "services/connection.h"
#include "services/detached.h"
#include "services/device_settings.h"
#include "services/timed_requests.h"

#include <QTimer>
#include <utility>

namespace vorn {

StationFeed::StationFeed(const Timings& timings, const Clock& clock, Connection& connection,
                         DeviceSettings& settings, ThemeState& theme, QObject* parent)
    : QObject(parent),
      timings_(timings),
      clock_(clock),
      connection_(connection),
      settings_(settings),
      theme_(theme),
      moveFailureTimer_(new QTimer(this))
{
    // Fires once per start, so a failure message is taken down a single time and stays down until
    // another move fails.
    moveFailureTimer_->setSingleShot(true);
    connect(moveFailureTimer_, &QTimer::timeout, this, [this] {
        moveFailure_.reset();
        notify();
    });
}

StationFeed::~StationFeed()
{
    stopPolling();
}

void StationFeed::replace(QList<Registration>& held, QList<Registration> next)
{
    if (held.isSharedWith(next)) {
        return;
    }
    release_.release(std::exchange(held, std::move(next)));
}

// The hand-off time stamp is replaced along with the rest, so a later poll fetches the customer
// only when the Core's stamp differs from the one given here.
void StationFeed::setData(StationData data)
{
    data_ = std::move(data);
    notify();
}

// --- The viewed day -------------------------------------------------------------------

bool StationFeed::viewingToday() const
{
    // An override that equals the backend's current date still counts as today. It is compared on
    // every call, so the same override stops being today once the backend's date moves on. Without
    // a backend, an override never counts as today.
    if (!viewDateOverride_) {
        return true;
    }
    const auto& backend = connection_.backend();
    return backend && *viewDateOverride_ == backend->todayDateString();
}

QString StationFeed::viewDate() const
{
    if (viewDateOverride_) {
        return *viewDateOverride_;
    }
    const auto& backend = connection_.backend();
    return backend ? backend->todayDateString() : QString();
}

// The device's own override wins over the default: true for the host, the Core's setting for the
// camera. With the Core's setting false and the override true, a camera shows the schedule. Other
// stations, or none chosen, get false whatever the override says.
bool StationFeed::showSchedule() const
{
    const auto station = settings_.stationType();
    if (station == StationType::host) {
        return settings_.overrides().showSchedule.value_or(true);
    }
    if (station == StationType::camera) {
        return settings_.overrides().showSchedule.value_or(data_.config.cameraScheduleEnabled);
    }
    return false;
}

bool StationFeed::showWalkIn() const
{
    const auto station = settings_.stationType();
    if (station == StationType::host) {
        return settings_.overrides().showWalkIn.value_or(true);
    }
    if (station == StationType::camera) {
        return settings_.overrides().showWalkIn.value_or(data_.config.cameraWalkInEnabled);
    }
    return false;
}

// The override is set before the loads start, because both copy it at their beginning and loads
// already running compare against it to drop their answers. QCoro tasks run as soon as they are
// called, so both requests are under way before the first await.
QCoro::Task<> StationFeed::setViewDate(std::optional<QString> date)
{
    viewDateOverride_ = std::move(date);
    notify();
    auto data = loadData();
    auto schedule = loadSchedule();
    co_await std::move(data);
    co_await std::move(schedule);
}

// --- Polling ----------------------------------------------------------------------------

void StationFeed::startPolling()
{
    // Stopping first means a second start never leaves two sets of timers running. It also means
    // that a start refused by the check below ends with polling off.
    stopPolling();
    // A Core that demands pairing would only refuse every poll until the user pairs.
    if (!connection_.backend() || !settings_.stationType() || connection_.status().needsPairing) {
        return;
    }
    // A timer first fires after a full interval, so the first data and schedule are asked for
    // here.
    detach(loadData(), "the data poll");
    detach(loadSchedule(), "the schedule load");
    dataTimer_ = new QTimer(this);
    connect(dataTimer_, &QTimer::timeout, this, [this] { detach(loadData(), "the data poll"); });
    dataTimer_->start(timings_.dataPoll);
    configTimer_ = new QTimer(this);
    connect(configTimer_, &QTimer::timeout, this, [this] {
        detach(loadConfig(), "the configuration poll");
        detach(loadSchedule(), "the schedule load");
    });
    configTimer_->start(timings_.configPoll);
}

void StationFeed::stopPolling()
{
    // Polling may be stopped from inside a timer's own timeout, so the timers are
    // deleted once control is back in the event loop.
    for (QTimer* timer : {dataTimer_, configTimer_}) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    // isPolling() reads dataTimer_, so it turns false here, before the timer object is really
    // deleted. The null pointers also make a repeated stop harmless.
    dataTimer_ = nullptr;
    configTimer_ = nullptr;
}

// The queue and registrations are not asked for again, since the poll that found the connection
// restored has just brought them.
void StationFeed::reloadAfterRecovery()
{
    detach(loadConfig(), "the configuration load");
    detach(loadSchedule(), "the schedule load");
}

QCoro::Task<> StationFeed::loadData()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    const auto station = settings_.stationType();
    if (!backend || !station) {
        co_return;
    }
    if (*station == StationType::customerData) {
        co_await loadHandoff();
        co_return;
    }
    const std::optional<QString> viewed = viewDateOverride_;
    const QString date = viewed.value_or(backend->todayDateString());
    const QString stationName = stationId(*station);
    const bool kiosk = *station == StationType::kiosk;
    const quint64 attempt = connection_.startAttempt();
    std::optional<QList<Registration>> queue;
    std::optional<QList<Registration>> registrations;
    std::optional<OverviewStats> overview;
    std::optional<QString> pairingDemand;
    bool unchanged = false;
    try {
        TimedRequests requests(timings_.requestLimit);
        std::optional<QCoro::Task<QList<Registration>>> queueTask;
        if (!kiosk) {
            queueTask.emplace(requests.start([&] { return backend->getQueue(stationName); }));
        }
        auto registrationsTask = requests.start([&] { return backend->getRegistrations(date); });
        auto overviewTask = requests.start([&] { return backend->getOverview(); });
        // Not as a conditional expression: g++ 12 frees the result of a co_await
        // inside one twice.
        QList<Registration> stationQueue;
        if (queueTask) {
            stationQueue = co_await std::move(*queueTask);
        }
        queue = std::move(stationQueue);
        registrations = co_await std::move(registrationsTask);
        overview = co_await std::move(overviewTask);
    } catch (const PairingRequiredException& demand) {
        pairingDemand = demand.message();
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    // An answer from a backend replaced meanwhile, or about a day no longer viewed,
    // says nothing about what is shown now.
    if (!guard || viewDateOverride_ != viewed) {
        co_return;
    }
    if (pairingDemand) {
        co_await connection_.notePairingDemand(backend, *pairingDemand);
    } else if (!overview) {
        connection_.noteLost(attempt, true);
    } else {
        // The backend gives back the very lists it gave before when the Core's
        // answer did not change, so comparing them costs next to nothing; an
        // unchanged answer then renders nothing.
        unchanged = data_.queue == *queue && data_.registrations == *registrations &&
                    data_.overview == overview;
        replace(data_.queue, std::move(*queue));
        replace(data_.registrations, std::move(*registrations));
        data_.overview = overview;
        const bool cameBack = connection_.noteAnswered(attempt);
        if (cameBack) {
            reloadAfterRecovery();
        }
        detach(connection_.refreshCloudStatus(cameBack), "the cloud status check");
    }
    if (guard.alive() && !unchanged) {
        notify();
    }
}

QCoro::Task<> StationFeed::loadHandoff()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    const QString station = settings_.handoffStation();
    const quint64 attempt = connection_.startAttempt();
    std::optional<Handoff> latest;
    std::optional<QString> pairingDemand;
    bool unchanged = false;
    try {
        TimedRequests requests(timings_.requestLimit);
        auto asked = requests.start([&] { return backend->getLatestHandoff(station); });
        latest = co_await std::move(asked);
    } catch (const PairingRequiredException& demand) {
        pairingDemand = demand.message();
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    // The hand-off of a station no longer followed is not this station's news.
    if (!guard || settings_.handoffStation() != station) {
        co_return;
    }
    if (pairingDemand) {
        co_await connection_.notePairingDemand(backend, *pairingDemand);
    } else if (!latest) {
        connection_.noteLost(attempt, false);
    } else {
        connection_.noteAnswered(attempt);
        // Each hand-off is fetched once, when its time stamp is new: a customer
        // who cannot be loaded is reported, and tried again only with the next
        // hand-off, not on every poll.
        if (latest->namesCustomer() && latest->timestamp != data_.handoffTimestamp) {
            data_.handoffTimestamp = latest->timestamp;
            notify();
            co_await loadHandoffCustomer(station, latest->timestamp.value_or(QString()),
                                         *latest->registrationId);
        } else {
            unchanged = true;
        }
    }
    // The same hand-off as before shows nothing new.
    if (guard.alive() && !unchanged) {
        notify();
    }
}

QCoro::Task<> StationFeed::loadHandoffCustomer(QString station, QString stamp, qint64 id)
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    std::optional<Registration> registration;
    std::optional<PreBookOrder> order;
    bool fetched = false;
    std::optional<QString> pairingDemand;
    // Each request has a limit of its own: the order is asked only once the
    // customer is known.
    try {
        TimedRequests first(timings_.requestLimit);
        auto customer = first.start([&] { return backend->getRegistration(id); });
        registration = co_await std::move(customer);
        TimedRequests second(timings_.requestLimit);
        auto ordered = second.start([&] { return backend->getOrder(id); });
        order = co_await std::move(ordered);
        fetched = true;
    } catch (const PairingRequiredException& demand) {
        pairingDemand = demand.message();
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    // Shown only while it is still the hand-off this station follows.
    if (!guard || settings_.handoffStation() != station ||
        data_.handoffTimestamp.value_or(QString()) != stamp) {
        co_return;
    }
    if (pairingDemand) {
        co_await connection_.notePairingDemand(backend, *pairingDemand);
        co_return;
    }
    // Both or neither: one customer's record never shows beside another's order, nor
    // the previous customer in place of one who could not be loaded.
    if (fetched) {
        data_.handoffRegistration = std::move(registration);
        data_.handoffOrder = std::move(order);
        data_.handoffError.reset();
    } else {
        data_.handoffRegistration.reset();
        data_.handoffOrder.reset();
        data_.handoffError = tr("The customer just handed off could not be loaded.");
    }
    notify();
}

// The setting changes first: the load below reads it, and loads still running for the former
// station see the mismatch and give up. Clearing the time stamp makes the new station's hand-off
// count as new even if its stamp equals the former one.
QCoro::Task<> StationFeed::setHandoffStation(QString station)
{
    settings_.setHandoffStation(std::move(station));
    data_.handoffRegistration.reset();
    data_.handoffOrder.reset();
    data_.handoffTimestamp.reset();
    data_.handoffError.reset();
    notify();
    co_await loadHandoff();
}

QCoro::Task<> StationFeed::loadSchedule()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend || !showSchedule()) {
        co_return;
    }
    const std::optional<QString> viewed = viewDateOverride_;
    std::optional<QString> date;
    if (!viewingToday()) {
        date = viewed;
    }
    std::optional<std::optional<ScheduleData>> answer;
    std::optional<QString> pairingDemand;
    try {
        TimedRequests requests(timings_.requestLimit);
        auto asked = requests.start([&] { return backend->getSchedule(date); });
        answer = co_await std::move(asked);
    } catch (const PairingRequiredException& demand) {
        pairingDemand = demand.message();
    } catch (const BackendError&) {
        // The last good schedule stays.
    } catch (const JsonError&) {
    }
    if (!guard || viewDateOverride_ != viewed) {
        co_return;
    }
    if (pairingDemand) {
        co_await connection_.markNeedsPairing(backend, *pairingDemand);
    } else if (answer && *answer != data_.schedule) {
        data_.schedule = std::move(*answer);
        notify();
    }
}

}  // namespace vorn
