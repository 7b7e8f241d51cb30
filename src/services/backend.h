#pragma once

#include "json/json_readers.h"
#include "models/booking_found.h"
#include "models/booking_match.h"
#include "models/catalog.h"
#include "models/core_status.h"
#include "models/entitlements.h"
#include "models/field_config.h"
#include "models/handoff.h"
#include "models/operations.h"
#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "models/server_theme.h"
#include "models/stage_move.h"
#include "models/station_config.h"
#include "services/backend_errors.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vorn {

class Clock;

// Add-on id → quantity, in the order the guest chose them.
using AddonQuantities = QList<std::pair<qint64, qint64>>;

// The operations of the event's data, answered by the Core (ApiService) or, in
// Local Mode, on the device (LocalApiService). Every answer is a record.
//
// Actions answer true when they were accepted; reads that may be absent answer
// none. A read whose answer cannot be read fails with JsonError; no answer at all
// with TransportError; a Core that wants the device paired again with
// PairingRequiredException (every operation but pair and verifyStationPIN). An
// operation the on-device backend cannot do fails with LocalModeUnsupported.
class Backend {
public:
    explicit Backend(const Clock& clock);
    virtual ~Backend();

    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The device's local date as "YYYY-MM-DD".
    QString todayDateString() const;

    // --- Status, queues and registrations -------------------------------------
    virtual QCoro::Task<CoreStatus> getStatus() = 0;
    virtual QCoro::Task<QList<Registration>> getQueue(QString stationId) = 0;
    // No date: every registration there is.
    virtual QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) = 0;
    virtual QCoro::Task<Registration> getRegistration(qint64 id) = 0;
    virtual QCoro::Task<OverviewStats> getOverview() = 0;
    // None when the customer has no order.
    virtual QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id) = 0;
    // A refused request answers "no hand-off".
    virtual QCoro::Task<Handoff> getLatestHandoff(QString station) = 0;
    // Throws BookingFoundException when bookings for today match the walk-in.
    virtual QCoro::Task<std::optional<Registration>> createRegistration(Json body) = 0;
    virtual QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields) = 0;

    // --- Moves -----------------------------------------------------------------
    virtual QCoro::Task<bool> move(StageMove move, qint64 id) = 0;
    virtual QCoro::Task<bool> reassign(qint64 id, QString station) = 0;
    virtual QCoro::Task<bool> reorder(QList<qint64> ids) = 0;
    virtual QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                                  AddonQuantities addonQuantities) = 0;

    // --- Schedule and lookups ----------------------------------------------------
    // None when there is no schedule for the day.
    virtual QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString> date) = 0;
    virtual QCoro::Task<bool> refreshSchedule() = 0;
    // Throws CloudUnavailableException when the booking service cannot be reached.
    virtual QCoro::Task<bool> scheduleCheckin(QString confirmationCode) = 0;
    virtual QCoro::Task<bool> scheduleArrive(QString confirmationCode) = 0;
    virtual QCoro::Task<bool> scheduleCancel(QString confirmationCode) = 0;
    // Throws CloudUnavailableException when the bookings could not be checked.
    virtual QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName) = 0;

    // --- Catalog and configuration -----------------------------------------------
    virtual QCoro::Task<std::optional<CatalogData>> getCatalog() = 0;
    virtual QCoro::Task<std::optional<QString>> getNextCode() = 0;
    virtual QCoro::Task<StationSettings> getConfigStations() = 0;
    virtual QCoro::Task<SectionVisibility> getConfigSections() = 0;
    virtual QCoro::Task<FieldConfig> getConfigFields() = 0;
    virtual QCoro::Task<EntitlementConfig> getConfigEntitlements() = 0;
    virtual QCoro::Task<ServerTheme> getConfigTheme() = 0;
    virtual QCoro::Task<QList<ServerTheme>> getConfigThemes() = 0;

    // --- Entitlements and operations ---------------------------------------------
    virtual QCoro::Task<Entitlements> getEntitlements(QString code) = 0;
    virtual QCoro::Task<Entitlements> addEntitlements(QString code, qint64 amount) = 0;
    // Never fails for want of an answer: a device that cannot ask is no manager.
    // An answer that cannot be read fails with JsonError.
    virtual QCoro::Task<OperationsCapabilities> getOperationsCapabilities() = 0;
    virtual QCoro::Task<OperationsBlocks> getOperationsBlocks() = 0;
    virtual QCoro::Task<ClosureResult> declareBlocksClosure(QList<qint64> blockIds,
                                                            QString customerMessage,
                                                            QString reasonCode) = 0;
    virtual QCoro::Task<NotificationResult> sendPersonNotification(QString kind, qint64 minutes,
                                                                   QString syncId) = 0;

    // --- Pairing and the station PIN ---------------------------------------------
    // Returns the device token, which the backend uses from then on; throws
    // PairingCodeException when the code is not accepted.
    virtual QCoro::Task<QString> pair(QString code, QString name) = 0;
    // True only for an accepted PIN; never fails.
    virtual QCoro::Task<bool> verifyStationPIN(QString pin) = 0;

    // --- Made of the operations above --------------------------------------------
    // Creates, checks in while still registered, and starts; the record as created.
    QCoro::Task<std::optional<Registration>> createWalkIn(Json body);
    QCoro::Task<bool> checkInBooking(FoundBooking booking, bool andStart = false);
    QCoro::Task<std::optional<Registration>> createTestCustomer();

protected:
    const Clock& clock() const { return clock_; }

private:
    const Clock& clock_;
};

// The clock's local date as "YYYY-MM-DD".
QString todayDateString(const Clock& clock);

}  // namespace vorn
