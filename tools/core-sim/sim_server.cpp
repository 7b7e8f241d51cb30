/*
 * Answers HTTP on two listeners from one shared CoreApi state. A request becomes a SimRequest,
 * goes through onCore() or onWatchdog(), and its SimResponse is copied back by fill(); paths under
 * /sim branch off to control() before any fault or log entry applies. stateMutex_ guards the API
 * state, the log and the faults, listenerMutex_ the two listeners. Stopping the Core joins its
 * request threads, so the thread that stops it must neither be one of them nor hold stateMutex_,
 * which they need to finish. Stops and starts asked for by a request are therefore queued for the
 * worker thread.
 */
#include "sim_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <QHostAddress>

#include <cstdio>
#include <future>

namespace vorn::sim {

using json::toQString;
using json::toStd;
using namespace std::chrono_literals;

namespace {

// Entries kept before note() drops the oldest. Sequence numbers go on counting, so after 5001
// requests the log holds 2 to 5001.
constexpr size_t logLimit = 5000;

// Lets a stopped Core listener take its port back at once, while still refusing a
// port that another live server holds.
void reuseAddressOnly(socket_t socket)
{
    int yes = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
}

// Passes on the raw target, not just the path, so that query values such as "since" survive.
SimRequest simRequest(const httplib::Request& req)
{
    // A missing header stays nullopt and an empty one becomes an empty token, so the device check
    // can tell the two apart.
    std::optional<QByteArray> token;
    if (req.has_header("X-Device-Token")) {
        token = QByteArray::fromStdString(req.get_header_value("X-Device-Token"));
    }
    return SimRequest::make(QString::fromStdString(req.method), QString::fromStdString(req.target),
                            QByteArray::fromStdString(req.body),
                            QByteArray::fromStdString(req.get_header_value("Content-Type")),
                            std::move(token));
}

void fill(httplib::Response& res, const SimResponse& answer)
{
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) {
        res.set_header(name.toStdString(), value.toStdString());
    }
    res.set_content(answer.body.toStdString(), answer.contentType.toStdString());
}

// Status and headers, then the connection drops before the body.
void dropAfterHeaders(httplib::Response& res)
{
    res.status = 200;
    // Announces 64 bytes of JSON, then the provider returns false at its first call, so the
    // library closes the connection with the promised length unsent. The client sees a good status
    // and a body that breaks off.
    res.set_content_provider(64, "application/json",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
}

bool isLoopback(const std::string& address)
{
    QHostAddress peer(QString::fromStdString(address));
    bool mapped = false;
    const quint32 v4 = peer.toIPv4Address(&mapped);
    if (mapped) {
        peer = QHostAddress(v4);
    }
    return peer.isLoopback();
}

// A blank body counts as {}, so control paths whose fields are optional can be posted to without
// one. Text that does not parse, or parses to something other than an object, ends in a JsonError,
// which control() turns into a 400.
Json bodyObject(const SimRequest& r)
{
    if (r.body.trimmed().isEmpty()) {
        return Json::object();
    }
    Json body = json::parse(r.body);
    if (!body.is_object()) {
        throw JsonError("the body must be a JSON object");
    }
    return body;
}

}  // namespace

// Checks all fields before using one, so a bad field refuses the whole body, with the reason in
// `why`. Fields left out keep their neutral values: {"status": 503, "count": 2} gives no delay, no
// drop, the default prefix "/api/" and two requests to fail.
std::optional<Faults> Faults::fromJson(const Json& body, QString& why)
{
    Faults f;
    const Json* delay = json::given(body, "delay_ms");
    const Json* status = json::given(body, "status");
    const Json* drop = json::given(body, "drop");
    const Json* prefix = json::given(body, "path_prefix");
    const Json* count = json::given(body, "count");
    // The integer test comes first in each condition because get<>() is only meaningful on a
    // number; 1.5 or "200" is refused rather than converted. The delay may be at most 600000 ms,
    // which is ten minutes.
    if ((delay && (!delay->is_number_integer() || delay->get<qint64>() < 0 ||
                   delay->get<qint64>() > 600000)) ||
        (status &&
         (!status->is_number_integer() || status->get<int>() < 100 || status->get<int>() > 599)) ||
        (drop && !drop->is_boolean()) || (prefix && !prefix->is_string()) ||
        (count && (!count->is_number_integer() || count->get<qint64>() < 1))) {
        why = QStringLiteral(
            "Expected {\"delay_ms\": 0..600000, \"status\": 100..599, \"drop\": bool, "
            "\"path_prefix\": \"/api/...\", \"count\": n}.");
        return std::nullopt;
    }
    f.delayMs = delay ? delay->get<qint64>() : 0;
    f.status = status ? status->get<int>() : 0;
    f.drop = drop && drop->get<bool>();
    if (prefix) {
        f.pathPrefix = toQString(prefix->get<std::string>());
    }
    // Without a count the faults stay until cleared. Since a given count is at least 1, remaining
    // is never set to 0 here, and takeFault() can treat reaching 0 as used up.
    f.remaining = count ? count->get<qint64>() : -1;
    return f;
}

Json Faults::toJson() const
{
    // An unlimited fault shows its count as null, so the internal -1 does not leak out.
    return Json{{"delay_ms", delayMs},
                {"status", status},
                {"drop", drop},
                {"path_prefix", toStd(pathPrefix)},
                {"count", remaining < 0 ? Json() : Json(remaining)}};
}

// Opens nothing yet; start() does that. The CoreApi is held by reference and must outlive the
// server.
SimServer::SimServer(CoreApi& api, ServerOptions options) : api_(api), options_(std::move(options))
{
}

// The threads must be joined before their members go, because destroying a joinable std::thread
// ends the program.
SimServer::~SimServer()
{
    stop();
}

// Uses the port actually bound, so with a configured port of 0 the address is only usable after
// start() has succeeded.
QString SimServer::coreUrl() const
{
    return QStringLiteral("http://%1:%2").arg(options_.address).arg(corePort_);
}

QString SimServer::watchdogUrl() const
{
    return QStringLiteral("http://%1:%2").arg(options_.address).arg(watchdogPort_);
}

void SimServer::setCoreListeningChanged(std::function<void(bool)> callback)
{
    // Stored without a lock, while startCore() and stopCore() read it from other threads, so set
    // it before start(). The callback can run on the worker thread, so it must not call stop(),
    // which would make the worker join itself.
    coreChanged_ = std::move(callback);
}

// Binds on the calling thread, so a port already in use is reported here, then serves on a thread
// of its own. On failure `listener` and `boundPort` are left untouched. The caller holds
// listenerMutex_.
bool SimServer::open(Listener& listener, quint16 wantedPort, quint16& boundPort,
                     const Handler& handler, QString* error)
{
    auto server = std::make_unique<httplib::Server>();
    // Replaces the library's own choice of socket options, so SO_REUSEADDR is the only one set on
    // the listening socket.
    server->set_socket_options(reuseAddressOnly);
    // One request per connection, so that stopping never waits for an idle client.
    server->set_keep_alive_max_count(1);
    // One MiB, 1048576 bytes. The library itself refuses a larger body, so such a request does not
    // reach the handler or the log.
    server->set_payload_max_length(1 << 20);
    // One handler takes all paths; onCore() and onWatchdog() do the routing, which lets unknown
    // paths be logged and answered in the simulator's own form.
    const std::string anyPath = ".*";
    server->Get(anyPath, handler);
    server->Post(anyPath, handler);
    server->Put(anyPath, handler);
    server->Patch(anyPath, handler);
    server->Delete(anyPath, handler);
    server->Options(anyPath, handler);
    const std::string host = options_.address.toStdString();
    const int bound = wantedPort == 0 ? server->bind_to_any_port(host)
                                      : (server->bind_to_port(host, wantedPort) ? wantedPort : -1);
    if (bound <= 0) {
        if (error) {
            *error = QStringLiteral(
                         "cannot listen on %1 port %2 (in use, or not an address of "
                         "this computer)")
                         .arg(options_.address)
                         .arg(wantedPort);
        }
        return false;
    }
    boundPort = static_cast<quint16>(bound);
    // The thread uses a plain pointer because ownership moves into the listener on the next line.
    // It stays valid since close() joins the thread before it frees the server.
    httplib::Server* raw = server.get();
    listener.server = std::move(server);
    listener.thread = std::thread([raw] { raw->listen_after_bind(); });
    // Stopping a server whose thread has not begun listening would hang its join.
    while (!raw->is_running()) {
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

void SimServer::close(Listener& listener)
{
    if (!listener.server) {
        return;
    }
    // The order matters: stop() makes listen_after_bind() return, join() waits for that and for
    // requests still being answered, and only then may the server be freed.
    listener.server->stop();
    listener.thread.join();
    listener.server.reset();
}

bool SimServer::start(QString* error)
{
    {
        // Clears the flag a previous stop() left behind, as otherwise a new worker would return at
        // once and post() would drop its jobs. This makes start() usable again after stop().
        const std::lock_guard lock(workMutex_);
        workerStopping_ = false;
    }
    if (!worker_.joinable()) {
        worker_ = std::thread([this] { runWorker(); });
    }
    {
        // The lock ends with this block because startCore() takes listenerMutex_ itself and the
        // mutex is not recursive.
        const std::lock_guard lock(listenerMutex_);
        if (!watchdog_.server &&
            !open(
                watchdog_, options_.watchdogPort, watchdogPort_,
                [this](const httplib::Request& q, httplib::Response& s) { onWatchdog(q, s); },
                error)) {
            return false;
        }
    }
    // Goes back to the configured port on each start(), while a relaunch in between keeps the
    // bound one. With 0 configured and 40123 handed out, startCore() stores 40123 and later
    // relaunches ask for 40123 again.
    corePort_ = options_.corePort;
    if (!startCore(error)) {
        // All or nothing: without the Core port, the watchdog and the worker are taken down as
        // well.
        stop();
        return false;
    }
    return true;
}

// Ends the worker before the listeners, so that a queued or half-done relaunch cannot start the
// Core again after stopCore() has closed it. It must not be called from the worker or from a
// request thread, since it joins them.
void SimServer::stop()
{
    {
        const std::lock_guard lock(workMutex_);
        workerStopping_ = true;
        work_.clear();  // a waiting control request sees its promise broken
    }
    // Wakes the worker from its idle wait and also from pauseUnlessStopping(), so a stop does not
    // have to sit out the relaunch delay.
    workReady_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
    stopCore();
    const std::lock_guard lock(listenerMutex_);
    close(watchdog_);
}

// Does nothing and reports success when the Core already listens, and the callback then stays
// silent. After a failure corePort_ is unchanged, so the next try asks for the same port.
bool SimServer::startCore(QString* error)
{
    bool started = false;
    {
        const std::lock_guard lock(listenerMutex_);
        if (core_.server) {
            return true;
        }
        {
            // Must be cleared before the listener opens, or the first held request would take the
            // old stop for a new one and drop its answer.
            const std::lock_guard stopping(stoppingMutex_);
            coreStoppingFlag_ = false;
        }
        quint16 bound = 0;
        started = open(
            core_, corePort_, bound,
            [this](const httplib::Request& q, httplib::Response& s) { onCore(q, s); }, error);
        if (started) {
            // A relaunched Core comes back on the port it had.
            corePort_ = bound;
            coreUp_ = true;
        }
    }
    // Called after listenerMutex_ is released, so the callback can itself use startCore() or
    // stopCore() without deadlock.
    if (started && coreChanged_) {
        coreChanged_(true);
    }
    return started;
}

void SimServer::stopCore()
{
    {
        const std::lock_guard lock(listenerMutex_);
        if (!core_.server) {
            return;
        }
        {
            // Raised under its own mutex, so a request about to wait cannot miss it, and before
            // close(), which joins the request threads. Without it, an answer held for 600000 ms
            // would keep the stop waiting for ten minutes.
            const std::lock_guard stopping(stoppingMutex_);
            coreStoppingFlag_ = true;
        }
        coreStopping_.notify_all();
        coreUp_ = false;
        close(core_);
    }
    if (coreChanged_) {
        coreChanged_(false);
    }
}

// True when the whole delay passed, false as soon as stopCore() raises the flag. The predicate
// also covers a flag raised before the wait began and spurious wake-ups.
bool SimServer::sleepUnlessCoreStops(std::chrono::milliseconds delay)
{
    std::unique_lock lock(stoppingMutex_);
    return !coreStopping_.wait_for(lock, delay, [this] { return coreStoppingFlag_; });
}

// --- The worker -----------------------------------------------------------------------------

void SimServer::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(workMutex_);
        // Once stopping has begun a job is dropped without notice, so a caller must not count on
        // its job having run.
        if (workerStopping_) {
            return;
        }
        work_.push_back(std::move(job));
    }
    workReady_.notify_all();
}

// Runs jobs one at a time in the order posted, so a stop and a start never overlap here. Stopping
// wins over waiting work: jobs still queued are not run.
void SimServer::runWorker()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(workMutex_);
            workReady_.wait(lock, [this] { return workerStopping_ || !work_.empty(); });
            if (workerStopping_) {
                return;
            }
            // Taken out under the lock but run outside it, because jobs call
            // pauseUnlessStopping(), which locks workMutex_ again, and post() must not block while
            // a slow job runs.
            job = std::move(work_.front());
            work_.pop_front();
        }
        job();
    }
}

