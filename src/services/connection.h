#pragma once

#include "models/cloud_status.h"
#include "platform/platform_services.h"
#include "services/backend.h"
#include "services/core_session.h"
#include "services/discovery_service.h"
#include "services/local_store.h"
#include "services/timings.h"
#include "services/watchdog_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace vorn {

class ApiService;
class DeviceSettings;

// How the connection to the Core stands, as the screens show it.
struct ConnectionStatus {
    // Discovery may choose the Core by itself.
    bool autoConnect = true;
    // The last status check or poll got an answer.
    bool connected = false;
    std::optional<QString> eventName;
    std::optional<QString> locationName;
    // "Cannot reach server" or "Connection lost" while the Core is out of reach.
    std::optional<QString> errorText;
    CoreFailureCause failureCause = CoreFailureCause::unknown;
    std::optional<CloudStatus> cloudStatus;
    // The watchdog on the Core's computer answers: a relaunch can be offered.
    bool watchdogReachable = false;
    bool relaunching = false;
    std::optional<QString> relaunchError;
    // The Core demands pairing; the device token was dropped.
    bool needsPairing = false;
    std::optional<QString> pairingError;

    bool operator==(const ConnectionStatus&) const = default;
};

// What the rest of the state does as the connection changes. AppState sets them
// once; each may be left empty.
struct ConnectionHooks {
    // Awaited after every successful status check.
    std::function<QCoro::Task<>()> loadConfig;
    // Connected to a known Core (at start-up, after pairing, in Local Mode) with a
    // station chosen.
    std::function<void()> startPolling;
    // The Core wants the device paired again: nothing more is asked of it.
    std::function<void()> stopPolling;
};

// Finds, connects to, pairs with, watches and re-reaches the Core, and holds the
// backend in use: the Core client, or in Local Mode the on-device backend over the
// local store it owns. Polls report what they met through noteAnswered and
// noteLost, so that the connection's health is kept here alone.
class Connection : public QObject {
    Q_OBJECT
public:
    Connection(PlatformServices platform, const Timings& timings, DeviceSettings& settings,
               QObject* parent = nullptr);
    ~Connection() override;

    void setHooks(ConnectionHooks hooks) { hooks_ = std::move(hooks); }

    const ConnectionStatus& status() const { return status_; }
    // Shows a status known from elsewhere, whole (a test, the gallery).
    void setStatus(ConnectionStatus status);

    // The backend in use. Callers that await an operation keep their copy (through a
    // BackendGuard), so a backend replaced meanwhile stays alive until they are done.
    const std::shared_ptr<Backend>& backend() const { return backend_; }
    // Makes `backend` the one in use without a status check (a test double).
    void useBackend(std::shared_ptr<Backend> backend);
    // The Core's session as the device knows it: the stored address with the token
    // of the Core client in use (none in Local Mode); none without an address.
    std::optional<CoreSession> coreSession() const;

    DiscoveryService& discovery() { return discovery_; }
    bool autoConnecting() const { return autoConnecting_; }
    bool watchdogProbeBusy() const { return watchdogProbeBusy_; }
    bool cloudCheckBusy() const { return cloudCheckBusy_; }
    const std::optional<QDateTime>& cloudCheckedAt() const { return cloudCheckedAt_; }

    // --- Connecting ------------------------------------------------------------------
    // Lets discovery choose the Core by itself (never in Local Mode), and browses.
    void startAutoConnect();
    // Stops browsing and choosing (standalone mode, Local Mode).
    void stopAutoConnect();
    // Connects to a Core chosen by discovery, by the user or by typed address.
    QCoro::Task<> setServerUrl(QString url);
    // The stored address with its stored token, then polling when a station is set.
    QCoro::Task<> connectToKnownUrl();
    // Forgets the Core and lists the ones on the network for the user to choose.
    void clearServer();
    // Drops the backend: nothing is connected until a Core or Local Mode is.
    void disconnectBackend();
    QCoro::Task<> checkConnection();
    // The on-device backend over the local store, once it is read.
    QCoro::Task<> activateLocalMode();

    // --- Pairing and relaunching -------------------------------------------------------
    QCoro::Task<bool> pair(QString code, QString name);
    QCoro::Task<> requestNewPairing();
    // `from` is the backend whose request was refused; a refusal from another changes
    // nothing.
    QCoro::Task<> markNeedsPairing(std::shared_ptr<Backend> from);
    QCoro::Task<> relaunchCore();

    // --- The cloud status --------------------------------------------------------------
    QCoro::Task<> refreshCloudStatus(bool force);
    void applyCloud(const CloudStatus& status);

    // --- What the polls met ---------------------------------------------------------------
    // Each status check and poll takes an attempt number when it starts. A failure
    // that started before the latest success arrives too late to say anything about
    // the connection now, so it changes nothing.
    quint64 startAttempt() { return ++lastAttempt_; }
    // The current backend answered. True when the connection came back with it.
    bool noteAnswered(quint64 attempt);
    // A poll of the current backend failed: "Connection lost", the cause diagnosed
    // and the watchdog asked. `dropCloud`: the cloud status goes with it.
    void noteLost(quint64 attempt, bool dropCloud);
    // A poll met a pairing demand: the Core answers, but wants the device paired.
    QCoro::Task<> notePairingDemand(std::shared_ptr<Backend> from);

    // Stops the relaunch timer and discovery for good.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void notify() { Q_EMIT changed(); }
    void replaceBackend(std::shared_ptr<Backend> backend, std::shared_ptr<ApiService> core);
    QString tokenKey(const QString& url) const;
    void onDiscoveryResults(const QList<DiscoveredServer>& servers);
    QCoro::Task<> autoConnectTo(QList<DiscoveredServer> servers);
    QCoro::Task<CoreFailureCause> diagnoseFailure();
    // Diagnoses a poll's failure unless a diagnosis is under way.
    QCoro::Task<> diagnoseLostConnection();
    QCoro::Task<> probeWatchdog();
    void clearRelaunchState();
    void relaunchWaitEnded();

    PlatformServices platform_;
    const Timings& timings_;
    DeviceSettings& settings_;
    ConnectionHooks hooks_;
    // The registrations of Local Mode: one store for the whole run, handed to each
    // on-device backend.
    LocalStore localStore_;
    DiscoveryService discovery_;
    QMetaObject::Connection discoverySubscription_;

    ConnectionStatus status_;
    std::shared_ptr<Backend> backend_;
    // The same object as backend_ while that is the Core client.
    std::shared_ptr<ApiService> coreClient_;

    bool autoConnecting_ = false;
    bool cloudCheckBusy_ = false;
    std::optional<QDateTime> cloudCheckedAt_;
    bool watchdogProbeBusy_ = false;
    bool diagnosing_ = false;
    quint64 lastAttempt_ = 0;
    quint64 lastAnsweredAttempt_ = 0;
    QTimer* relaunchTimer_;
};

}  // namespace vorn
