/*
 * Keeps one backend in use and the status that describes it. An address from discovery, the user
 * or the settings becomes a Core client with the token stored for that address, and
 * checkConnection then asks it for its status; Local Mode installs an on-device backend instead.
 * Polls feed the same status through noteAnswered and noteLost, with attempt numbers putting late
 * results in order. The object or the backend can change during an await, so the coroutines test
 * for that before they write what they learned.
 */
#include "services/connection.h"

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/system_info.h"
#include "services/api_service.h"
#include "services/backend_guard.h"
#include "services/detached.h"
#include "services/device_settings.h"
#include "services/local_api_service.h"
#include "services/timed_requests.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace vorn {

Connection::Connection(PlatformServices platform, const Timings& timings, DeviceSettings& settings,
                       QObject* parent)
    : QObject(parent),
      platform_(std::move(platform)),
      timings_(timings),
      settings_(settings),
      localStore_(*platform_.preferences, *platform_.clock,
                  platform_.system->applicationSupportDir() + QStringLiteral("/local_store.json")),
      discovery_(platform_.makeServiceBrowser),
      relaunchTimer_(new QTimer(this))
{
    // One timeout per accepted relaunch; relaunchWaitEnded then reports an error if the Core is
    // still away.
    relaunchTimer_->setSingleShot(true);
    connect(relaunchTimer_, &QTimer::timeout, this, &Connection::relaunchWaitEnded);
}

Connection::~Connection()
{
    dispose();
}

void Connection::setStatus(ConnectionStatus status)
{
    status_ = std::move(status);
    notify();
}

void Connection::useBackend(std::shared_ptr<Backend> backend)
{
    // With no Core client beside the backend, coreSession gives out the stored address without a
    // token.
    replaceBackend(std::move(backend), nullptr);
    notify();
}

// Changes both pointers in one step, so a Core client left behind cannot lend its token to the
// next session. Guards that hold a different backend report false from here on.
void Connection::replaceBackend(std::shared_ptr<Backend> backend, std::shared_ptr<ApiService> core)
{
    backend_ = std::move(backend);
    coreClient_ = std::move(core);
}

std::optional<CoreSession> Connection::coreSession() const
{
    if (!settings_.serverUrl()) {
        return std::nullopt;
    }
    return CoreSession(*settings_.serverUrl(),
                       coreClient_ ? coreClient_->token() : std::optional<QString>());
}

// One token per Core address: "device_token::" and the host and port, or the whole
// text of an address that does not parse.
QString Connection::tokenKey(const QString& url) const
{
    QUrl parsed(url, QUrl::StrictMode);
    // A typed `core:8080` parses with `core` as its scheme and no host, so the whole text becomes
    // the key.
    if (!parsed.isValid() || parsed.host().isEmpty()) {
        return QStringLiteral("device_token::") + url;
    }
    // Host and port name the Core; a user name typed into the address does not.
    parsed.setUserInfo(QString());
    return QStringLiteral("device_token::") + parsed.authority(QUrl::FullyEncoded);
}

// --- Discovery --------------------------------------------------------------------

void Connection::startAutoConnect()
{
    status_.autoConnect = true;
    // The subscription outlasts stopAutoConnect, so it is made once; a second one would handle
    // each result twice.
    if (!discoverySubscription_) {
        discoverySubscription_ =
            connect(&discovery_, &DiscoveryService::results, this, &Connection::onDiscoveryResults);
    }
    discovery_.startDiscovery();
}

void Connection::stopAutoConnect()
{
    // The subscription stays, and this flag makes onDiscoveryResults ignore a list that still
    // arrives.
    status_.autoConnect = false;
    discovery_.stopDiscovery();
}

void Connection::onDiscoveryResults(const QList<DiscoveredServer>& servers)
{
    // Local Mode works on the device's own data: a Core that shows up on the network
    // must not take its place unasked.
    if (!status_.autoConnect || autoConnecting_ || servers.isEmpty() ||
        !settings_.lanSyncEnabled()) {
        return;
    }
    // Both are needed: a stored address that is not connected still lets the device move to
    // another Core.
    if (settings_.serverUrl() && status_.connected) {
        return;
    }
    detach(autoConnectTo(servers), "connecting to a discovered Core");
}

