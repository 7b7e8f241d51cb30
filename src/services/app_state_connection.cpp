// The connection half of AppState: finding, connecting to, pairing with and
// re-reaching the Core, and switching between the Core and the device's own data.

#include "services/api_service.h"
#include "services/app_state.h"
#include "services/deadline.h"
#include "services/local_api_service.h"
#include "services/preference_keys.h"

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/preferences.h"
#include "platform/system_info.h"
#include "platform/tcp_prober.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace vorn {

namespace {

// Host core with port 8080 gives "device_token::core:8080" whatever the scheme or path. No default
// port is added, so an address with port 80 written out has a different key from one without it.
QString tokenKey(const QString& url)
{
    QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        // Text that is no usable address still gets a steady key, so reading, writing and removing
        // agree on the entry.
        return QStringLiteral("device_token::") + url;
    }
    // Host and port name the Core; a user name typed into the address does not.
    parsed.setUserInfo(QString());
    return QStringLiteral("device_token::") + parsed.authority(QUrl::FullyEncoded);
}

// A name the Core sent with the wrong type is left out rather than failing the check.
std::optional<QString> lenientText(const Json& answer, std::string_view key)
{
    try {
        return json::optText(answer, key);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

// A refusal shows that the host answered while nothing listened on the port. diagnoseFailure
// therefore reports coreDown for it and hostDown for other socket errors.
bool isRefused(int osError)
{
    // Connection refused on macOS, Linux and Windows.
    return osError == 61 || osError == 111 || osError == 10061;
}

// The trimmed typed name wins, so "  Desk 2 " becomes "Desk 2". A blank one falls back to the host
// name, and a host name that is blank or "localhost" to a fixed text, so the Core never gets an
// empty name.
QString deviceName(const QString& typed, const SystemInfo* system)
{
    const QString name = typed.trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    const QString host = system ? system->hostName().trimmed() : QString();
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("VORN Registration (Mac)");
    }
    return host;
}

}  // namespace

// --- Backends and tokens --------------------------------------------------------

void AppState::replaceApi(std::shared_ptr<ApiService> api)
{
    // Gives up only this object's share: a coroutine holding a copy keeps the old backend alive,
    // and sees the replacement by comparing its copy with api_. Null means no backend.
    api_ = std::move(api);
}

// A credential store that fails reads as having no token, so connecting goes on and the Core can
// ask for pairing.
QCoro::Task<std::optional<QString>> AppState::readToken(QString url)
{
    try {
        co_return co_await platform_.credentials->read(tokenKey(url));
    } catch (...) {
        co_return std::nullopt;
    }
}

QCoro::Task<> AppState::connectFromPreferences()
{
    // LAN sync is tested first, so a stored address is left unused while it is off.
    if (!lanSyncEnabled_) {
        co_await activateLocalMode();
    } else if (!serverUrl_) {
        startAutoConnect();
    } else {
        co_await connectToKnownUrl();
    }
}

// Needs serverUrl_ to be set, as it is dereferenced unchecked; callers test it first.
QCoro::Task<> AppState::connectToKnownUrl()
{
    QPointer alive(this);
    const QString url = *serverUrl_;
    const auto token = co_await readToken(url);
    // The address may have changed while the token was read. Going on would put a backend for the
    // old address in place of the newer one.
    if (!alive || serverUrl_ != url) {
        co_return;
    }
    replaceApi(std::make_shared<ApiService>(url, token, clock()));
    co_await checkConnection();
    // Tested again because the server may have been cleared during the check. A failed check does
    // not prevent polling.
    if (alive && serverUrl_ && stationType_) {
        startPolling();
    }
}

// --- Discovery --------------------------------------------------------------------

