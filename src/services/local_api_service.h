#pragma once

#include "services/backend.h"

namespace vorn {

class LocalStore;

// The backend of Local Mode: the operations answered on the device, from the local
// store or with fixed answers, without any request. What needs the Core (a single
// registration, edits, the order, the hand-off, the Core's configuration, manager
// blocks, pairing) fails with LocalModeUnsupported, as an unreachable Core would;
// the station PIN is never accepted.
//
// Moves always answer true: a refused move shows on the next poll. The store must
// outlive the service.
class LocalApiService : public Backend {
public:
    LocalApiService(LocalStore& store, const Clock& clock);

    // Only the event name "Local Mode"; no cloud status.
    QCoro::Task<CoreStatus> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    // No date: every record ever created on the device.
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<Registration> getRegistration(qint64 id) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id) override;
    QCoro::Task<Handoff> getLatestHandoff(QString station) override;
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override;
    QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields) override;

    QCoro::Task<bool> move(StageMove move, qint64 id) override;
    QCoro::Task<bool> reassign(qint64 id, QString station) override;
    QCoro::Task<bool> reorder(QList<qint64> ids) override;
    QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                          AddonQuantities addonQuantities) override;

    // Today's schedule, whatever the date asked for.
    QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString> date) override;
    QCoro::Task<bool> refreshSchedule() override;
    QCoro::Task<bool> scheduleCheckin(QString confirmationCode) override;
    QCoro::Task<bool> scheduleArrive(QString confirmationCode) override;
    QCoro::Task<bool> scheduleCancel(QString confirmationCode) override;
    QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName) override;

    QCoro::Task<std::optional<CatalogData>> getCatalog() override;
    QCoro::Task<std::optional<QString>> getNextCode() override;
    QCoro::Task<StationSettings> getConfigStations() override;
    QCoro::Task<SectionVisibility> getConfigSections() override;
    // Every default: the walk-in form falls back to its own.
    QCoro::Task<FieldConfig> getConfigFields() override;
    QCoro::Task<EntitlementConfig> getConfigEntitlements() override;
    // Always fails: there is no theme in Local Mode.
    QCoro::Task<ServerTheme> getConfigTheme() override;
    QCoro::Task<QList<ServerTheme>> getConfigThemes() override;

    QCoro::Task<Entitlements> getEntitlements(QString code) override;
    QCoro::Task<Entitlements> addEntitlements(QString code, qint64 amount) override;
    // Not a manager device, no training, no cloud.
    QCoro::Task<OperationsCapabilities> getOperationsCapabilities() override;
    QCoro::Task<OperationsBlocks> getOperationsBlocks() override;
    // Nothing closed.
    QCoro::Task<ClosureResult> declareBlocksClosure(QList<qint64> blockIds, QString customerMessage,
                                                    QString reasonCode) override;
    // A refusal with the text "Not available in local mode".
    QCoro::Task<NotificationResult> sendPersonNotification(QString kind, qint64 minutes,
                                                           QString syncId) override;

    QCoro::Task<QString> pair(QString code, QString name) override;
    QCoro::Task<bool> verifyStationPIN(QString pin) override;

private:
    LocalStore& store_;
};

}  // namespace vorn
