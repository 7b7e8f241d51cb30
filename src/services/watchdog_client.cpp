#include "services/watchdog_client.h"

#include "json/json_readers.h"
#include "services/network_util.h"

#include <QNetworkAccessManager>
#include <QUrl>

namespace vorn {

namespace {

QUrl watchdogUrl(const QString& host, const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(WatchdogClient::port);
    url.setPath(path);
    return url;
}

// The operations are coroutines over plain values rather than members, so they never
// depend on a client object that the caller may drop while they run.
QCoro::Task<bool> askStatus(QNetworkAccessManager* network, QUrl url, Millis limit)
{
    const ReplyPtr reply(network->get(freshRequest(url)));
    if (!co_await finishWithin(reply.get(), limit)) {
        co_return false;
    }
    co_return answerStatus(*reply) == 200;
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

QCoro::Task<std::optional<QString>> askRelaunch(QNetworkAccessManager* network, QUrl url,
                                                std::optional<QString> token, Millis limit)
{
    QNetworkRequest request = freshRequest(url);
    if (token) {
        request.setRawHeader("X-Device-Token", token->toUtf8());
    }
    // No body and no content type, but "Content-Length: 0": without it a server may
    // wait for a body until the connection closes.
    const ReplyPtr reply(network->post(request, QByteArray()));
    const bool finished = co_await finishWithin(reply.get(), limit);
    const std::optional<int> status = finished ? answerStatus(*reply) : std::nullopt;
    if (!status) {
        co_return QObject::tr("The Core's computer did not answer");
    }
    if (isSuccess(*status)) {
        co_return std::nullopt;
    }
    co_return refusalText(reply->readAll());
}

}  // namespace

WatchdogClient::WatchdogClient(QString host, std::optional<QString> token,
                               QNetworkAccessManager& network, const Timings& timings)
    : host_(std::move(host)),
      token_(std::move(token)),
      network_(&network),
      statusLimit_(timings.watchdogStatusLimit),
      relaunchLimit_(timings.watchdogRelaunchLimit)
{
}

std::optional<WatchdogClient> WatchdogClient::forServer(const QString& serverUrl,
                                                        std::optional<QString> token,
                                                        QNetworkAccessManager& network,
                                                        const Timings& timings)
{
    const QUrl url(serverUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return WatchdogClient(url.host(), std::move(token), network, timings);
}

QCoro::Task<bool> WatchdogClient::isReachable() const
{
    return askStatus(network_, watchdogUrl(host_, QStringLiteral("/status")), statusLimit_);
}

QCoro::Task<std::optional<QString>> WatchdogClient::relaunchCore() const
{
    return askRelaunch(network_, watchdogUrl(host_, QStringLiteral("/relaunch")), token_,
                       relaunchLimit_);
}

}  // namespace vorn
