#pragma once

// A backend for station tests: it answers the poll from lists the test sets and
// records the moves the stations make, without any network.

#include "services/api_service.h"

#include <QList>
#include <QString>

namespace vorn::test {

class RecordingApi : public ApiService {
public:
    explicit RecordingApi(const Clock& clock);

    struct Call {
        QString operation;  // "start", "advance", "retake", "returnToQueue"
        qint64 id = 0;
        bool operator==(const Call&) const = default;
    };
    QList<Call> calls;
    int polls = 0;  // how many times the queue was asked for
    // The poll's reads fail as they do when the Core cannot be reached.
    bool unreachable = false;

    QList<Registration> queue;
    QList<Registration> registrations;
    OverviewStats overview;

    QCoro::Task<Json> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<bool> start(qint64 id) override;
    QCoro::Task<bool> advance(qint64 id) override;
    QCoro::Task<bool> retake(qint64 id) override;
    QCoro::Task<bool> returnToQueue(qint64 id) override;

private:
    void failIfUnreachable() const;
};

}  // namespace vorn::test
