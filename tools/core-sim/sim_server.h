#pragma once

// The simulator on the network: the Core's HTTP listener, the watchdog beside it,
// the request log, the fault switches and the "/sim/..." control paths (loopback
// peers only, on both listeners). The Core listener can be stopped and started
// while the watchdog keeps running, as a Core that crashed and is relaunched.

#include "core_api.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vorn::sim {

struct ServerOptions {
    QString address = QStringLiteral("127.0.0.1");
    quint16 corePort = 8585;      // 0: a free port the system chooses
    quint16 watchdogPort = 8586;  // 0: a free port the system chooses
    // How long a relaunched Core stays down before it listens again.
    std::chrono::milliseconds relaunchDelay{1000};
    bool verbose = false;  // print every request
};

// Answers of the Core made slow or failing on purpose.
struct Faults {
    qint64 delayMs = 0;
    int status = 0;     // answer with this status instead; 0: answer normally
    bool drop = false;  // send the headers, then drop the connection
    QString pathPrefix = QStringLiteral("/api/");
    qint64 remaining = -1;  // how many requests more; -1: until cleared

    static std::optional<Faults> fromJson(const Json& body, QString& why);
    Json toJson() const;
};

class SimServer {
public:
    SimServer(CoreApi& api, ServerOptions options);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Starts the watchdog, then the Core listener; false with `error` when a port
    // cannot be had.
    bool start(QString* error = nullptr);
    void stop();

    bool startCore(QString* error = nullptr);
    void stopCore();
    bool coreListening() const { return coreUp_; }

    quint16 corePort() const { return corePort_; }
    quint16 watchdogPort() const { return watchdogPort_; }
    QString coreUrl() const;
    QString watchdogUrl() const;

    // Called (on a thread of the server) whenever the Core listener starts or stops.
    void setCoreListeningChanged(std::function<void(bool)> callback);

    // Runs `work` on the Core's state while no request is being answered.
    template <class Work>
    auto withCore(Work&& work)
    {
        const std::lock_guard lock(stateMutex_);
        return work(api_);
    }

    // Log entries with a sequence number above `since`, oldest first.
    Json log(qint64 since = 0) const;

private:
    struct Listener {
        std::unique_ptr<httplib::Server> server;
        std::thread thread;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    bool open(Listener& listener, quint16 wantedPort, quint16& boundPort, const Handler& handler,
              QString* error);
    static void close(Listener& listener);

    void onCore(const httplib::Request& request, httplib::Response& response);
    void onWatchdog(const httplib::Request& request, httplib::Response& response);
    SimResponse control(const httplib::Request& request, const SimRequest& r, bool viaCore);
    SimResponse coreSwitch(bool up, bool viaCore);
    void note(const char* listener, const SimRequest& r, TokenState token, int status);
    std::optional<Faults> takeFault(const QString& path);
    bool sleepUnlessCoreStops(std::chrono::milliseconds delay);

    // One worker starts and stops the Core listener, so that a request on the Core
    // listener can stop it without waiting for itself.
    void post(std::function<void()> job);
    void runWorker();
    bool pauseUnlessStopping(std::chrono::milliseconds delay);

    CoreApi& api_;
    ServerOptions options_;
    quint16 corePort_ = 0;
    quint16 watchdogPort_ = 0;

    mutable std::mutex stateMutex_;  // the Core's state, the log and the faults
    std::deque<Json> log_;
    qint64 logSeq_ = 0;
    std::optional<Faults> faults_;

    std::mutex listenerMutex_;
    Listener core_;
    Listener watchdog_;
    std::atomic<bool> coreUp_{false};
    std::function<void(bool)> coreChanged_;

    std::mutex stoppingMutex_;
    std::condition_variable coreStopping_;
    bool coreStoppingFlag_ = false;

    std::mutex workMutex_;
    std::condition_variable workReady_;
    std::deque<std::function<void()>> work_;
    bool workerStopping_ = false;
    std::thread worker_;
};

}  // namespace vorn::sim
