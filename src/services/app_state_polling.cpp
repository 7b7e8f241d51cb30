// The polling half of AppState: keeping the station's data, configuration,
// theme, catalog and cloud status fresh, and the searches screens ask for.

#include "services/api_service.h"
#include "services/app_state.h"
#include "services/deadline.h"
#include "services/idle_image_service.h"
#include "services/preference_keys.h"

#include "platform/clock.h"
#include "platform/preferences.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace vorn {

void AppState::startPolling()
{
    stopPolling();
    // A Core that demands pairing would only refuse every poll until the user pairs.
    if (!api_ || !stationType_ || needsPairing_) {
        return;
    }
    loadData();
    loadSchedule();
    dataTimer_ = new QTimer(this);
    connect(dataTimer_, &QTimer::timeout, this, [this] { loadData(); });
    dataTimer_->start(timings_.dataPoll);
    configTimer_ = new QTimer(this);
    connect(configTimer_, &QTimer::timeout, this, [this] {
        loadConfig();
        loadSchedule();
    });
    configTimer_->start(timings_.configPoll);
}

void AppState::stopPolling()
{
    // Polling may be stopped from inside a timer's own timeout, so the timers are
    // deleted once control is back in the event loop.
    for (QTimer* timer : {dataTimer_, configTimer_}) {
        if (timer) {
            timer->stop();
            timer->deleteLater();
        }
    }
    dataTimer_ = nullptr;
    configTimer_ = nullptr;
}

void AppState::recovered()
{
    clearRelaunchState();
    loadConfig();
    loadSchedule();
}

QCoro::Task<> AppState::loadData()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api || !stationType_) {
        co_return;
    }
    if (*stationType_ == StationType::customerData) {
        co_await loadHandoff();
        co_return;
    }
    QPointer alive(this);
    const QString date = viewDateOverride_.value_or(api->todayDateString());
    const QString station = stationId(*stationType_);
    const bool kiosk = *stationType_ == StationType::kiosk;
    const quint64 ticket = takeConnectionTicket();
    bool pairingDemanded = false;
    try {
        TimedRequests requests(timings_.requestLimit);
        std::optional<QCoro::Task<QList<Registration>>> queueTask;
        if (!kiosk) {
            queueTask.emplace(requests.start([&] { return api->getQueue(station); }));
        }
        auto registrationsTask = requests.start([&] { return api->getRegistrations(date); });
        auto overviewTask = requests.start([&] { return api->getOverview(); });
        // Not as a conditional expression: g++ 12 frees the result of a co_await
        // inside one twice.
        QList<Registration> queue;
        if (queueTask) {
            queue = co_await std::move(*queueTask);
        }
        QList<Registration> registrations = co_await std::move(registrationsTask);
        OverviewStats overview = co_await std::move(overviewTask);
        // An answer from a backend replaced meanwhile says nothing about this one.
        if (!alive || api != api_) {
            co_return;
        }
        queue_ = std::move(queue);
        registrations_ = std::move(registrations);
        overview_ = overview;
        noteSuccess(ticket);
        const bool wasConnected = connected_;
        errorText_.reset();
        connected_ = true;
        if (!wasConnected) {
            recovered();
        }
        refreshCloudStatus(!wasConnected);
    } catch (const PairingRequiredException&) {
        pairingDemanded = true;
    } catch (...) {
        if (!alive || api != api_) {
            co_return;
        }
        if (!isStaleFailure(ticket)) {
            errorText_ = tr("Connection lost");
            connected_ = false;
            cloudStatus_.reset();
            probeWatchdog();
        }
    }
    if (pairingDemanded && alive && api == api_) {
        connected_ = true;
        errorText_.reset();
        co_await markNeedsPairing(api);
    }
    if (alive) {
        notify();
    }
}

