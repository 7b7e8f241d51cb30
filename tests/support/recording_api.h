#pragma once

// A backend for station tests: it answers the poll from lists the test sets and
// records the moves the stations make, without any network.

#include "models/cloud_status.h"
#include "services/api_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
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

class RecordingApi : public ApiService {
public:
    explicit RecordingApi(const Clock& clock);

    struct Call {
        // "start", "advance", "retake", "returnToQueue"; "reassign:" and the station;
        // "scheduleCheckin:" and the confirmation code (id 0)
        QString operation;
        qint64 id = 0;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    int polls = 0;  // how many times the queue was asked for
    // The poll's reads fail as they do when the Core cannot be reached.
    bool unreachable = false;

    Json status = Json::object();  // the answer of the status check
    QList<Registration> queue;
    QList<Registration> registrations;
    OverviewStats overview;
    // Every day's registrations: the answer of a registrations read without a date.
    QList<Registration> allTime;
    int allTimeFetches = 0;

    // One answer of the cloud lookup, taken in the order of the lookups; a lookup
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

    // The schedule check-in fails like this when set.
    std::optional<CloudUnavailableException> checkinRefusal;

    // Registration updates: the bodies sent, and what each answers (none: refused).
    QList<Json> updates;
    std::optional<Registration> updateAnswer;
    bool holdUpdates = false;

    std::unique_ptr<AnswerGate> gate = std::make_unique<AnswerGate>();

    QCoro::Task<Json> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<bool> start(qint64 id) override;
    QCoro::Task<bool> advance(qint64 id) override;
    QCoro::Task<bool> retake(qint64 id) override;
    QCoro::Task<bool> returnToQueue(qint64 id) override;
    QCoro::Task<bool> reassign(qint64 id, QString station) override;
    QCoro::Task<bool> scheduleCheckin(QString confirmationCode) override;
    QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName) override;
    QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields) override;

private:
    void failIfUnreachable() const;
};

}  // namespace vorn::test
