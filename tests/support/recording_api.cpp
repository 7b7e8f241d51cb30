#include "recording_api.h"

#include "services/network_util.h"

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
    co_return Json::object();
}

QCoro::Task<QList<Registration>> RecordingApi::getQueue(QString)
{
    ++polls;
    failIfUnreachable();
    co_return QList<Registration>(queue);
}

QCoro::Task<QList<Registration>> RecordingApi::getRegistrations(std::optional<QString>)
{
    failIfUnreachable();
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

}  // namespace vorn::test
