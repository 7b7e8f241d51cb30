#pragma once

#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace vorn {

using QueryItems = QList<std::pair<QString, QString>>;

// Where the Core is and how this device proves itself to it: the Core's origin
// (scheme, host and port) and the device token. Every request bound for the Core
// or for the watchdog beside it is built here, and nowhere else, so that the token
// is only ever sent to those two origins: requests for any other origin are
// refused, and a redirect that leads elsewhere is not followed.
class CoreSession {
public:
    // Whether a request carries the device token.
    enum class Credential { token, none };

    static constexpr quint16 watchdogPort = 8586;

    // `baseUrl` is the Core's address as the device stores it ("http://host:port").
    CoreSession(QString baseUrl, std::optional<QString> token);

    const QString& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& token() const { return token_; }
    void setToken(std::optional<QString> token) { token_ = std::move(token); }
    // The Core's host; empty when the address names none.
    QString host() const { return origin_.host(); }

    // A request for `path` (beginning with "/") on the Core, with `query` encoded.
    QNetworkRequest request(const QString& path, const QueryItems& query = {},
                            Credential credential = Credential::token) const;
    // A request for an address the Core gave (a picture's, say): none unless it is
    // on the Core's own origin.
    std::optional<QNetworkRequest> requestFor(const QUrl& url, Credential credential) const;
    // A request for `path` on the watchdog: "http", the Core's host, its fixed port.
    // None when the Core's address names no host.
    std::optional<QNetworkRequest> watchdogRequest(const QString& path,
                                                   Credential credential) const;

    // True when `url` has exactly the Core's scheme, host and port.
    bool isCoreOrigin(const QUrl& url) const;

private:
    QNetworkRequest build(const QUrl& url, Credential credential) const;

    QString baseUrl_;
    QUrl origin_;
    std::optional<QString> token_;
};

}  // namespace vorn
