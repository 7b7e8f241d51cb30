#pragma once

// An AppState over fake platform services, talking over real HTTP to a FakeCore
// and its watchdog: the setting of the connection and polling tests.

#include "fake_core.h"
#include "fake_platform.h"
#include "services/app_state.h"

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>

namespace vorn::test {

// Short limits for tests. The polling timers are out of reach, so that a test runs
// each poll by hand; tests that watch the timers shorten them.
Timings quickTimings();

Json registrationJson(qint64 id, const char* status, const char* firstName = "Ada");
Json themeJson(const char* id, const char* name);
// The 401 answer of a Core that refuses this device's token.
FakeAnswer pairingDemand();
// What a healthy Core answers: every GET the station polls (and 404 otherwise).
FakeAnswer healthyAnswer(const RecordedRequest& request);
// What a healthy Core answers to a GET of `path`.
FakeAnswer healthyAnswerTo(const QString& path);
// "device_token::" + host:port of `url`, which names its port.
QString tokenKeyFor(const QString& url);

// A Core and its watchdog (on the watchdog's fixed port) on one loopback address
// of their own. The Core answers every request a station makes.
class FakeVenue {
public:
    FakeCore core;
    FakeCore watchdog;

    FakeVenue();

    // healthyAnswer for every path no route was scripted for; the watchdog answers
    // its status.
    void answerHealthy();
    QString url() const { return core.baseUrl(); }
    // The credential entry of this Core's device token.
    QString tokenKey() const;
    // Requests to paths that begin with `prefix`.
    qsizetype requestsUnder(const QString& prefix) const;
};

class StationHarness {
public:
    FakeVenue venue;
    FakePlatform platform;
    Timings timings = quickTimings();
    std::unique_ptr<AppState> state;

    StationHarness() = default;
    ~StationHarness();
    StationHarness(const StationHarness&) = delete;
    StationHarness& operator=(const StationHarness&) = delete;

    // Stores a coordinated set-up of `url` with `station`, and a token for `url`.
    void storeSetup(const QString& url, std::optional<StationType> station,
                    std::optional<QString> token = QStringLiteral("tok-1"));
    // Makes the AppState and waits for its start-up.
    AppState& start();
    // Destroys the AppState and waits until every request it left behind is gone.
    void finish();
};

// How a task ended: its failure, or null. (QCoro's own waitFor never returns from a
// task that throws, and its tasks cannot carry an exception_ptr bare.)
struct Outcome {
    std::exception_ptr failure;
};

template <typename T>
QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

// Runs the event loop until `condition` holds or `timeoutMs` passed.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);
// HTTP replies alive now (sent by the app's one network access manager).
qsizetype liveReplies();
// The URL and state of each reply alive, for failure messages.
std::string describeLiveReplies();
// Waits until no HTTP request of the app is outstanding.
bool waitForQuiet(int timeoutMs = 10000);

}  // namespace vorn::test
