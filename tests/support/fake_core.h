#pragma once

// A scriptable HTTP peer on loopback: the Core (or the watchdog) as far as a test
// needs one. It runs cpp-httplib in a thread of its own and answers each method and
// path as the test scripted, recording every request for assertions.

#include "json/json_readers.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace httplib {
class Server;
}

namespace vorn::test {

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;
    // Held back this long before answering; stopping the server cuts it short.
    std::chrono::milliseconds delay{0};
    // When set, only this many bytes of the body are sent (after a Content-Length of the
    // whole body) and the connection is then dropped.
    std::optional<qsizetype> cutAfter;

    static FakeAnswer json(const Json& body, int status = 200);
    static FakeAnswer text(const QByteArray& body, int status = 200,
                           const QByteArray& contentType = "text/plain");
    static FakeAnswer html(const QByteArray& body, int status);
    static FakeAnswer empty(int status);
};

struct RecordedRequest {
    QString method;
    QString path;    // decoded, without the query
    QString target;  // as sent on the request line: path and query, still encoded
    QUrlQuery query;
    QHash<QString, QByteArray> headers;  // names in lower case
    QByteArray body;
    int remotePort = 0;  // tells one connection from another

    bool hasHeader(const QString& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QString& name) const { return headers.value(name.toLower()); }
    QString queryValue(const QString& name) const;
    // The body parsed as JSON; throws JsonError when it is not JSON.
    Json json() const;
};

class FakeCore {
public:
    using Handler = std::function<FakeAnswer(const RecordedRequest&)>;

    FakeCore();
    ~FakeCore();
    FakeCore(const FakeCore&) = delete;
    FakeCore& operator=(const FakeCore&) = delete;

    // Listens on a free port of 127.0.0.1 chosen by the system.
    void start();
    // Listens on `host` (a loopback address) and `port`; false when that is taken.
    bool listen(const QString& host, quint16 port);
    // Stops listening; requests held in a delay are cut short. Routes and the log stay.
    void stop();
    // Listens again where it listened before (a peer that went down and came back).
    bool restart();
    bool isListening() const;

    QString host() const { return host_; }
    quint16 port() const { return port_; }
    // "http://host:port", without a trailing slash.
    QString baseUrl() const;

    // Every request to `method` and `path` (without the query) gets this answer.
    void answer(const QString& method, const QString& path, FakeAnswer answer);
    // Every request to `method` and `path` is answered by `handler`, called on the
    // server's thread.
    void answer(const QString& method, const QString& path, Handler handler);
    // The answer to requests nothing was scripted for; at first 404 with an empty body.
    void setDefaultAnswer(FakeAnswer answer);
    void setDefaultAnswer(Handler handler);

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString& method, const QString& path) const;
    qsizetype requestCount(const QString& method, const QString& path) const;

    // Forgets every route and request and restores the default answer.
    void reset();

private:
    void handle(const RecordedRequest& request, FakeAnswer& answer);
    bool sleepUnlessStopped(std::chrono::milliseconds delay);

    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
    std::map<std::pair<QString, QString>, Handler> routes_;
    Handler defaultHandler_;
    QList<RecordedRequest> log_;

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    QString host_;
    quint16 port_ = 0;
};

// Starts each server on its port of one loopback address that no other test is
// using: addresses of 127.0.0.0/8 are tried from a random point until every port is
// free there. Returns the address. Tests use it for fixed ports such as the
// watchdog's 8586, so that test programs running side by side never meet.
QString listenOnFreeLoopbackAddress(const QList<std::pair<FakeCore*, quint16>>& servers);

}  // namespace vorn::test