// For use inside a job. A newly posted job also signals workReady_, but the predicate looks only
// at the stop flag, so the pause goes on. False means the server is stopping and the job should
// give up.
bool SimServer::pauseUnlessStopping(std::chrono::milliseconds delay)
{
    std::unique_lock lock(workMutex_);
    return !workReady_.wait_for(lock, delay, [this] { return workerStopping_; });
}

// --- Requests -------------------------------------------------------------------------------

void SimServer::note(const char* listener, const SimRequest& r, TokenState token, int status)
{
    // The caller holds stateMutex_, which guards both the counter and the log.
    Json entry = Json::object();
    entry["seq"] = ++logSeq_;
    entry["time"] = toStd(utcStamp(QDateTime::currentDateTime()));
    entry["listener"] = listener;
    entry["method"] = toStd(r.method);
    entry["path"] = toStd(r.path);
    // Only the state of the token is logged, not the token itself.
    entry["token"] = tokenStateName(token);
    entry["status"] = status;
    // What a manager page sent (a closure, a text to a customer) shows in the log,
    // so a rehearsal can see it went out, and once.
    if (r.method == u"POST" && r.segments.size() == 3 && r.segments[0] == u"api" &&
        r.segments[1] == u"operations") {
        try {
            // A body that is not JSON is kept as plain text, so a malformed message still shows up
            // in the log.
            entry["body"] = json::parse(r.body);
        } catch (const JsonError&) {
            entry["body"] = toStd(QString::fromUtf8(r.body));
        }
    }
    if (options_.verbose) {
        std::printf("%-8s %-6s %-45s %3d  token %s\n", listener, r.method.toUtf8().constData(),
                    r.path.toUtf8().constData(), status, tokenStateName(token));
        std::fflush(stdout);
    }
    log_.push_back(std::move(entry));
    while (log_.size() > logLimit) {
        log_.pop_front();
    }
}