void AppState::startAutoConnect()
{
    // Set before discovery starts, because onDiscoveryResults ignores results while it is false.
    autoConnect_ = true;
    // Subscribed once only; a second connection would run the handler twice for each result.
    if (!discoverySubscription_) {
        discoverySubscription_ =
            connect(&discovery_, &DiscoveryService::results, this, &AppState::onDiscoveryResults);
    }
    discovery_.startDiscovery();
}

void AppState::onDiscoveryResults(const QList<DiscoveredServer>& servers)
{
    // autoConnecting_ stops a new result from starting a second attempt while one is under way.
    if (!autoConnect_ || autoConnecting_ || servers.isEmpty()) {
        return;
    }
    if (serverUrl_ && connected_) {
        return;
    }
    // Not awaited: the task runs on by itself, and sets autoConnecting_ before it first suspends,
    // so the next result already sees it.
    autoConnectTo(servers);
}

QCoro::Task<> AppState::autoConnectTo(QList<DiscoveredServer> servers)
{
    autoConnecting_ = true;
    QPointer alive(this);
    // A station that lost its Core moves to one that appears under a new address.
    DiscoveredServer chosen = servers.first();
    // With the current address A, the list A, B selects B, while A alone is simply tried again.
    // Without an address the first server wins. The list must not be empty, which the caller has
    // checked.
    for (const DiscoveredServer& server : servers) {
        if (!serverUrl_ || server.baseUrl() != *serverUrl_) {
            chosen = server;
            break;
        }
    }
    try {
        co_await setServerUrl(chosen.baseUrl());
    } catch (...) {
        // The connection check absorbs failures; nothing else may stop the guard clearing.
    }
    if (alive) {
        autoConnecting_ = false;
    }
}

// --- Connecting -------------------------------------------------------------------

QCoro::Task<> AppState::setServerUrl(QString url)
{
    QPointer alive(this);
    // Set before the await so that the latest call wins: an earlier one still reading its token
    // finds another address and leaves.
    serverUrl_ = url;
    const auto token = co_await readToken(url);
    if (!alive || serverUrl_ != url) {
        co_return;
    }
    replaceApi(std::make_shared<ApiService>(url, token, clock()));
    // The error and pairing state belonged to the previous backend and would mislead beside the
    // new address.
    errorText_.reset();
    needsPairing_ = false;
    pairingError_.reset();
    notify();
    // Stored only after the test above, so an abandoned address is not written, but before the
    // check, so an unreachable Core is still remembered.
    platform_.preferences->setText(prefkeys::serverUrl, url);
    co_await checkConnection();
    if (alive) {
        notify();
    }
}

QCoro::Task<> AppState::retryConnection()
{
    co_await checkConnection();
}

QCoro::Task<> AppState::checkConnection()
{
    // The copy keeps the backend alive across the awaits and identifies it for the comparisons
    // below.
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return;
    }
    QPointer alive(this);
    const quint64 ticket = takeConnectionTicket();
    std::optional<Json> status;
    try {
        // ApiService sets no time limit itself, so without this one the check could wait on a
        // silent Core indefinitely.
        TimedRequests requests(timings_.requestLimit);
        status = co_await requests.start([&] { return api->getStatus(); });
    } catch (...) {
        // Any failure, a pairing demand included, counts as unreachable here.
    }
    // A check of a backend that has been replaced meanwhile says nothing now.
    if (!alive || api != api_ || (!status && isStaleFailure(ticket))) {
        // A success is discarded only when the backend was replaced; a failure also when its
        // ticket is stale.
        co_return;
    }
    if (status) {
        noteSuccess(ticket);
        connected_ = true;
        eventName_ = lenientText(*status, "event_name");
        locationName_ = lenientText(*status, "location_name");
        // A name of blanks becomes empty here, and displayEventName then falls back to the event
        // name.
        if (locationName_) {
            locationName_ = locationName_->trimmed();
        }
        errorText_.reset();
        failureCause_ = CoreFailureCause::unknown;
        cloudStatus_ = CloudStatus::fromStatus(*status);
        cloudCheckedAt_ = clock().now();
        clearRelaunchState();
        // Shows the connection before the configuration arrives; the notify at the end covers what
        // loadConfig brings.
        notify();
        co_await loadConfig();
    } else {
        connected_ = false;
        eventName_.reset();
        locationName_.reset();
        errorText_ = tr("Cannot reach server");
        cloudStatus_.reset();
        // The probe can take a while, so the backend is compared once more before its finding is
        // stored.
        const CoreFailureCause cause = co_await diagnoseFailure();
        if (!alive || api != api_) {
            co_return;
        }
        failureCause_ = cause;
        // Not awaited, so the failure is shown without delay; the probe notifies by itself if its
        // answer changes anything.
        probeWatchdog();
    }
    if (alive) {
        notify();
    }
}