QCoro::Task<> AppState::loadHandoff()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return;
    }
    QPointer alive(this);
    const QString station = handoffStation_;
    const quint64 ticket = takeConnectionTicket();
    bool pairingDemanded = false;
    // While this load fetches a new hand-off it holds that hand-off's time stamp, so
    // that overlapping polls do not fetch it again; a failed fetch gives the previous
    // stamp back, so that the next poll tries again.
    bool claimed = false;
    std::optional<QString> claimedStamp;
    std::optional<QString> previous;
    try {
        TimedRequests requests(timings_.requestLimit);
        const Json answer = co_await requests.start([&] { return api->getLatestHandoff(station); });
        if (!alive || api != api_) {
            co_return;
        }
        noteSuccess(ticket);
        const bool wasConnected = connected_;
        connected_ = true;
        errorText_.reset();
        if (!wasConnected) {
            clearRelaunchState();
        }
        const Json* has = json::given(answer, "has_handoff");
        const Json* id = json::given(answer, "registration_id");
        const Json* stamp = json::given(answer, "timestamp");
        const std::optional<QString> timestamp =
            stamp && stamp->is_string()
                ? std::optional(json::toQString(stamp->get_ref<const std::string&>()))
                : std::nullopt;
        if (has && has->is_boolean() && has->get<bool>() && id && id->is_number() &&
            timestamp != handoffTimestamp_) {
            previous = handoffTimestamp_;
            claimed = true;
            claimedStamp = timestamp;
            handoffTimestamp_ = timestamp;
            const auto registrationId = static_cast<qint64>(id->get<double>());
            Registration registration =
                co_await requests.start([&] { return api->getRegistration(registrationId); });
            if (!alive) {
                co_return;
            }
            std::optional<PreBookOrder> order =
                co_await requests.start([&] { return api->getOrder(registrationId); });
            if (!alive) {
                co_return;
            }
            // Both or neither: one customer's record never shows beside another's
            // order, nor a replaced backend's customer at all (the claim is then
            // given back below).
            if (api == api_) {
                handoffRegistration_ = std::move(registration);
                handoffOrder_ = std::move(order);
                claimed = false;
            }
        }
    } catch (const PairingRequiredException&) {
        pairingDemanded = true;
    } catch (...) {
        if (!alive) {
            co_return;
        }
        if (api == api_ && !isStaleFailure(ticket)) {
            errorText_ = tr("Connection lost");
            connected_ = false;
            probeWatchdog();
        }
    }
    if (!alive) {
        co_return;
    }
    if (claimed && handoffTimestamp_ == claimedStamp) {
        handoffTimestamp_ = previous;
    }
    if (pairingDemanded && api == api_) {
        connected_ = true;
        errorText_.reset();
        co_await markNeedsPairing(api);
    }
    if (alive) {
        notify();
    }
}

QCoro::Task<> AppState::loadSchedule()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api || !showSchedule()) {
        co_return;
    }
    QPointer alive(this);
    std::optional<QString> date;
    if (!viewingToday()) {
        date = viewDateOverride_;
    }
    bool pairingDemanded = false;
    try {
        TimedRequests requests(timings_.requestLimit);
        std::optional<ScheduleData> schedule =
            co_await requests.start([&] { return api->getSchedule(date); });
        if (!alive || api != api_) {
            co_return;
        }
        schedule_ = std::move(schedule);
        notify();
    } catch (const PairingRequiredException&) {
        pairingDemanded = true;
    } catch (...) {
        // The last good schedule stays.
    }
    if (pairingDemanded && alive) {
        co_await markNeedsPairing(api);
    }
}

void AppState::storeTheme(const Json& theme, const Json& catalog)
{
    platform_.preferences->setText(prefkeys::cachedTheme, QString::fromUtf8(json::dump(theme)));
    platform_.preferences->setText(prefkeys::cachedThemeCatalog,
                                   QString::fromUtf8(json::dump(catalog)));
}

QCoro::Task<> AppState::loadConfig()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return;
    }
    QPointer alive(this);
    // Every step has its own time limit: a Core that holds these requests must
    // neither stall the connection check that waits for them nor pile up requests
    // from one minute to the next.
    const Millis limit = timings_.requestLimit;
    bool pairingDemanded = false;
    try {
        TimedRequests requests(limit);
        auto stations = requests.start([&] { return api->getConfigStations(); });
        auto sections = requests.start([&] { return api->getConfigSections(); });
        auto fields = requests.start([&] { return api->getConfigFields(); });
        const Json stationsDoc = co_await std::move(stations);
        const Json sectionsDoc = co_await std::move(sections);
        const Json fieldsDoc = co_await std::move(fields);
        // A backend replaced meanwhile has its own load; this one stops here.
        if (!alive || api != api_) {
            co_return;
        }
        config_ = StationConfig::fromJson(fieldsDoc, sectionsDoc, stationsDoc);
        notify();
    } catch (const PairingRequiredException&) {
        pairingDemanded = true;
    } catch (...) {
        // The configuration in force stays.
    }
    // A refusal from a replaced backend says nothing either (as `markNeedsPairing`
    // itself would decide).
    if (!alive || api != api_) {
        co_return;
    }
    if (pairingDemanded) {
        co_await markNeedsPairing(api);
        co_return;
    }

    if (lanSyncEnabled_) {
        try {
            TimedRequests requests(limit);
            const Json themeDoc = co_await requests.start([&] { return api->getConfigTheme(); });
            const Json catalogDoc = co_await requests.start([&] { return api->getConfigThemes(); });
            ServerTheme theme = ServerTheme::fromJson(themeDoc);
            QList<ServerTheme> catalog;
            for (const Json& element : catalogDoc) {
                catalog.append(ServerTheme::fromJson(element));
            }
            if (!alive || api != api_) {
                co_return;
            }
            theme_ = std::move(theme);
            themeCatalog_ = std::move(catalog);
            notify();
            storeTheme(themeDoc, catalogDoc);
        } catch (...) {
            // The theme in force stays.
        }
        if (!alive || api != api_) {
            co_return;
        }
    }

    try {
        TimedRequests requests(limit);
        std::optional<CatalogData> catalog =
            co_await requests.start([&] { return api->getCatalog(); });
        if (!alive || api != api_) {
            co_return;
        }
        catalog_ = std::move(catalog);
        notify();
    } catch (...) {
    }
    if (!alive || api != api_) {
        co_return;
    }

    try {
        TimedRequests requests(limit);
        const Json document = co_await requests.start([&] { return api->getConfigEntitlements(); });
        if (!alive || api != api_) {
            co_return;
        }
        entitlementConfig_ = EntitlementConfig::fromJson(document);
        notify();
    } catch (...) {
    }
    if (alive && api == api_) {
        syncIdleImages();
    }
}

