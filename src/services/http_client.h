#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QNetworkRequest>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace vorn {

struct HttpResponse {
    int status = 0;
    QByteArray body;
    QByteArray header(const QByteArray& name) const;
    QList<std::pair<QByteArray, QByteArray>> headers;
};

class Exchange;

// Requests started while a scope is active join it, so that a caller's time
// limit can abort exactly the requests it started. A request joins when it is
// sent, which happens before the sending coroutine first waits.
class RequestScope {
public:
    RequestScope() = default;
    RequestScope(const RequestScope&) = delete;
    RequestScope& operator=(const RequestScope&) = delete;

    // Gives up every request of the scope that is still under way: whoever awaits
    // one resumes at once with a TransportError, and the reply is dropped, which
    // ends its transfer. It is never aborted: a reply whose own failure is already
    // on its way would then fail twice. Each reply ends exactly once.
    void abort();

    // Makes `scope` the active one for as long as the activation lives.
    class Activation {
    public:
        explicit Activation(RequestScope& scope);
        ~Activation();

    private:
        RequestScope* previous_;
    };

private:
    friend class Http;
    QList<QPointer<Exchange>> exchanges_;
};

// Plain HTTP on the UI thread, one fresh connection per request.
class Http {
public:
    static QNetworkAccessManager& manager();

    // Sends the request (built by a CoreSession) and waits for the whole answer.
    // Any answer with a status is returned, whatever the status; no complete
    // answer throws TransportError.
    static QCoro::Task<HttpResponse> send(QNetworkRequest request, QByteArray method,
                                          QByteArray sent = {});
};

}  // namespace vorn
