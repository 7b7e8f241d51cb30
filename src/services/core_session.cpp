/*
 * Turns paths and addresses into network requests and adds the X-Device-Token header where the
 * caller asks for it. The three public builders differ in how they settle the address: joined to
 * the base URL as text, compared with the parsed origin, or assembled from the origin's host. All
 * three end in build, which alone attaches the token.
 */
#include "services/core_session.h"

#include "services/network_util.h"

namespace vorn {

namespace {

int portOf(const QUrl& url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

}  // namespace

CoreSession::CoreSession(QString baseUrl, std::optional<QString> token)
    : baseUrl_(std::move(baseUrl)), origin_(baseUrl_, QUrl::StrictMode), token_(std::move(token))
{
}

bool CoreSession::isCoreOrigin(const QUrl& url) const
{
    // The empty-host test keeps a Core address without a host from matching a URL that has none
    // either.
    return url.isValid() && !origin_.host().isEmpty() &&
           url.scheme().compare(origin_.scheme(), Qt::CaseInsensitive) == 0 &&
           url.host().compare(origin_.host(), Qt::CaseInsensitive) == 0 &&
           portOf(url) == portOf(origin_);
}

QNetworkRequest CoreSession::build(const QUrl& url, Credential credential) const
{
    // freshRequest follows redirects within the same origin only, so the token
    // never travels on to another host or port.
    QNetworkRequest request = freshRequest(url);
    if (credential == Credential::token && token_) {
        request.setRawHeader("X-Device-Token", token_->toUtf8());
    }
    return request;
}

QNetworkRequest CoreSession::request(const QString& path, const QueryItems& query,
                                     Credential credential) const
{
    QString url = baseUrl_ + path;
    // Names and values are encoded one by one, so a "&" inside a value cannot split it: ("a", "x
    // y") and ("b", "1&2") give "?a=x%20y&b=1%262".
    for (qsizetype i = 0; i < query.size(); ++i) {
        url += (i == 0 ? u'?' : u'&') +
               QString::fromLatin1(QUrl::toPercentEncoding(query[i].first)) + u'=' +
               QString::fromLatin1(QUrl::toPercentEncoding(query[i].second));
    }
    // An address that does not parse gives an invalid URL, which fails at once
    // without anything being sent.
    return build(QUrl(url, QUrl::StrictMode), credential);
}

std::optional<QNetworkRequest> CoreSession::requestFor(const QUrl& url, Credential credential) const
{
    if (!isCoreOrigin(url)) {
        return std::nullopt;
    }
    return build(url, credential);
}

std::optional<QNetworkRequest> CoreSession::watchdogRequest(const QString& path,
                                                            Credential credential) const
{
    if (!origin_.isValid() || origin_.host().isEmpty()) {
        return std::nullopt;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(origin_.host());
    url.setPort(watchdogPort);
    url.setPath(path);
    return build(url, credential);
}

}  // namespace vorn