QCoro::Task<> Connection::autoConnectTo(QList<DiscoveredServer> servers)
{
    // Set before the first await and held through the status check, so lists arriving meanwhile
    // start no second attempt.
    autoConnecting_ = true;
    QPointer alive(this);
    // A station that lost its Core moves to one that appears under a new address.
    DiscoveredServer chosen = servers.first();
    // With A stored and A, B found, B is chosen; with A alone, the first entry stands and A is
    // tried again.
    for (const DiscoveredServer& server : servers) {
        if (!settings_.serverUrl() || server.baseUrl() != *settings_.serverUrl()) {
            chosen = server;
            break;
        }
    }
    co_await setServerUrl(chosen.baseUrl());
    if (alive) {
        autoConnecting_ = false;
    }
}

// --- Connecting -------------------------------------------------------------------

QCoro::Task<> Connection::setServerUrl(QString url)
{
    QPointer alive(this);
    // Stored before the token is read, so a call for another address during that await is noticed
    // below and this one gives up.
    settings_.setServerUrl(url);
    const auto token = co_await platform_.credentials->read(tokenKey(url));
    if (!alive || settings_.serverUrl() != url) {
        co_return;
    }
    // A new client even for an unchanged address, so answers still due from the former one fail
    // their guard.
    auto client = std::make_shared<ApiService>(url, token, *platform_.clock);
    replaceBackend(client, client);
    status_.errorText.reset();
    status_.needsPairing = false;
    status_.pairingError.reset();
    notify();
    co_await checkConnection();
    if (alive) {
        notify();
    }
}

QCoro::Task<> Connection::connectToKnownUrl()
{
    if (!settings_.serverUrl()) {
        co_return;
    }
    QPointer alive(this);
    const QString url = *settings_.serverUrl();
    const auto token = co_await platform_.credentials->read(tokenKey(url));
    if (!alive || settings_.serverUrl() != url) {
        co_return;
    }
    auto client = std::make_shared<ApiService>(url, token, *platform_.clock);
    replaceBackend(client, client);
    co_await checkConnection();
    // Polling starts whatever the check found, since a later poll can report the Core's return
    // through noteAnswered. The settings are read again because they may have changed during the
    // check.
    if (alive && settings_.serverUrl() && settings_.stationType() && hooks_.startPolling) {
        hooks_.startPolling();
    }
}

void Connection::clearServer()
{
    // Must be off before browsing starts, or onDiscoveryResults would pick a Core itself, perhaps
    // the one just left.
    status_.autoConnect = false;
    settings_.forgetServerUrl();
    replaceBackend(nullptr, nullptr);
    status_.eventName.reset();
    status_.locationName.reset();
    status_.errorText.reset();
    status_.pairingError.reset();
    status_.connected = false;
    status_.needsPairing = false;
    notify();
    discovery_.startDiscovery();
}

// The stored address stays, so connectToKnownUrl can bring the Core back later.
void Connection::disconnectBackend()
{
    replaceBackend(nullptr, nullptr);
    status_.connected = false;
    status_.eventName.reset();
    status_.errorText.reset();
    notify();
}

