#include "services/connection.h"

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/system_info.h"
#include "platform/tcp_prober.h"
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

namespace {

bool isRefused(int osError)
{
    // Connection refused on macOS, Linux and Windows.
    return osError == 61 || osError == 111 || osError == 10061;
}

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

Connection::Connection(PlatformServices platform, const Timings& timings,
                       DeviceSettings& settings, QObject* parent)
    : QObject(parent),
      platform_(std::move(platform)),
      timings_(timings),
      settings_(settings),
      localStore_(*platform_.preferences, *platform_.clock,
                  platform_.system->applicationSupportDir() + QStringLiteral("/local_store.json")),
      discovery_(platform_.makeServiceBrowser),
      relaunchTimer_(new QTimer(this))
{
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
    replaceBackend(std::move(backend), nullptr);
    notify();
}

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
    if (!discoverySubscription_) {
        discoverySubscription_ =
            connect(&discovery_, &DiscoveryService::results, this, &Connection::onDiscoveryResults);
    }
    discovery_.startDiscovery();
}

void Connection::stopAutoConnect()
{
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
    if (settings_.serverUrl() && status_.connected) {
        return;
    }
    detach(autoConnectTo(servers), "connecting to a discovered Core");
}

QCoro::Task<> Connection::autoConnectTo(QList<DiscoveredServer> servers)
{
    autoConnecting_ = true;
    QPointer alive(this);
    // A station that lost its Core moves to one that appears under a new address.
    DiscoveredServer chosen = servers.first();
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
    settings_.setServerUrl(url);
    const auto token = co_await platform_.credentials->read(tokenKey(url));
    if (!alive || settings_.serverUrl() != url) {
        co_return;
    }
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
    if (alive && settings_.serverUrl() && settings_.stationType() && hooks_.startPolling) {
        hooks_.startPolling();
    }
}

void Connection::clearServer()
{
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
        cloudCheckedAt_ = platform_.clock->now();
        clearRelaunchState();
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
        const CoreFailureCause cause = co_await diagnoseFailure();
        if (!guard) {
            co_return;
        }
        status_.failureCause = cause;
        detach(probeWatchdog(), "the watchdog probe");
    }
    if (guard.alive()) {
        notify();
    }
}

QCoro::Task<CoreFailureCause> Connection::diagnoseFailure()
{
    const std::optional<QString> serverUrl = settings_.serverUrl();
    if (!serverUrl || !platform_.tcpProber) {
        co_return CoreFailureCause::unknown;
    }
    const QUrl url(*serverUrl, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        co_return CoreFailureCause::unknown;
    }
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    const auto port = static_cast<quint16>(url.port(defaultPort));
    const TcpProbeResult result = co_await platform_.tcpProber->probe(url.host(), port);
    switch (result.kind) {
        case TcpProbeResult::Kind::opened:
            co_return CoreFailureCause::notAnswering;
        case TcpProbeResult::Kind::socketError:
            if (isRefused(result.osError)) {
                co_return CoreFailureCause::coreDown;
            }
            co_return CoreFailureCause::hostDown;
        case TcpProbeResult::Kind::timedOut:
        case TcpProbeResult::Kind::unresolved:
            co_return CoreFailureCause::hostDown;
        case TcpProbeResult::Kind::otherFailure:
            break;
    }
    co_return CoreFailureCause::unknown;
}