// "last" is the newest number given out, even when no entry is returned, so a poller can pass it
// as the next `since`. With entries 1 to 7, since 5 returns 6 and 7 and a last of 7. It takes
// stateMutex_, so the caller must not hold it.
Json SimServer::log(qint64 since) const
{
    const std::lock_guard lock(stateMutex_);
    Json entries = Json::array();
    for (const Json& entry : log_) {
        if (entry["seq"].get<qint64>() > since) {
            entries.push_back(entry);
        }
    }
    return Json{{"entries", std::move(entries)}, {"last", logSeq_}};
}

std::optional<Faults> SimServer::takeFault(const QString& path)
{
    if (!faults_ || !path.startsWith(faults_->pathPrefix)) {
        return std::nullopt;
    }
    // Copied before counting down, because the last use resets faults_. With a count of 2 the
    // first match leaves 1, and the second reaches 0 and clears the faults, yet still gets its
    // copy. A count of -1 is never lowered. The caller holds stateMutex_.
    Faults fault = *faults_;
    if (faults_->remaining > 0 && --faults_->remaining == 0) {
        faults_.reset();
    }
    return fault;
}

void SimServer::onCore(const httplib::Request& req, httplib::Response& res)
{
    const SimRequest r = simRequest(req);
    // Control requests skip faults, holds and the log, so a fault with the prefix "/" cannot lock
    // out the path that clears it.
    if (r.segments.value(0) == u"sim") {
        fill(res, control(req, r, true));
        return;
    }
    std::optional<Faults> fault;
    std::chrono::milliseconds hold{0};
    {
        const std::lock_guard lock(stateMutex_);
        // The fault is claimed when the request arrives, not when it is answered, so requests
        // arriving together cannot share the last one of a count. The lock is released before the
        // hold, or one slow answer would block both listeners.
        fault = takeFault(r.path);
        hold = api_.holdFor(r) + std::chrono::milliseconds(fault ? fault->delayMs : 0);
    }
    if (hold.count() > 0 && !sleepUnlessCoreStops(hold)) {
        // Stopped while holding the answer: the request dies with the Core.
        dropAfterHeaders(res);
        return;
    }
    const std::lock_guard lock(stateMutex_);
    // Classified after the hold, so the log shows the token's state at the time of the answer.
    const TokenState token = api_.devices().classify(r.token);
    // Drop wins over a status set in the same fault. Neither reaches api_.handle(), so a request
    // failed on purpose changes nothing in the event. It is logged with status 0, though the
    // client sees 200 before the connection breaks.
    if (fault && fault->drop) {
        note("core", r, token, 0);
        dropAfterHeaders(res);
        return;
    }
    const SimResponse answer =
        fault && fault->status != 0
            ? SimResponse::error(fault->status, "simulated_failure",
                                 QStringLiteral("The simulator was told to fail this request."))
            : api_.handle(r);
    note("core", r, token, answer.status);
    fill(res, answer);
}

