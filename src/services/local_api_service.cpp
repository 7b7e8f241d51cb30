/*
 * Answers backend operations without a network, in one of three ways: by calling the local store,
 * by returning a fixed or empty value, or by throwing LocalModeUnsupported. No method here
 * suspends, so the work is done by the time a call returns its task, and an exception waits in
 * that task until the caller awaits it. The class adds no state but the reference to the store, so
 * what one call changes reaches the next through the store alone.
 */
#include "services/local_api_service.h"

#include "services/local_store.h"

namespace vorn {

namespace {

// Shared by the entitlement and notification answers, which carry this text in a returned value
// instead of throwing.
const QString kNotAvailable = QStringLiteral("Not available in local mode");

}  // namespace

LocalApiService::LocalApiService(LocalStore& store, const Clock& clock)
    : Backend(clock), store_(store)
{
}

QCoro::Task<CoreStatus> LocalApiService::getStatus()
{
    CoreStatus status;
    status.eventName = QStringLiteral("Local Mode");
    co_return status;
}

QCoro::Task<QList<Registration>> LocalApiService::getQueue(QString stationId)
{
    co_return store_.getQueue(stationId);
}

QCoro::Task<QList<Registration>> LocalApiService::getRegistrations(std::optional<QString> date)
{
    if (date) {
        co_return store_.getRegistrationsForDate(*date);
    }
    co_return store_.getAllRegistrations();
}

QCoro::Task<Registration> LocalApiService::getRegistration(qint64)
{
    throw LocalModeUnsupported("getRegistration");
    // Never reached, yet needed: without a co_return the function would be no coroutine, and the
    // exception would leave the call itself instead of being stored in the task and thrown at
    // co_await. The other methods that only throw end in one for the same reason.
    co_return Registration{};
}

QCoro::Task<OverviewStats> LocalApiService::getOverview()
{
    co_return store_.getOverview();
}

QCoro::Task<std::optional<PreBookOrder>> LocalApiService::getOrder(qint64)
{
    throw LocalModeUnsupported("getOrder");
    co_return std::nullopt;
}

QCoro::Task<Handoff> LocalApiService::getLatestHandoff(QString)
{
    throw LocalModeUnsupported("getLatestHandoff");
    co_return Handoff{};
}

QCoro::Task<std::optional<Registration>> LocalApiService::createRegistration(Json body)
{
    co_return store_.createRegistration(body);
}

QCoro::Task<std::optional<Registration>> LocalApiService::updateRegistration(qint64, Json)
{
    throw LocalModeUnsupported("updateRegistration");
    co_return std::nullopt;
}

// --- Moves: always accepted ----------------------------------------------------------

QCoro::Task<bool> LocalApiService::move(StageMove move, qint64 id)
{
    // The store's outcome is not looked at, so true only says that the move was handed over, not
    // that the registration changed stage.
    store_.move(move, id);
    co_return true;
}

QCoro::Task<bool> LocalApiService::reassign(qint64 id, QString station)
{
    store_.reassign(id, station);
    co_return true;
}

QCoro::Task<bool> LocalApiService::reorder(QList<qint64>)
{
    // Fails instead of answering true as move and reassign do: nothing is stored here, and a true
    // would tell the caller that the new order had been kept.
    throw LocalModeUnsupported("reorder");
    co_return false;
}

QCoro::Task<bool> LocalApiService::setCatalogSelection(qint64, std::optional<qint64>,
                                                       AddonQuantities)
{
    throw LocalModeUnsupported("setCatalogSelection");
    co_return false;
}

// --- Schedule and lookups ------------------------------------------------------------

QCoro::Task<std::optional<ScheduleData>> LocalApiService::getSchedule(std::optional<QString>)
{
    co_return store_.generateSchedule();
}

QCoro::Task<bool> LocalApiService::refreshSchedule()
{
    // There is no copy to renew, as getSchedule has the store generate the schedule on each call.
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
    // An empty optional, not a failure: the caller gets no exception and must handle the missing
    // catalog itself.
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> LocalApiService::getNextCode()
{
    co_return store_.getNextCode();
}

QCoro::Task<StationSettings> LocalApiService::getConfigStations()
{
    throw LocalModeUnsupported("getConfigStations");
    co_return StationSettings{};
}

QCoro::Task<SectionVisibility> LocalApiService::getConfigSections()
{
    throw LocalModeUnsupported("getConfigSections");
    co_return SectionVisibility{};
}

QCoro::Task<FieldConfig> LocalApiService::getConfigFields()
{
    co_return FieldConfig{};
}

QCoro::Task<EntitlementConfig> LocalApiService::getConfigEntitlements()
{
    co_return EntitlementConfig{};
}

QCoro::Task<ServerTheme> LocalApiService::getConfigTheme()
{
    throw LocalModeUnsupported("getConfigTheme");
    co_return ServerTheme{};
}

QCoro::Task<QList<ServerTheme>> LocalApiService::getConfigThemes()
{
    // An empty list where getConfigTheme throws, so listing the themes succeeds with nothing to
    // choose from.
    co_return QList<ServerTheme>{};
}

// --- Entitlements and operations -----------------------------------------------------

QCoro::Task<Entitlements> LocalApiService::getEntitlements(QString)
{
    co_return Entitlements::refused(kNotAvailable);
}

QCoro::Task<Entitlements> LocalApiService::addEntitlements(QString, qint64)
{
    // Neither the code nor the amount is used: nothing is added, and the answer is the same
    // refusal as for reading.
    co_return Entitlements::refused(kNotAvailable);
}

QCoro::Task<OperationsCapabilities> LocalApiService::getOperationsCapabilities()
{
    co_return OperationsCapabilities{};
}

QCoro::Task<OperationsBlocks> LocalApiService::getOperationsBlocks()
{
    throw LocalModeUnsupported("getOperationsBlocks");
    co_return OperationsBlocks{};
}

QCoro::Task<ClosureResult> LocalApiService::declareBlocksClosure(QList<qint64>, QString, QString)
{
    co_return ClosureResult{};
}

QCoro::Task<NotificationResult> LocalApiService::sendPersonNotification(QString, qint64, QString)
{
    co_return NotificationResult{true, kNotAvailable};
}

QCoro::Task<QString> LocalApiService::pair(QString, QString)
{
    throw LocalModeUnsupported("pair");
    co_return QString();
}

QCoro::Task<bool> LocalApiService::verifyStationPIN(QString)
{
    co_return false;
}

}  // namespace vorn
