#include "services/watchdog_client.h"

#include "json/json_readers.h"
#include "services/backend_errors.h"
#include "services/network_util.h"
#include "services/timed_requests.h"

#include <QObject>
#include <QUrl>

namespace vorn {

namespace {

// The operations are coroutines over plain values rather than members, so they never
// depend on a client object that the caller may drop while they run.
QCoro::Task<bool> askStatus(QNetworkRequest request, Millis limit)
{
    try {
        TimedRequests requests(limit);
        auto sent = requests.start([&] { return Http::send(request, "GET"); });
        const HttpResponse response = co_await std::move(sent);
        co_return response.status == 200;
    } catch (const TransportError&) {
        co_return false;
    }
}

QString refusalText(const QByteArray& body)
{
    try {
        const Json answer = json::parse(body);
        if (answer.is_object()) {
            const auto it = answer.find("error");
            if (it != answer.end() && it->is_string()) {
                return json::toQString(it->get<std::string>());
            }
        }
    } catch (const JsonError&) {
        // An answer that is not JSON (an error page) gets the general text.
    }
    return QObject::tr("The Core could not be relaunched");
}

QCoro::Task<std::optional<QString>> askRelaunch(QNetworkRequest request, Millis limit)
{
    std::optional<HttpResponse> response;
    try {
        TimedRequests requests(limit);
        // No body and no content type, but "Content-Length: 0": without it a server
        // may wait for a body until the connection closes.
        auto sent = requests.start([&] { return Http::send(request, "POST", QByteArray("")); });
        response = co_await std::move(sent);
    } catch (const TransportError&) {
    }
    if (!response) {
        co_return QObject::tr("The Core's computer did not answer");
    }
    if (isSuccess(response->status)) {
        co_return std::nullopt;
    }
    co_return refusalText(response->body);
}

}  // namespace

WatchdogClient::WatchdogClient(CoreSession session, QString host, const Timings& timings)
    : session_(std::move(session)),
      host_(std::move(host)),
      statusLimit_(timings.watchdogStatusLimit),
      relaunchLimit_(timings.watchdogRelaunchLimit)
{
}

std::optional<WatchdogClient> WatchdogClient::forServer(const QString& serverUrl,
                                                        std::optional<QString> token,
                                                        const Timings& timings)
{
    const QUrl url(serverUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return WatchdogClient(CoreSession(serverUrl, std::move(token)), url.host(), timings);
}

QCoro::Task<bool> WatchdogClient::isReachable() const
{
    const auto request =
        session_.watchdogRequest(QStringLiteral("/status"), CoreSession::Credential::none);
    return askStatus(request.value_or(QNetworkRequest()), statusLimit_);
}

QCoro::Task<std::optional<QString>> WatchdogClient::relaunchCore() const
{
    const auto request =
        session_.watchdogRequest(QStringLiteral("/relaunch"), CoreSession::Credential::token);
    return askRelaunch(request.value_or(QNetworkRequest()), relaunchLimit_);
}

}  // namespace vorn