void SimServer::onWatchdog(const httplib::Request& req, httplib::Response& res)
{
    const SimRequest r = simRequest(req);
    if (r.segments.value(0) == u"sim") {
        fill(res, control(req, r, false));
        return;
    }
    SimResponse answer;
    bool relaunch = false;
    {
        const std::lock_guard lock(stateMutex_);
        const TokenState token = api_.devices().classify(r.token);
        if (r.method == u"GET" && r.path == u"/status") {
            // Answered without a token, so a station can ask whether the Core is up before it is
            // paired.
            answer = SimResponse::json(
                Json{{"ok", true}, {"core_listening", coreUp_.load()}, {"core_port", corePort_}});
        } else if (r.method == u"POST" && r.path == u"/relaunch") {
            // Relaunching disturbs every station: only a paired device may ask.
            if (!api_.devices().admits(r.token)) {
                answer = SimResponse::json(
                    Json{{"error", "This device is not paired with this Core."}}, 401);
            } else {
                relaunch = true;
                answer = SimResponse::json(Json{{"ok", true}, {"message", "Relaunching the Core."}},
                                           202);
            }
        } else {
            answer = SimResponse::error(
                404, "not_found", QStringLiteral("The watchdog answers /status and /relaunch."));
        }
        note("watchdog", r, token, answer.status);
    }
    if (relaunch) {
        // Left to the worker so the 202 goes out at once instead of after the relaunch delay. The
        // job must not hold stateMutex_: stopCore() waits for Core requests that may still need
        // it.
        post([this] {
            stopCore();
            // False when the simulator itself is stopping, and then the Core must stay down.
            if (pauseUnlessStopping(options_.relaunchDelay)) {
                QString error;
                if (!startCore(&error)) {
                    std::fprintf(stderr, "core-sim: relaunch failed: %s\n",
                                 error.toUtf8().constData());
                }
            }
        });
    }
    fill(res, answer);
}

