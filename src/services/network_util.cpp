#include "services/network_util.h"

#include <QNetworkAccessManager>

namespace vorn {

QNetworkRequest freshRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Connection", "close");
    // Answers come over the venue's own network, where bytes are cheap and the
    // computers small: a server compressing a season's list (brotli at its best,
    // as some do by default) takes many times longer than sending it, long enough
    // for the station to count the Core as not answering.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

std::optional<int> answerStatus(const QNetworkReply& reply, qint64 bodyRead)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!reply.isFinished() || !status.isValid()) {
        return std::nullopt;
    }
    // Errors below 200 are those of the connection itself (refused, closed, timed out,
    // cancelled, proxy); a protocol failure is an answer that could not be read. The
    // others are Qt's names for HTTP error statuses.
    const QNetworkReply::NetworkError error = reply.error();
    if ((error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
        error == QNetworkReply::ProtocolFailure) {
        return std::nullopt;
    }
    // An error status can mask a connection dropped mid-answer: the body then falls
    // short of its announced length. (Qt drops the length of bodies it decompresses.)
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && reply.operation() != QNetworkAccessManager::HeadOperation &&
        bodyRead + reply.bytesAvailable() < length.toLongLong()) {
        return std::nullopt;
    }
    return status.toInt();
}

}  // namespace vorn
