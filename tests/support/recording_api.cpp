#include "recording_api.h"

#include "services/network_util.h"

#include <QCoroSignal>

namespace vorn::test {

// Nothing listens on the discard port: a request the test did not foresee fails
// at once instead of reaching anything.
RecordingApi::RecordingApi(const Clock& clock)
    : ApiService(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("test-token"), clock)
{
}

void RecordingApi::failIfUnreachable() const
{
    if (unreachable) {
        throw TransportError("the Core cannot be reached");
    }
}

QCoro::Task<Json> RecordingApi::getStatus()
{
    co_return Json(status);
}

QCoro::Task<QList<Registration>> RecordingApi::getQueue(QString)
{
    ++polls;
    failIfUnreachable();
    co_return QList<Registration>(queue);
}

QCoro::Task<QList<Registration>> RecordingApi::getRegistrations(std::optional<QString> date)
{
    failIfUnreachable();
    if (!date) {
        ++allTimeFetches;
        co_return QList<Registration>(allTime);
    }
    co_return QList<Registration>(registrations);
}

QCoro::Task<OverviewStats> RecordingApi::getOverview()
{
    failIfUnreachable();
    co_return OverviewStats(overview);
}

QCoro::Task<bool> RecordingApi::start(qint64 id)
{
    calls.append({QStringLiteral("start"), id});
    co_return true;
}

QCoro::Task<bool> RecordingApi::advance(qint64 id)
{
    calls.append({QStringLiteral("advance"), id});
    co_return true;
}

QCoro::Task<bool> RecordingApi::retake(qint64 id)
{
    calls.append({QStringLiteral("retake"), id});
    co_return true;
}

QCoro::Task<bool> RecordingApi::returnToQueue(qint64 id)
{
    calls.append({QStringLiteral("returnToQueue"), id});
    co_return true;
}

QCoro::Task<bool> RecordingApi::reassign(qint64 id, QString station)
{
    calls.append({QStringLiteral("reassign:") + station, id});
    co_return true;
}

QCoro::Task<bool> RecordingApi::scheduleCheckin(QString confirmationCode)
{
    calls.append({QStringLiteral("scheduleCheckin:") + confirmationCode, 0});
    if (checkinRefusal) {
        throw *checkinRefusal;
    }
    co_return true;
}

QCoro::Task<QList<BookingMatch>> RecordingApi::lookupReservations(QString query, bool byName)
{
    const qsizetype index = lookups.size();
    lookups.append({query, byName});
    const LookupAnswer answer = lookupAnswers.value(index);
    if (answer.held) {
        co_await qCoro(gate.get(), &AnswerGate::opened);
    }
    ++lookupsAnswered;
    if (answer.refusal) {
        throw *answer.refusal;
    }
    co_return answer.matches;
}

QCoro::Task<std::optional<Registration>> RecordingApi::updateRegistration(qint64, Json fields)
{
    updates.append(fields);
    if (holdUpdates) {
        co_await qCoro(gate.get(), &AnswerGate::opened);
    }
    co_return updateAnswer;
}

}  // namespace vorn::test