QCoro::Task<> Connection::checkConnection()
{
    const BackendGuard guard(this, *this);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    // Numbered when the request starts, not when it ends. If poll 8 succeeds while check 7 waits,
    // a failure of 7 is dropped, but a late success of 7 still counts and the maximum keeps 8.
    const quint64 attempt = startAttempt();
    std::optional<CoreStatus> answer;
    try {
        TimedRequests requests(timings_.requestLimit);
        auto asked = requests.start([&] { return backend->getStatus(); });
        answer = co_await std::move(asked);
    } catch (const BackendError&) {
        // Any failure, a pairing demand included, counts as unreachable here.
    } catch (const JsonError&) {
    }
    // A check of a backend replaced meanwhile, or a failure older than the latest
    // answer, says nothing now.
    if (!guard || (!answer && attempt < lastAnsweredAttempt_)) {
        co_return;
    }
    if (answer) {
        lastAnsweredAttempt_ = std::max(lastAnsweredAttempt_, attempt);
        status_.connected = true;
        status_.eventName = answer->eventName;
        status_.locationName = answer->locationName;
        status_.errorText.reset();
        status_.failureCause = CoreFailureCause::unknown;
        status_.cloudStatus = answer->cloud;
        // An unforced refreshCloudStatus soon after this skips its own request.
        cloudCheckedAt_ = platform_.clock->now();
        clearRelaunchState();
        // Signalled before the configuration loads, so the screens need not wait for it; the
        // signal at the end covers what loading changed.
        notify();
        if (hooks_.loadConfig) {
            co_await hooks_.loadConfig();
        }
    } else {
        status_.connected = false;
        status_.eventName.reset();
        status_.locationName.reset();
        status_.errorText = tr("Cannot reach server");
        status_.cloudStatus.reset();
        // The signal for this failure waits for the diagnosis, so that the error text comes with
        // its cause.
        const CoreFailureCause cause = co_await diagnoseFailure();
        if (!guard) {
            co_return;
        }
        status_.failureCause = cause;
        // Not awaited: the probe signals by itself if the watchdog's state changes.
        detach(probeWatchdog(), "the watchdog probe");
    }
    if (guard.alive()) {
        notify();
    }
}

QCoro::Task<> Connection::activateLocalMode()
{
    QPointer alive(this);
    co_await localStore_.load();
    // Local Mode may have been left while the store was read.
    if (!alive || settings_.lanSyncEnabled() || settings_.appMode() == AppMode::standalone) {
        co_return;
    }
    replaceBackend(std::make_shared<LocalApiService>(localStore_, *platform_.clock), nullptr);
    // No status check is made for the on-device backend, so loadConfig is not run from here.
    status_.connected = true;
    status_.eventName = tr("Local Mode");
    status_.locationName.reset();
    status_.errorText.reset();
    status_.cloudStatus.reset();
    if (settings_.stationType() && hooks_.startPolling) {
        hooks_.startPolling();
    }
}

// --- What the polls met -------------------------------------------------------------

bool Connection::noteAnswered(quint64 attempt)
{
    lastAnsweredAttempt_ = std::max(lastAnsweredAttempt_, attempt);
    // Compared at the end, so a steady run of polls with nothing new sends no signal.
    const ConnectionStatus before = status_;
    const bool cameBack = !status_.connected;
    status_.connected = true;
    status_.errorText.reset();
    if (cameBack) {
        clearRelaunchState();
        status_.failureCause = CoreFailureCause::unknown;
    }
    if (status_ != before) {
        notify();
    }
    return cameBack;
}

void Connection::noteLost(quint64 attempt, bool dropCloud)
{
    // If attempt 7 has answered, a failure of 5 is ignored while one of 8 is reported.
    if (attempt < lastAnsweredAttempt_) {
        return;
    }
    // Whether the Core is down or only answers badly decides what the banner says.
    // A cause already known stays, unless it is a Core that answered badly, which
    // may be down by now.
    const bool diagnose = status_.connected || status_.failureCause == CoreFailureCause::unknown ||
                          status_.failureCause == CoreFailureCause::notAnswering;
    status_.errorText = tr("Connection lost");
    // Cleared only after `diagnose` has read the old value, and before the probe starts: a probe
    // that ends while this is true reports the watchdog as unreachable.
    status_.connected = false;
    if (dropCloud) {
        status_.cloudStatus.reset();
    }
    notify();
    detach(probeWatchdog(), "the watchdog probe");
    if (diagnose) {
        detach(diagnoseLostConnection(), "diagnosing a lost connection");
    }
}

QCoro::Task<> Connection::notePairingDemand(std::shared_ptr<Backend> from)
{
    if (from != backend_) {
        co_return;
    }
    // No signal is sent here, because markNeedsPairing sends one for these fields too when the
    // demand is new.
    status_.connected = true;
    status_.errorText.reset();
    co_await markNeedsPairing(std::move(from));
}

void Connection::dispose()
{
    // The destructor calls this as well, so it may run twice; with the handle emptied, the second
    // disconnect has nothing to undo.
    relaunchTimer_->stop();
    disconnect(discoverySubscription_);
    discoverySubscription_ = {};
    discovery_.dispose();
}

}  // namespace vorn
