#pragma once

#include "services/api_service.h"

namespace vorn {

class LocalStore;

// The backend of Local Mode: the Core client's operations answered on the device,
// from the local store or with fixed answers, without a request. The operations
// it does not answer keep the Core client's implementation, which against the
// base address "local://" fails as an unreachable Core does (TransportError; the
// station PIN check answers false).
//
// Moves always answer true: a refused move shows on the next poll. The store
// must outlive the service.
class LocalApiService : public ApiService {
public:
    LocalApiService(LocalStore& store, const Clock& clock);

    QCoro::Task<Json> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    // No date: every record ever created on the device.
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override;
    // Returns the record as created (registered, not started), although the stored
    // one is then checked in and started.
    QCoro::Task<std::optional<Registration>> createWalkIn(Json body) override;

    QCoro::Task<bool> checkin(qint64 id) override;
    QCoro::Task<bool> uncheckin(qint64 id) override;
    QCoro::Task<bool> start(qint64 id) override;
    QCoro::Task<bool> advance(qint64 id) override;
    QCoro::Task<bool> retake(qint64 id) override;
    QCoro::Task<bool> returnToQueue(qint64 id) override;
    QCoro::Task<bool> cancel(qint64 id) override;
    QCoro::Task<bool> restore(qint64 id) override;
    QCoro::Task<bool> reassign(qint64 id, QString station) override;

    // Today's schedule, whatever the date asked for.
    QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString> date) override;
    QCoro::Task<bool> refreshSchedule() override;
    QCoro::Task<bool> scheduleCheckin(QString confirmationCode) override;
    QCoro::Task<bool> scheduleArrive(QString confirmationCode) override;
    QCoro::Task<bool> scheduleCancel(QString confirmationCode) override;
    QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName) override;

    QCoro::Task<std::optional<CatalogData>> getCatalog() override;
    QCoro::Task<std::optional<QString>> getNextCode() override;
    QCoro::Task<Json> getConfigFields() override;
    QCoro::Task<Json> getConfigEntitlements() override;
    // Always fails: there is no theme in Local Mode.
    QCoro::Task<Json> getConfigTheme() override;
    QCoro::Task<Json> getConfigThemes() override;

    QCoro::Task<Json> getEntitlements(QString code) override;
    QCoro::Task<Json> addEntitlements(QString code, qint64 amount) override;
    QCoro::Task<Json> getOperationsCapabilities() override;
    QCoro::Task<Json> declareBlocksClosure(Json blockIds, QString customerMessage,
                                           QString reasonCode) override;
    QCoro::Task<Json> sendPersonNotification(QString kind, qint64 minutes, QString syncId) override;

private:
    LocalStore& store_;
};

}  // namespace vorn