// Queues the switch for the worker. Asked through the watchdog it waits for the result; asked
// through the Core it answers 202 at once with the state asked for, not yet reached.
SimResponse SimServer::coreSwitch(bool up, bool viaCore)
{
    // Held by shared_ptr because std::function needs a copyable callable and a promise can only be
    // moved.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    post([this, up, viaCore, done] {
        // A stop asked on the Core listener lets its own answer go out first.
        if (viaCore && !up) {
            pauseUnlessStopping(100ms);
        }
        if (up) {
            QString error;
            if (!startCore(&error)) {
                std::fprintf(stderr, "core-sim: %s\n", error.toUtf8().constData());
            }
        } else {
            stopCore();
        }
        done->set_value();
    });
    // The Core listener cannot wait for its own stop; the watchdog can.
    if (viaCore) {
        return SimResponse::json(Json{{"ok", true}, {"core_listening", up}}, 202);
    }
    // Waits 15 seconds at most, then reports coreUp_ as it is. A start that failed on a busy port
    // therefore shows core_listening as false.
    finished.wait_for(15s);
    return SimResponse::json(Json{{"ok", true}, {"core_listening", coreUp_.load()}});
}

SimResponse SimServer::control(const httplib::Request& req, const SimRequest& r, bool viaCore)
{
    // Only this computer steers the simulator, and never a web page in its browser.
    if (!isLoopback(req.remote_addr) || req.has_header("Origin")) {
        return SimResponse::error(403, "forbidden",
                                  QStringLiteral("The control paths answer loopback peers only."));
    }
    const QStringList& s = r.segments;
    // What follows "sim", so /sim/core/stop gives "core/stop".
    const QString what = s.mid(1).join(u'/');
    const bool get = r.method == u"GET";
    const bool post = r.method == u"POST";
    try {
        // The switches come before stateMutex_ is taken. With it held, the wait in coreSwitch()
        // would block the very Core requests that the worker's stop has to join.
        if (post && what == u"core/stop") {
            return coreSwitch(false, viaCore);
        }
        if (post && what == u"core/start") {
            return coreSwitch(true, viaCore);
        }
        if (get && what == u"log") {
            bool ok = false;
            const qint64 since =
                r.queryValue(QStringLiteral("since")).value_or(QStringLiteral("0")).toLongLong(&ok);
            // Also handled before the lock, since log() takes the same non-recursive mutex. A
            // "since" that is not a number counts as 0 and returns the whole log.
            return SimResponse::json(log(ok ? since : 0));
        }
        // Held for all paths below until they return, so each change is complete before another
        // request sees the state.
        const std::lock_guard lock(stateMutex_);
        const Json body = post ? bodyObject(r) : Json::object();
        if (post && what == u"log/clear") {
            // The counter is not reset, so a "since" remembered from before the clear still works.
            log_.clear();
            return SimResponse::json(Json{{"ok", true}, {"last", logSeq_}});
        }
        if (get && what == u"state") {
            const SimEvent& event = api_.event();
            return SimResponse::json(Json{
                {"core_listening", coreUp_.load()},
                {"core_url", toStd(coreUrl())},
                {"watchdog_url", toStd(watchdogUrl())},
                {"cloud", toStd(api_.cloudState())},
                {"manager", api_.manager()},
                {"training", api_.training()},
                {"theme", toStd(event.documents().currentThemeId)},
                {"faults", faults_ ? faults_->toJson() : Json()},
                {"lookup", api_.lookupBehaviour().toJson()},
                {"pairing_required", api_.devices().pairingRequired()},
                {"seed", api_.seedOptions().seed},
                {"registrations_today", event.todaysRecords().size()},
                {"bookings_today", event.bookings().size()},
            });
        }
        if (post && what == u"cloud") {
            const Json* state = json::given(body, "state");
            if (!state || !state->is_string()) {
                return SimResponse::error(
                    400, "bad_request",
                    QStringLiteral("Expected {\"state\": \"offline\", \"message\": \"...\"}."));
            }
            const Json* message = json::given(body, "message");
            api_.setCloud(toQString(state->get<std::string>()),
                          message && message->is_string() ? toQString(message->get<std::string>())
                                                          : QString());
            return SimResponse::json(
                Json{{"ok", true}, {"cloud", api_.cloudBlock().value_or(Json())}});
        }
        if (post && what == u"faults") {
            QString why;
            // Replaces the whole set rather than merging: a field missing from the new body falls
            // back to its default, whatever was set before.
            faults_ = Faults::fromJson(body, why);
            if (!faults_) {
                return SimResponse::error(400, "bad_request", why);
            }
            return SimResponse::json(Json{{"ok", true}, {"faults", faults_->toJson()}});
        }
        if (post && what == u"lookup") {
            const Json* delay = json::given(body, "delay_ms");
            const Json* refusal = json::given(body, "refusal");
            if ((delay && (!delay->is_number_integer() || delay->get<qint64>() < 0 ||
                           delay->get<qint64>() > 600000)) ||
                (refusal && !refusal->is_string())) {
                return SimResponse::error(
                    400, "bad_request",
                    QStringLiteral("Expected {\"delay_ms\": 0..600000, \"refusal\": \"...\"}; "
                                   "{} answers at once again."));
            }
            // Starts from the defaults, so {} ends an earlier delay or refusal.
            LookupBehaviour behaviour;
            behaviour.delayMs = delay ? delay->get<qint64>() : 0;
            if (refusal) {
                behaviour.refusal = toQString(refusal->get<std::string>());
            }
            api_.setLookupBehaviour(behaviour);
            return SimResponse::json(Json{{"ok", true}, {"lookup", behaviour.toJson()}});
        }
        if (post && what == u"faults/clear") {
            faults_.reset();
            return SimResponse::json(Json{{"ok", true}});
        }
        if (get && what == u"devices") {
            return SimResponse::json(Json{{"pairing_required", api_.devices().pairingRequired()},
                                          {"devices", api_.devices().list()}});
        }
        if (post && what == u"devices/revoke") {
            const Json* id = json::given(body, "id");
            const Json* name = json::given(body, "name");
            // An id or name of the wrong type is passed as nullopt, the same as one left out, and
            // is not answered with a 400.
            const int count = api_.devices().revoke(
                id && id->is_number_integer() ? std::optional<qint64>(id->get<qint64>())
                                              : std::nullopt,
                name && name->is_string()
                    ? std::optional<QString>(toQString(name->get<std::string>()))
                    : std::nullopt);
            return SimResponse::json(Json{{"ok", true}, {"revoked", count}});
        }
        if (post && what == u"operations") {
            // Keeps three cases apart: true, false, and nullopt for a flag that is missing or not
            // a boolean.
            const auto flag = [&](const char* key) -> std::optional<bool> {
                const Json* value = json::given(body, key);
                return value && value->is_boolean() ? std::optional<bool>(value->get<bool>())
                                                    : std::nullopt;
            };
            api_.setOperations(flag("manager"), flag("training"));
            if (const Json* choices = json::given(body, "minute_choices")) {
                api_.setMinuteChoices(*choices);
            } else if (body.is_object() && body.contains("minute_choices")) {
                // Reached when the key is in the body but json::given() yields nothing for it. The
                // choices are then set to nullopt, while a body without the key leaves them alone.
                api_.setMinuteChoices(std::nullopt);
            }
            return SimResponse::json(Json{{"ok", true},
                                          {"manager", api_.manager()},
                                          {"training", api_.training()},
                                          {"minute_choices", api_.minuteChoices().value_or(Json())}});
        }
        if (post && what == u"theme") {
            const QString id = QString::fromStdString(body.value("id", std::string()));
            Documents& d = api_.event().documents();
            for (const Json& theme : d.themes) {
                // The type check comes first because value() throws on anything but an object. The
                // current theme changes only on a match, so an unknown id leaves it as it was.
                if (theme.is_object() && theme.value("id", std::string()) == toStd(id)) {
                    d.currentThemeId = id;
                    return SimResponse::json(Json{{"ok", true}, {"theme", toStd(id)}});
                }
            }
            return SimResponse::error(404, "not_found", QStringLiteral("No theme \"%1\".").arg(id));
        }
        if (post && s.size() == 3 && s[1] == u"config") {
            // Any JSON object is taken, so that tests can send documents a station
            // cannot read.
            Documents& d = api_.event().documents();
            // Points at the document to replace. The posted object takes its place whole, without
            // a merge, and a name outside this list leaves the pointer null and gets a 404.
            Json* target = s[2] == u"stations"       ? &d.stations
                           : s[2] == u"sections"     ? &d.sections
                           : s[2] == u"fields"       ? &d.fields
                           : s[2] == u"entitlements" ? &d.entitlements
                           : s[2] == u"catalog"      ? &d.catalog
                                                     : nullptr;
            if (!target) {
                return SimResponse::error(404, "not_found",
                                          QStringLiteral("Documents: stations, sections, fields, "
                                                         "entitlements, catalog."));
            }
            *target = body;
            return SimResponse::json(Json{{"ok", true}});
        }
        if (post && what == u"reset") {
            // Starts from the options in use, so what the body leaves out stays: after seed 7,
            // {"empty": true} gives an empty event with seed 7, and crowd and season keep their
            // values. The log and the faults belong to the server and are not reset.
            SeedOptions seed = api_.seedOptions();
            const Json* number = json::given(body, "seed");
            const Json* empty = json::given(body, "empty");
            if (number && number->is_number_unsigned()) {
                seed.seed = number->get<quint32>();
            }
            if (empty && empty->is_boolean()) {
                seed.empty = empty->get<bool>();
            }
            api_.reseed(seed);
            return SimResponse::json(
                Json{{"ok", true},
                     {"seed", seed.seed},
                     {"empty", seed.empty},
                     {"registrations_today", api_.event().todaysRecords().size()}});
        }
        if (post && what == u"flow") {
            SimFlow* flow = api_.flow();
            if (!flow) {
                return SimResponse::error(409, "no_flow",
                                          QStringLiteral("Start the simulator with --flow."));
            }
            // Runs before the body is checked, so a request refused for an unknown station has
            // caught up the flow too.
            api_.catchUpFlow();
            const QString slow = QString::fromStdString(body.value("slow", std::string()));
            if (!FlowOptions::knownStation(slow)) {
                return SimResponse::error(400, "bad_request",
                                          QStringLiteral("\"slow\": elf, camera, preview, "
                                                         "checkout or none."));
            }
            flow->setSlowStation(slow == u"none" ? QString() : slow);
            return SimResponse::json(Json{{"ok", true},
                                          {"slow", toStd(flow->options().slowStation)},
                                          {"arrivals", flow->arrivals()}});
        }
        if (get && what == u"outbox") {
            return SimResponse::json(Json{{"sent", api_.outbox()}});
        }
    } catch (const JsonError& error) {
        return SimResponse::error(400, "bad_request", QString::fromUtf8(error.what()));
    }
    // Also reached by a known path with the wrong method, such as a GET on /sim/cloud.
    return SimResponse::error(
        404, "not_found",
        QStringLiteral("No control path %1; see vorn-core-sim --help.").arg(r.path));
}

}  // namespace vorn::sim
