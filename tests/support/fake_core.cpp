#include "fake_core.h"

#include <httplib.h>
#include <sys/socket.h>

#include <QRandomGenerator>

#include <algorithm>

namespace vorn::test {

namespace {

using namespace std::chrono_literals;

QByteArray bytes(const std::string& text)
{
    return QByteArray::fromStdString(text);
}

RecordedRequest record(const httplib::Request& request)
{
    RecordedRequest r;
    r.method = QString::fromStdString(request.method);
    r.path = QString::fromStdString(request.path);
    r.target = QString::fromStdString(request.target);
    const qsizetype queryStart = r.target.indexOf(u'?');
    if (queryStart >= 0) {
        r.query = QUrlQuery(r.target.mid(queryStart + 1));
    }
    for (const auto& [name, value] : request.headers) {
        r.headers.insert(QString::fromStdString(name).toLower(), bytes(value));
    }
    r.body = bytes(request.body);
    r.remotePort = request.remote_port;
    return r;
}

// Sends the status line, the headers and a Content-Length of the whole body, then
// `sent` bytes of it, then drops the connection.
void answerCutShort(httplib::Response& response, const FakeAnswer& answer, qsizetype sent)
{
    auto body = std::make_shared<std::string>(answer.body.toStdString());
    const size_t limit = std::min(static_cast<size_t>(std::max<qsizetype>(sent, 0)), body->size());
    response.set_content_provider(
        body->size(), answer.contentType.toStdString(),
        [body, limit](size_t offset, size_t length, httplib::DataSink& sink) {
            if (offset >= limit) {
                return false;
            }
            sink.write(body->data() + offset, std::min(length, limit - offset));
            return true;
        });
}

void fill(httplib::Response& response, const FakeAnswer& answer)
{
    response.status = answer.status;
    for (const auto& [name, value] : answer.headers) {
        response.set_header(name.toStdString(), value.toStdString());
    }
    // HTTP gives these no body; a server that sent one would break the connection
    // for a client that reads the next answer where the body starts.
    const bool bodiless = answer.status == 204 || answer.status == 304;
    if (answer.cutAfter) {
        answerCutShort(response, answer, *answer.cutAfter);
    } else if (!bodiless && (!answer.body.isEmpty() || !answer.contentType.isEmpty())) {
        response.set_content(answer.body.toStdString(), answer.contentType.toStdString());
    }
}

// Lets a restarted server take its port back at once, while still refusing a port
// that another live server holds (cpp-httplib's default, SO_REUSEPORT, would let two
// servers share one port and split the requests between them).
void reuseAddressOnly(socket_t socket)
{
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

}  // namespace

FakeAnswer FakeAnswer::json(const Json& body, int status)
{
    return text(vorn::json::dump(body), status, "application/json");
}

FakeAnswer FakeAnswer::text(const QByteArray& body, int status, const QByteArray& contentType)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

FakeAnswer FakeAnswer::html(const QByteArray& body, int status)
{
    return text(body, status, "text/html");
}

FakeAnswer FakeAnswer::empty(int status)
{
    return text({}, status, {});
}

QString RecordedRequest::queryValue(const QString& name) const
{
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

Json RecordedRequest::json() const
{
    return vorn::json::parse(body);
}

FakeCore::FakeCore()
{
    reset();
}

FakeCore::~FakeCore()
{
    stop();
}

void FakeCore::start()
{
    if (!listen(QStringLiteral("127.0.0.1"), 0)) {
        throw std::runtime_error("FakeCore could not listen on 127.0.0.1");
    }
}

bool FakeCore::listen(const QString& host, quint16 port)
{
    stop();
    auto server = std::make_unique<httplib::Server>();
    server->set_socket_options(reuseAddressOnly);
    // One request per connection, so that stopping never waits for an idle client.
    server->set_keep_alive_max_count(1);
    // A client may also connect and send nothing (an HTTP client keeps the connection
    // of a request it gave up while connecting, for the next request); stopping waits
    // this long for such a connection.
    server->set_keep_alive_timeout(1);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        FakeAnswer answer;
        handle(record(request), answer);
        fill(response, answer);
    };
    const std::string anyPath = ".*";
    server->Get(anyPath, handler);
    server->Post(anyPath, handler);
    server->Put(anyPath, handler);
    server->Patch(anyPath, handler);
    server->Delete(anyPath, handler);
    server->Options(anyPath, handler);

    const std::string address = host.toStdString();
    const int bound = port == 0 ? server->bind_to_any_port(address)
                                : (server->bind_to_port(address, port) ? port : -1);
    if (bound <= 0) {
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    host_ = host;
    port_ = static_cast<quint16>(bound);
    httplib::Server* raw = server.get();
    server_ = std::move(server);
    thread_ = std::thread([raw] { raw->listen_after_bind(); });
    // Stopping a server whose thread has not begun listening would hang its join.
    while (!raw->is_running()) {
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void FakeCore::stop()
{
    if (!server_) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    thread_.join();
    server_.reset();
}

bool FakeCore::restart()
{
    if (host_.isEmpty()) {
        return false;
    }
    return listen(host_, port_);
}

bool FakeCore::isListening() const
{
    return server_ != nullptr;
}

QString FakeCore::baseUrl() const
{
    return QStringLiteral("http://%1:%2").arg(host_).arg(port_);
}

void FakeCore::answer(const QString& method, const QString& path, FakeAnswer answer)
{
    this->answer(method, path, [answer](const RecordedRequest&) { return answer; });
}

void FakeCore::answer(const QString& method, const QString& path, Handler handler)
{
    const std::lock_guard lock(mutex_);
    routes_[{method.toUpper(), path}] = std::move(handler);
}

void FakeCore::setDefaultAnswer(FakeAnswer answer)
{
    setDefaultAnswer([answer](const RecordedRequest&) { return answer; });
}

void FakeCore::setDefaultAnswer(Handler handler)
{
    const std::lock_guard lock(mutex_);
    defaultHandler_ = std::move(handler);
}

QList<RecordedRequest> FakeCore::requests() const
{
    const std::lock_guard lock(mutex_);
    return log_;
}

QList<RecordedRequest> FakeCore::requests(const QString& method, const QString& path) const
{
    QList<RecordedRequest> matching;
    for (const RecordedRequest& r : requests()) {
        if (r.method == method.toUpper() && r.path == path) {
            matching.append(r);
        }
    }
    return matching;
}

qsizetype FakeCore::requestCount(const QString& method, const QString& path) const
{
    return requests(method, path).size();
}

void FakeCore::reset()
{
    const std::lock_guard lock(mutex_);
    routes_.clear();
    log_.clear();
    defaultHandler_ = [](const RecordedRequest&) { return FakeAnswer::empty(404); };
}

void FakeCore::handle(const RecordedRequest& request, FakeAnswer& answer)
{
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        log_.append(request);
        const auto route = routes_.find({request.method, request.path});
        handler = route != routes_.end() ? route->second : defaultHandler_;
    }
    answer = handler(request);
    if (answer.delay > 0ms && !sleepUnlessStopped(answer.delay)) {
        // A peer that goes down while holding a request drops it half answered.
        answer.cutAfter = 0;
    }
}

bool FakeCore::sleepUnlessStopped(std::chrono::milliseconds delay)
{
    std::unique_lock lock(mutex_);
    return !stopped_.wait_for(lock, delay, [this] { return stopping_; });
}

QString listenOnFreeLoopbackAddress(const QList<std::pair<FakeCore*, quint16>>& servers)
{
    // 127.0.a.b with b from 2 to 254: 127.0.0.1 stays for servers on random ports.
    constexpr int hostsPerBlock = 253;
    constexpr int candidates = 256 * hostsPerBlock;
    const int first = static_cast<int>(QRandomGenerator::global()->bounded(candidates));
    for (int tried = 0; tried < 500; ++tried) {
        const int index = (first + tried) % candidates;
        const QString address =
            QStringLiteral("127.0.%1.%2").arg(index / hostsPerBlock).arg(2 + index % hostsPerBlock);
        bool all = true;
        for (const auto& [server, port] : servers) {
            if (!server->listen(address, port)) {
                all = false;
                break;
            }
        }
        if (all) {
            return address;
        }
        for (const auto& [server, port] : servers) {
            server->stop();
        }
    }
    throw std::runtime_error("no free loopback address for the test servers");
}

}  // namespace vorn::test
