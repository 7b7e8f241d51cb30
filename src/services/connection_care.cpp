// The connection's care for a Core that went quiet, and its pairing: diagnosing why
// it cannot be reached, the watchdog beside it, relaunching it, the cloud status it
// reports, and pairing the device with it.

#include "platform/clock.h"
#include "platform/credential_store.h"
#include "platform/system_info.h"
#include "platform/tcp_prober.h"
#include "services/api_service.h"
#include "services/backend_guard.h"
#include "services/connection.h"
#include "services/detached.h"
#include "services/device_settings.h"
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

// --- Diagnosis ----------------------------------------------------------------------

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
    if (const auto client =
            WatchdogClient::forServer(session->baseUrl(), session->token(), timings_)) {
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

}  // namespace vorn