QCoro::Task<> AppState::syncIdleImages()
{
    // Two syncs over one folder would fetch the same pictures twice and race on the
    // manifest; the next configuration poll catches up with anything skipped here.
    // A device the Core wants paired again asks it for nothing until it is.
    if (!serverUrl_ || idleSyncBusy_ || needsPairing_) {
        co_return;
    }
    idleSyncBusy_ = true;
    QPointer alive(this);
    const std::optional<QString> token = api_ ? api_->token() : std::nullopt;
    QStringList paths;
    bool synced = false;
    try {
        paths = co_await IdleImageService::sync(*platform_.system, timings_, *serverUrl_, token);
        synced = true;
    } catch (...) {
        // A failing disk keeps the pictures already shown.
    }
    if (!alive) {
        co_return;
    }
    idleSyncBusy_ = false;
    if (synced && paths != idleImages_) {
        idleImages_ = std::move(paths);
        notify();
    }
}

QCoro::Task<> AppState::refreshCloudStatus(bool force)
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api || cloudCheckBusy_) {
        co_return;
    }
    if (!force && cloudCheckedAt_ &&
        cloudCheckedAt_->msecsTo(clock().now()) < timings_.cloudStatusMaxAge.count()) {
        co_return;
    }
    cloudCheckBusy_ = true;
    QPointer alive(this);
    std::optional<CloudStatus> status;
    bool answered = false;
    try {
        TimedRequests requests(timings_.requestLimit);
        const Json answer = co_await requests.start([&] { return api->getStatus(); });
        status = CloudStatus::fromStatus(answer);
        answered = true;
    } catch (...) {
        // A failed check changes nothing; the next poll asks again.
    }
    if (!alive) {
        co_return;
    }
    cloudCheckBusy_ = false;
    cloudCheckedAt_ = clock().now();
    // An answer about a backend that has been replaced meanwhile says nothing now.
    if (!answered || api != api_) {
        co_return;
    }
    if (status) {
        applyCloud(*status);
    } else if (cloudStatus_) {
        // The Core no longer reports on its cloud connection, as a status check would find.
        cloudStatus_.reset();
        notify();
    }
}

void AppState::applyCloud(const CloudStatus& status)
{
    cloudCheckedAt_ = clock().now();
    if (cloudStatus_ != status) {
        cloudStatus_ = status;
        notify();
    }
}

// --- Searches -------------------------------------------------------------------------

QCoro::Task<QList<BookingMatch>> AppState::lookupBookings(QString query, bool byName)
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return QList<BookingMatch>{};
    }
    QPointer alive(this);
    try {
        co_return co_await api->lookupReservations(query, byName);
    } catch (const CloudUnavailableException& unavailable) {
        if (alive && unavailable.cloud()) {
            applyCloud(*unavailable.cloud());
        }
        throw;
    } catch (const PairingRequiredException& demand) {
        throw CloudUnavailableException::pairingRequired(demand.message());
    } catch (...) {
        throw CloudUnavailableException::coreUnreachable();
    }
}

QCoro::Task<> AppState::ensureAllTimeRegistrationsLoaded()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api || allTimeLoading_) {
        co_return;
    }
    const bool fresh = allTimeLoadedAt_ &&
                       allTimeLoadedAt_->msecsTo(clock().now()) < timings_.allTimeMaxAge.count();
    if (allTimeList_ && fresh) {
        co_return;
    }
    allTimeLoading_ = true;
    QPointer alive(this);
    try {
        // Searches wait for this list; a Core that holds the request must not hold
        // them (nor the loading flag) for ever.
        TimedRequests requests(timings_.requestLimit);
        QList<Registration> all =
            co_await requests.start([&] { return api->getRegistrations(std::nullopt); });
        if (!alive) {
            co_return;
        }
        if (api == api_) {
            allTimeList_ = std::move(all);
            allTimeLoadedAt_ = clock().now();
        }
    } catch (...) {
        // The previous list and its time stay.
    }
    if (alive) {
        allTimeLoading_ = false;
        notify();
    }
}

void AppState::invalidateAllTimeRegistrations()
{
    allTimeLoadedAt_.reset();
}

QCoro::Task<> AppState::refreshScheduleFromCloud()
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return;
    }
    QPointer alive(this);
    try {
        co_await api->refreshSchedule();
        if (!alive) {
            co_return;
        }
        QTimer settle;
        settle.setSingleShot(true);
        settle.start(timings_.scheduleRefreshSettle);
        co_await settle;
    } catch (...) {
        co_return;
    }
    if (alive) {
        co_await loadSchedule();
    }
}

}  // namespace vorn