QCoro::Task<> Connection::diagnoseLostConnection()
{
    if (diagnosing_) {
        co_return;
    }
    diagnosing_ = true;
    const BackendGuard guard(this, *this);
    const CoreFailureCause cause = co_await diagnoseFailure();
    if (!guard.alive()) {
        co_return;
    }
    diagnosing_ = false;
    if (guard && !status_.connected && cause != status_.failureCause) {
        status_.failureCause = cause;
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
    if (attempt < lastAnsweredAttempt_) {
        return;
    }
    status_.errorText = tr("Connection lost");
    status_.connected = false;
    if (dropCloud) {
        status_.cloudStatus.reset();
    }
    notify();
    detach(probeWatchdog(), "the watchdog probe");
    // Whether the Core is down or only answers badly decides what the banner says.
    detach(diagnoseLostConnection(), "diagnosing a lost connection");
}

QCoro::Task<> Connection::notePairingDemand(std::shared_ptr<Backend> from)
{
    if (from != backend_) {
        co_return;
    }
    status_.connected = true;
    status_.errorText.reset();
    co_await markNeedsPairing(std::move(from));
}

// --- The watchdog -------------------------------------------------------------------

QCoro::Task<> Connection::probeWatchdog()
{
    const std::optional<CoreSession> session = coreSession();
    if (watchdogProbeBusy_ || !session) {
        co_return;
    }
    watchdogProbeBusy_ = true;
    QPointer alive(this);
    bool reachable = false;
    if (const auto client = WatchdogClient::forServer(session->baseUrl(), session->token(), timings_)) {
        reachable = co_await client->isReachable();
    }
    if (!alive) {
        co_return;
    }
    watchdogProbeBusy_ = false;
    // A probe that outlived the outage tells nothing once the Core is back.
    if (status_.connected) {
        reachable = false;
    }
    if (reachable != status_.watchdogReachable) {
        status_.watchdogReachable = reachable;
        notify();
    }
}

QCoro::Task<> Connection::relaunchCore()
{
    const std::optional<CoreSession> session = coreSession();
    if (status_.relaunching || !session) {
        co_return;
    }
    const auto client = WatchdogClient::forServer(session->baseUrl(), session->token(), timings_);
    if (!client) {
        co_return;
    }
    status_.relaunching = true;
    status_.relaunchError.reset();
    notify();
    QPointer alive(this);
    const std::optional<QString> refusal = co_await client->relaunchCore();
    // The Core may have come back while the watchdog answered; nothing is awaited then.
    if (!alive || !status_.relaunching) {
        co_return;
    }
    if (!refusal) {
        relaunchTimer_->start(timings_.relaunchWait);
    } else {
        status_.relaunching = false;
        status_.relaunchError = refusal;
        notify();
    }
}

void Connection::relaunchWaitEnded()
{
    if (status_.relaunching && !status_.connected) {
        status_.relaunching = false;
        status_.relaunchError = tr("The Core has not come back yet \u2014 check its computer.");
        notify();
    }
}

void Connection::clearRelaunchState()
{
    relaunchTimer_->stop();
    status_.relaunching = false;
    status_.relaunchError.reset();
    status_.watchdogReachable = false;
}

// --- Pairing ------------------------------------------------------------------------

QCoro::Task<> Connection::markNeedsPairing(std::shared_ptr<Backend> from)
{
    // A refusal from a backend no longer in use says nothing about the current
    // Core, whose token must not be lost for it.
    if (status_.needsPairing || from != backend_) {
        co_return;
    }
    status_.needsPairing = true;
    if (hooks_.stopPolling) {
        hooks_.stopPolling();
    }
    if (coreClient_) {
        coreClient_->setToken(std::nullopt);
    }
    QPointer alive(this);
    if (settings_.serverUrl()) {
        co_await platform_.credentials->remove(tokenKey(*settings_.serverUrl()));
    }
    if (alive) {
        notify();
    }
}

QCoro::Task<bool> Connection::pair(QString code, QString name)
{
    const BackendGuard guard(this, *this);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return false;
    }
    const std::shared_ptr<ApiService> issuer = coreClient_;
    const QString device = deviceName(name, platform_.system);
    std::optional<QString> token;
    std::optional<QString> refusal;
    try {
        token = co_await backend->pair(code, device);
    } catch (const PairingCodeException& refused) {
        refusal = refused.message();
    } catch (const BackendError&) {
        refusal = tr("Could not reach the Core. Try again.");
    } catch (const JsonError&) {
        refusal = tr("Could not reach the Core. Try again.");
    }
    if (token && issuer && guard.alive()) {
        // Stored for the Core that issued it, even if the user moved on meanwhile: a
        // token must never be sent to another Core.
        co_await platform_.credentials->write(tokenKey(issuer->baseUrl()), *token);
    }
    // Pairing with a Core the device has left changes nothing for the one it uses now.
    if (!guard) {
        co_return false;
    }
    if (refusal) {
        status_.pairingError = refusal;
        notify();
        co_return false;
    }
    status_.needsPairing = false;
    status_.pairingError.reset();
    notify();
    co_await checkConnection();
    if (guard && settings_.serverUrl() && settings_.stationType() && hooks_.startPolling) {
        hooks_.startPolling();
    }
    co_return true;
}

QCoro::Task<> Connection::requestNewPairing()
{
    if (!backend_ || !settings_.serverUrl()) {
        co_return;
    }
    QPointer alive(this);
    co_await platform_.credentials->remove(tokenKey(*settings_.serverUrl()));
    if (!alive) {
        co_return;
    }
    if (coreClient_) {
        coreClient_->setToken(std::nullopt);
    }
    status_.pairingError.reset();
    notify();
    co_await checkConnection();
}

// --- The cloud status ---------------------------------------------------------------

QCoro::Task<> Connection::refreshCloudStatus(bool force)
{
    const BackendGuard guard(this, *this);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend || cloudCheckBusy_) {
        co_return;
    }
    if (!force && cloudCheckedAt_ &&
        cloudCheckedAt_->msecsTo(platform_.clock->now()) < timings_.cloudStatusMaxAge.count()) {
        co_return;
    }
    cloudCheckBusy_ = true;
    std::optional<CoreStatus> answer;
    try {
        TimedRequests requests(timings_.requestLimit);
        auto asked = requests.start([&] { return backend->getStatus(); });
        answer = co_await std::move(asked);
    } catch (const BackendError&) {
        // A failed check changes nothing; the next poll asks again.
    } catch (const JsonError&) {
    }
    if (!guard.alive()) {
        co_return;
    }
    cloudCheckBusy_ = false;
    cloudCheckedAt_ = platform_.clock->now();
    // An answer about a backend that has been replaced meanwhile says nothing now.
    if (!answer || !guard) {
        co_return;
    }
    if (answer->cloud) {
        applyCloud(*answer->cloud);
    } else if (status_.cloudStatus) {
        // The Core no longer reports on its cloud connection, as a status check would find.
        status_.cloudStatus.reset();
        notify();
    }
}

void Connection::applyCloud(const CloudStatus& status)
{
    cloudCheckedAt_ = platform_.clock->now();
    if (status_.cloudStatus != status) {
        status_.cloudStatus = status;
        notify();
    }
}

void Connection::dispose()
{
    relaunchTimer_->stop();
    disconnect(discoverySubscription_);
    discoverySubscription_ = {};
    discovery_.dispose();
}

}  // namespace vorn