// Tells a stopped Core from an unreachable host by opening a TCP connection. A port that opens
// gives unknown, because the fault then lies above TCP.
QCoro::Task<CoreFailureCause> AppState::diagnoseFailure()
{
    if (!serverUrl_ || !platform_.tcpProber) {
        co_return CoreFailureCause::unknown;
    }
    const QUrl url(*serverUrl_, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        co_return CoreFailureCause::unknown;
    }
    // A port written in the address wins. Otherwise https gives 443 and other schemes 80.
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    const auto port = static_cast<quint16>(url.port(defaultPort));
    const TcpProbeResult result = co_await platform_.tcpProber->probe(url.host(), port);
    switch (result.kind) {
        case TcpProbeResult::Kind::opened:
            co_return CoreFailureCause::unknown;
        case TcpProbeResult::Kind::socketError:
            co_return isRefused(result.osError) ? CoreFailureCause::coreDown
                                                : CoreFailureCause::hostDown;
        case TcpProbeResult::Kind::timedOut:
            co_return CoreFailureCause::hostDown;
        case TcpProbeResult::Kind::otherFailure:
            break;
    }
    co_return CoreFailureCause::unknown;
}

// --- The watchdog -------------------------------------------------------------------

QCoro::Task<> AppState::probeWatchdog()
{
    if (watchdogProbeBusy_ || !serverUrl_) {
        co_return;
    }
    // Set before the await so that repeated failed checks do not start overlapping probes.
    watchdogProbeBusy_ = true;
    QPointer alive(this);
    bool reachable = false;
    const auto client = WatchdogClient::forServer(*serverUrl_, api_ ? api_->token() : std::nullopt,
                                                  Http::manager(), timings_);
    // Without a client for this address the watchdog counts as unreachable.
    if (client) {
        reachable = co_await client->isReachable();
    }
    if (!alive) {
        co_return;
    }
    watchdogProbeBusy_ = false;
    // A probe that outlived the outage tells nothing once the Core is back.
    if (connected_) {
        reachable = false;
    }
    // Notifies only on a difference, so repeated probes with the same answer cause no redraw.
    if (reachable != watchdogReachable_) {
        watchdogReachable_ = reachable;
        notify();
    }
}

QCoro::Task<> AppState::relaunchCore()
{
    if (relaunching_ || !serverUrl_) {
        co_return;
    }
    const auto client = WatchdogClient::forServer(*serverUrl_, api_ ? api_->token() : std::nullopt,
                                                  Http::manager(), timings_);
    if (!client) {
        co_return;
    }
    relaunching_ = true;
    relaunchError_.reset();
    notify();
    QPointer alive(this);
    const std::optional<QString> refusal = co_await client->relaunchCore();
    // The Core may have come back while the watchdog answered; nothing is awaited then.
    if (!alive || !relaunching_) {
        co_return;
    }
    // No refusal text means the watchdog accepted, not that the Core is back. relaunching_ stays
    // true until a successful check clears it or the timer runs out.
    if (!refusal) {
        // One timer is created and reused, so its handler is connected once; starting it again
        // restarts the wait.
        if (!relaunchTimer_) {
            relaunchTimer_ = new QTimer(this);
            relaunchTimer_->setSingleShot(true);
            connect(relaunchTimer_, &QTimer::timeout, this, [this] {
                if (relaunching_ && !connected_) {
                    relaunching_ = false;
                    relaunchError_ =
                        tr("The Core has not come back yet \u2014 check its computer.");
                    notify();
                }
            });
        }
        relaunchTimer_->start(timings_.relaunchWait);
    } else {
        relaunching_ = false;
        relaunchError_ = refusal;
        notify();
    }
}

