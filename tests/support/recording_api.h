#pragma once

// A backend for station tests: it answers the poll from lists the test sets and
// records the moves the stations make, without any network. Everything else fails
// as an unreachable Core would, so an operation the test did not foresee shows.

#include "services/backend.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace vorn::test {

// Holds back the answers given with `held` until the test opens it.
class AnswerGate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }

Q_SIGNALS:
    void opened();
};

class RecordingApi : public Backend {
public:
    explicit RecordingApi(const Clock& clock);

    struct Call {
        StageMove move;
        qint64 id = 0;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    int polls = 0;  // how many times the queue was asked for
    // The poll's reads fail as they do when the Core cannot be reached.
    bool unreachable = false;
    // Moves are answered with this (none: they fail as at an unreachable Core).
    std::optional<bool> moveAnswer = true;

    CoreStatus status;  // the answer of the status check
    QList<Registration> queue;
    QList<Registration> registrations;
    OverviewStats overview;
    // Every day's registrations: the answer of a registrations read without a date.
    QList<Registration> allTime;
    int allTimeFetches = 0;
    bool holdAllTime = false;  // the all-time read waits for the gate

    // Customers sent to a station, in order.
    struct Reassign {
        qint64 id = 0;
        QString station;
        bool operator==(const Reassign&) const = default;
    };
    QList<Reassign> reassigns;

    // The cloud lookup's answers, taken in the order of the lookups; a lookup
    // beyond the scripted ones finds nothing.
    struct LookupAnswer {
        QList<BookingMatch> matches{};
        std::optional<CloudUnavailableException> refusal{};
        bool held = false;  // waits for the gate
    };
    struct Lookup {
        QString query;
        bool byName = false;
        bool operator==(const Lookup&) const = default;
    };
    QList<LookupAnswer> lookupAnswers;
    QList<Lookup> lookups;
    int lookupsAnswered = 0;

    // Bookings checked in by confirmation code, in order; the check-in fails like
    // `checkinRefusal` when it is set.
    QList<QString> checkins;
    std::optional<CloudUnavailableException> checkinRefusal;

    // Registration updates: the bodies sent, and what each answers (none: refused).
    QList<Json> updates;
    std::optional<Registration> updateAnswer;
    bool holdUpdates = false;

    std::unique_ptr<AnswerGate> gate = std::make_unique<AnswerGate>();

    QCoro::Task<CoreStatus> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<bool> move(StageMove move, qint64 id) override;

    QCoro::Task<Registration> getRegistration(qint64 id) override;
    QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id) override;
    QCoro::Task<Handoff> getLatestHandoff(QString station) override;
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override;
    QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields) override;
    QCoro::Task<bool> reassign(qint64 id, QString station) override;
    QCoro::Task<bool> reorder(QList<qint64> ids) override;
    QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                          AddonQuantities addonQuantities) override;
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
    QCoro::Task<FieldConfig> getConfigFields() override;
    QCoro::Task<EntitlementConfig> getConfigEntitlements() override;
    QCoro::Task<ServerTheme> getConfigTheme() override;
    QCoro::Task<QList<ServerTheme>> getConfigThemes() override;
    QCoro::Task<Entitlements> getEntitlements(QString code) override;
    QCoro::Task<Entitlements> addEntitlements(QString code, qint64 amount) override;
    QCoro::Task<OperationsCapabilities> getOperationsCapabilities() override;
    QCoro::Task<OperationsBlocks> getOperationsBlocks() override;
    QCoro::Task<ClosureResult> declareBlocksClosure(QList<qint64> blockIds, QString customerMessage,
                                                    QString reasonCode) override;
    QCoro::Task<NotificationResult> sendPersonNotification(QString kind, qint64 minutes,
                                                           QString syncId) override;
    QCoro::Task<QString> pair(QString code, QString name) override;
    QCoro::Task<bool> verifyStationPIN(QString pin) override;

private:
    void failIfUnreachable() const;
};

}  // namespace vorn::test
