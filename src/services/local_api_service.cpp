#include "services/local_api_service.h"

#include "services/local_store.h"

#include <stdexcept>

namespace vorn {

namespace {

// The fixed answers are built outside the coroutines: g++ 12 rejects string
// literals inside braced lists in a coroutine body.

Json statusAnswer()
{
    Json answer = Json::object();
    answer["event_name"] = "Local Mode";
    return answer;
}

Json entitlementSettingsAnswer()
{
    Json answer = Json::object();
    answer["enabled"] = false;
    answer["addMode"] = "presets";
    answer["presetValues"] = Json::array({1});
    answer["sliderMax"] = 10;
    return answer;
}

Json operationsRefusal()
{
    Json answer = Json::object();
    answer["error"] = true;
    answer["message"] = "Not available in local mode";
    return answer;
}

Json entitlementsRefusal()
{
    Json answer = Json::object();
    answer["ok"] = false;
    answer["error"] = "Not available in local mode";
    return answer;
}

}  // namespace

LocalApiService::LocalApiService(LocalStore& store, const Clock& clock)
    : ApiService(QStringLiteral("local://"), std::nullopt, clock), store_(store)
{
}

QCoro::Task<Json> LocalApiService::getStatus()
{
    co_return statusAnswer();
}

QCoro::Task<QList<Registration>> LocalApiService::getQueue(QString stationId)
{
    co_return store_.getQueue(stationId);
}

QCoro::Task<QList<Registration>> LocalApiService::getRegistrations(std::optional<QString> date)
{
    co_return date ? store_.getRegistrationsForDate(*date) : store_.getAllRegistrations();
}

QCoro::Task<OverviewStats> LocalApiService::getOverview()
{
    co_return store_.getOverview();
}

QCoro::Task<std::optional<Registration>> LocalApiService::createRegistration(Json body)
{
    co_return store_.createRegistration(body);
}

QCoro::Task<std::optional<Registration>> LocalApiService::createWalkIn(Json body)
{
    Registration created = store_.createRegistration(body);
    store_.checkin(created.id);
    store_.start(created.id);
    co_return created;
}

// --- Moves: always accepted ----------------------------------------------------------

QCoro::Task<bool> LocalApiService::checkin(qint64 id)
{
    store_.checkin(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::uncheckin(qint64 id)
{
    store_.uncheckin(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::start(qint64 id)
{
    store_.start(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::advance(qint64 id)
{
    store_.advance(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::retake(qint64 id)
{
    store_.retake(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::returnToQueue(qint64 id)
{
    store_.returnToQueue(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::cancel(qint64 id)
{
    store_.cancel(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::restore(qint64 id)
{
    store_.restore(id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::reassign(qint64 id, QString station)
{
    store_.reassign(id, station);
    co_return true;
}

// --- Schedule and lookups ------------------------------------------------------------

QCoro::Task<std::optional<ScheduleData>> LocalApiService::getSchedule(std::optional<QString>)
{
    co_return store_.generateSchedule();
}

QCoro::Task<bool> LocalApiService::refreshSchedule()
{
    co_return true;
}

// Local reservations have no confirmation code: there is nothing to act on.
QCoro::Task<bool> LocalApiService::scheduleCheckin(QString)
{
    co_return true;
}

QCoro::Task<bool> LocalApiService::scheduleArrive(QString)
{
    co_return true;
}

QCoro::Task<bool> LocalApiService::scheduleCancel(QString)
{
    co_return true;
}

QCoro::Task<QList<BookingMatch>> LocalApiService::lookupReservations(QString, bool)
{
    co_return QList<BookingMatch>{};
}

// --- Catalog and configuration ---------------------------------------------------------

QCoro::Task<std::optional<CatalogData>> LocalApiService::getCatalog()
{
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LocalApiService::getNextCode()
{
    co_return store_.getNextCode();
}

QCoro::Task<Json> LocalApiService::getConfigFields()
{
    co_return Json::object();
}

QCoro::Task<Json> LocalApiService::getConfigEntitlements()
{
    co_return entitlementSettingsAnswer();
}

QCoro::Task<Json> LocalApiService::getConfigTheme()
{
    throw std::runtime_error("no theme in local mode");
    co_return Json();
}

QCoro::Task<Json> LocalApiService::getConfigThemes()
{
    co_return Json::array();
}

// --- Entitlements and operations -----------------------------------------------------

QCoro::Task<Json> LocalApiService::getEntitlements(QString)
{
    co_return entitlementsRefusal();
}

QCoro::Task<Json> LocalApiService::addEntitlements(QString, qint64)
{
    co_return entitlementsRefusal();
}

QCoro::Task<Json> LocalApiService::getOperationsCapabilities()
{
    co_return noCapabilities();
}

QCoro::Task<Json> LocalApiService::declareBlocksClosure(Json, QString, QString)
{
    co_return operationsRefusal();
}

QCoro::Task<Json> LocalApiService::sendPersonNotification(QString, qint64, QString)
{
    co_return operationsRefusal();
}

}  // namespace vorn