// Called by a successful check. Clearing relaunching_ also makes a relaunchCore still waiting for
// its answer leave without starting the timer. The caller notifies.
void AppState::clearRelaunchState()
{
    if (relaunchTimer_) {
        relaunchTimer_->stop();
    }
    relaunching_ = false;
    relaunchError_.reset();
    watchdogReachable_ = false;
}

// --- Pairing ------------------------------------------------------------------------

QCoro::Task<> AppState::markNeedsPairing(std::shared_ptr<ApiService> from)
{
    // A refusal from a backend no longer in use says nothing about the current
    // Core, whose token must not be lost for it.
    if (needsPairing_ || from != api_) {
        co_return;
    }
    // Set before the await, so further refusals arriving during the removal return at the test
    // above.
    needsPairing_ = true;
    stopPolling();
    if (api_) {
        // The token goes from the running backend first, so no later request carries it even if
        // the removal from the store fails.
        api_->setToken(std::nullopt);
    }
    QPointer alive(this);
    if (serverUrl_) {
        try {
            co_await platform_.credentials->remove(tokenKey(*serverUrl_));
        } catch (...) {
        }
    }
    if (alive) {
        notify();
    }
}

// True means the Core issued a token and the backend carries it, not that the check afterwards
// succeeded. A refusal or failure leaves its text in pairingError_; a missing backend just gives
// false.
QCoro::Task<bool> AppState::pair(QString code, QString name)
{
    const std::shared_ptr<ApiService> api = api_;
    if (!api) {
        co_return false;
    }
    QPointer alive(this);
    const QString device = deviceName(name, platform_.system);
    try {
        const QString token = co_await api->pair(code, device);
        // Every later request of this backend must carry exactly the token stored below.
        api->setToken(token);
        if (!alive) {
            co_return false;
        }
        // Stored for the Core that issued it, even if the user moved on meanwhile: a
        // token must never be sent to another Core.
        try {
            // If storing fails, the pairing still holds for this backend, but a later start finds
            // no token.
            co_await platform_.credentials->write(tokenKey(api->baseUrl()), token);
        } catch (...) {
        }
        if (!alive) {
            co_return false;
        }
    } catch (const PairingCodeException& refused) {
        if (alive) {
            pairingError_ = refused.message();
            notify();
        }
        co_return false;
    } catch (...) {
        if (alive) {
            pairingError_ = tr("Could not reach the Core. Try again.");
            notify();
        }
        co_return false;
    }
    // Cleared before the check, because markNeedsPairing ignores refusals while the flag is set
    // and would miss a new one.
    needsPairing_ = false;
    pairingError_.reset();
    notify();
    co_await checkConnection();
    if (alive && serverUrl_ && stationType_) {
        startPolling();
    }
    co_return true;
}

QCoro::Task<> AppState::requestNewPairing()
{
    if (!api_ || !serverUrl_) {
        co_return;
    }
    QPointer alive(this);
    try {
        co_await platform_.credentials->remove(tokenKey(*serverUrl_));
    } catch (...) {
    }
    if (!alive) {
        co_return;
    }
    // Tested again because the backend may have been dropped while the stored token was being
    // removed. The check below then goes out without a token.
    if (api_) {
        api_->setToken(std::nullopt);
    }
    pairingError_.reset();
    notify();
    co_await checkConnection();
}

