#pragma once

// What every HTTP request of the app shares: one request per connection, and one
// rule for telling an answer (any HTTP status) from a transport failure.

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>
#include <optional>

namespace vorn {

// Replies are deleted through the event loop, so one that is still emitting its
// signals is never deleted under them.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const
    {
        if (reply != nullptr) {
            reply->deleteLater();
        }
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// A request that opens a fresh connection and closes it after the answer, so that
// a peer that restarted is never reached through a stale pooled connection. Redirects
// are followed only within the same origin, so headers such as the device token never
// travel to another host.
QNetworkRequest freshRequest(const QUrl& url);

// The HTTP status of a finished reply, or none when the peer gave no complete answer
// (no connection, aborted, dropped mid-answer, unreadable). Error statuses such as 404
// or 500 are answers. An answer shorter than its Content-Length counts as dropped:
// `bodyRead` tells how much of the body was already read out of the reply.
std::optional<int> answerStatus(const QNetworkReply& reply, qint64 bodyRead = 0);

constexpr bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

}  // namespace vorn
