#pragma once

// The simulated Core's REST interface without sockets: one request in, one answer
// out. It checks the device token, routes every path the stations use to the
// event's rules, and words the answers as a Core does. The server (sim_server.h)
// feeds it from HTTP and serialises the calls.

#include "sim_devices.h"
#include "sim_event.h"
#include "sim_flow.h"
#include "sim_seed.h"

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>

#include <chrono>
#include <memory>
#include <optional>

namespace vorn::sim {

struct SimRequest {
    QString method;        // upper case
    QString path;          // as sent, still percent-encoded, without the query
    QStringList segments;  // the path's segments, each decoded
    QUrlQuery query;
    QByteArray body;
    QByteArray contentType;
    std::optional<QByteArray> token;  // the "X-Device-Token" header

    // `target` is the request line's target: path and query, percent-encoded.
    static SimRequest make(QString method, const QString& target, QByteArray body = {},
                           QByteArray contentType = {}, std::optional<QByteArray> token = {});
    std::optional<QString> queryValue(const QString& name) const;
};

struct SimResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<std::pair<QByteArray, QByteArray>> headers;

    static SimResponse json(const Json& body, int status = 200);
    // {"error": code, "message": message}
    static SimResponse error(int status, const char* code, const QString& message);
    static SimResponse png(const QByteArray& bytes);

    // The body as JSON; throws JsonError when it is not.
    Json bodyJson() const;
};

// How the cloud lookup answers, set from the control paths: held this long, and
// refused with this message instead of searching (the cloud itself stays as set).
struct LookupBehaviour {
    qint64 delayMs = 0;
    std::optional<QString> refusal;

    Json toJson() const;
};

class CoreApi {
public:
    // Cloud states in which the Core cannot reach the booking service.
    static bool cloudUnreachable(const QString& state);

    CoreApi(const Clock& clock, DeviceRegistry& devices, const SeedOptions& seed);

    SimResponse handle(const SimRequest& request);
    // Paths a Core answers without a device token.
    static bool isOpen(const SimRequest& request);

    SimEvent& event() { return *event_; }
    const SimEvent& event() const { return *event_; }
    DeviceRegistry& devices() { return devices_; }
    // A new event from `seed`; devices, cloud and operations settings stay.
    void reseed(const SeedOptions& seed);
    const SeedOptions& seedOptions() const { return seed_; }

    // The "cloud" block of the status answer. "none" leaves the block out; any
    // other text is sent as the state.
    void setCloud(const QString& state, const QString& message);
    const QString& cloudState() const { return cloud_.state; }
    std::optional<Json> cloudBlock() const;

    void setLookupBehaviour(LookupBehaviour behaviour) { lookup_ = std::move(behaviour); }
    const LookupBehaviour& lookupBehaviour() const { return lookup_; }
    // How long the server holds its answer to `request` before giving it.
    std::chrono::milliseconds holdFor(const SimRequest& request) const;

    void setOperations(std::optional<bool> manager, std::optional<bool> training);
    bool manager() const { return manager_; }
    bool training() const { return training_; }
    // The "minute_choices" of the capabilities answer as given (any JSON, so a
    // Core's odd answers can be rehearsed); none leaves the key out.
    void setMinuteChoices(std::optional<Json> choices) { minuteChoices_ = std::move(choices); }
    const std::optional<Json>& minuteChoices() const { return minuteChoices_; }
    // Texts to customers and block closures the Core sent, oldest first.
    const Json& outbox() const { return outbox_; }

    // A rehearsal of a busy day, from now on (none: the event stands still).
    void setFlow(std::optional<FlowOptions> options);
    SimFlow* flow() { return flow_.get(); }
    // Brings the rehearsal up to the clock's time (every request does).
    void catchUpFlow();

private:
    struct Cloud {
        QString state = QStringLiteral("connected");
        QString message;
        QDateTime changedAt;
        QDateTime lastConnectedAt;
    };

    SimResponse route(const SimRequest& request);
    SimResponse registrationRoute(const SimRequest& request);
    SimResponse status() const;
    SimResponse pair(const SimRequest& request);
    SimResponse stationPin(const SimRequest& request);
    SimResponse themeImage(bool logo) const;
    SimResponse createRegistration(const SimRequest& request);
    SimResponse lookup(const SimRequest& request) const;
    SimResponse scheduleAction(const SimRequest& request, const QString& action);
    SimResponse closeBlocks(const SimRequest& request);
    SimResponse notifyPerson(const SimRequest& request);
    SimResponse idleList() const;
    std::optional<SimResponse> operationsRefusal(bool needsCloud) const;
    SimResponse cloudRefusal() const;
    const Json* currentTheme() const;

    const Clock& clock_;
    DeviceRegistry& devices_;
    std::unique_ptr<SimEvent> event_;
    SeedOptions seed_;
    Cloud cloud_;
    LookupBehaviour lookup_;
    bool manager_ = true;
    bool training_ = false;
    std::optional<Json> minuteChoices_ = Json::array({5, 10, 15, 30, 45});
    Json outbox_ = Json::array();
    std::unique_ptr<SimFlow> flow_;
};

}  // namespace vorn::sim