void AppState::clearServer()
{
    stopPolling();
    // Must be off before discovery restarts below, or the first result would connect the station
    // again.
    autoConnect_ = false;
    // A connection attempt still reading its token sees the address gone and stops; a running
    // check likewise finds its backend replaced.
    serverUrl_.reset();
    replaceApi(nullptr);
    eventName_.reset();
    locationName_.reset();
    errorText_.reset();
    pairingError_.reset();
    connected_ = false;
    needsPairing_ = false;
    platform_.preferences->remove(prefkeys::serverUrl);
    notify();
    // Servers are still looked for, but with autoConnect_ off the results do not connect by
    // themselves.
    discovery_.startDiscovery();
}

// --- Local Mode and the app's modes -------------------------------------------------

QCoro::Task<> AppState::activateLocalMode()
{
    QPointer alive(this);
    // The store is read before the backend that serves it is put in place, so the first poll finds
    // the data loaded.
    co_await localStore_.load();
    // Local Mode may have been left while the store was read.
    if (!alive || lanSyncEnabled_ || appMode_ == AppMode::standalone) {
        co_return;
    }
    replaceApi(std::make_shared<LocalApiService>(localStore_, clock()));
    // No check is made, as the data is on the device. Nothing is notified here; setAppMode and
    // setLanSyncEnabled do that afterwards.
    connected_ = true;
    eventName_ = tr("Local Mode");
    locationName_.reset();
    errorText_.reset();
    cloudStatus_.reset();
    if (stationType_) {
        startPolling();
    }
}

QCoro::Task<> AppState::setAppMode(AppMode mode)
{
    appMode_ = mode;
    platform_.preferences->setText(prefkeys::appMode, appModeName(mode));
    if (mode == AppMode::standalone) {
        // api_ is kept, so a later return to coordinated mode with LAN sync and an address only
        // resumes polling.
        stopPolling();
        autoConnect_ = false;
        discovery_.stopDiscovery();
    } else if (!lanSyncEnabled_) {
        QPointer alive(this);
        co_await activateLocalMode();
        if (!alive) {
            co_return;
        }
    } else if (!serverUrl_) {
        startAutoConnect();
    } else if (!api_) {
        // A device that started in standalone mode has not connected yet.
        QPointer alive(this);
        co_await connectToKnownUrl();
        if (!alive) {
            co_return;
        }
    } else if (stationType_) {
        startPolling();
    }
    notify();
}

QCoro::Task<> AppState::setLanSyncEnabled(bool on)
{
    // Must be set before activateLocalMode runs, which gives up when it finds LAN sync on. For the
    // same reason, switching it on while the store is being read cancels the move to local data.
    lanSyncEnabled_ = on;
    platform_.preferences->setBoolean(prefkeys::lanSyncEnabled, on);
    stopPolling();
    QPointer alive(this);
    if (on) {
        // Results still on their way from the local backend are then discarded, since it no longer
        // equals api_.
        replaceApi(nullptr);
        connected_ = false;
        eventName_.reset();
        errorText_.reset();
        notify();
        if (!serverUrl_) {
            startAutoConnect();
        } else {
            co_await connectToKnownUrl();
        }
    } else {
        // Late discovery results are ignored once this is off, so they cannot replace the local
        // backend.
        autoConnect_ = false;
        discovery_.stopDiscovery();
        co_await activateLocalMode();
    }
    if (alive) {
        notify();
    }
}

void AppState::dispose()
{
    stopPolling();
    if (relaunchTimer_) {
        relaunchTimer_->stop();
    }
    // Disconnecting an empty handle does nothing, so this also holds when discovery was never
    // started.
    disconnect(discoverySubscription_);
    // Emptied so that a later startAutoConnect would subscribe again.
    discoverySubscription_ = {};
    discovery_.dispose();
}

}  // namespace vorn
