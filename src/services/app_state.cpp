/*
 * Wires the settings, connection, theme and feed together and orders the operations that span
 * them. Start-up and the mode switches share one choice: local mode when LAN sync is off,
 * discovery when no address is stored, otherwise the stored address. The connection reaches the
 * feed through hooks, and each part's changed signal is passed on as this object's own. Coroutines
 * that use members after an await hold a QPointer, because the object may be destroyed while they
 * are suspended.
 */
#include "services/app_state.h"

#include "services/backend.h"

#include <QPointer>

namespace vorn {

// The parts read from platform_, not from the moved-out argument. Preferences and clock are
// dereferenced here, so neither may be null.
AppState::AppState(PlatformServices services, Timings timings, QObject* parent)
    : QObject(parent),
      platform_(std::move(services)),
      timings_(timings),
      settings_(*platform_.preferences, this),
      connection_(platform_, timings_, settings_, this),
      theme_(platform_, timings_, connection_, this),
      feed_(timings_, *platform_.clock, connection_, settings_, theme_, this)
{
    // The feed needs the connection to be constructed, so the connection gets its way back to the
    // feed only here, once both exist.
    connection_.setHooks({
        .loadConfig = [this] { return feed_.loadConfig(); },
        .startPolling = [this] { feed_.startPolling(); },
        .stopPolling = [this] { feed_.stopPolling(); },
    });
    connect(&settings_, &DeviceSettings::changed, this, &AppState::changed);
    connect(&connection_, &Connection::changed, this, &AppState::changed);
    connect(&theme_, &ThemeState::changed, this, &AppState::changed);
    connect(&feed_, &StationFeed::changed, this, &AppState::changed);
}

AppState::~AppState()
{
    // Runs while the parts still exist, and may follow an explicit dispose, so disposing has to
    // bear repetition.
    dispose();
}

// --- Derived ---------------------------------------------------------------

std::optional<QString> AppState::displayEventName() const
{
    // An empty location name counts as absent: location "" with event "Fair" shows "Fair".
    if (locationName() && !locationName()->isEmpty()) {
        return locationName();
    }
    return eventName();
}

std::optional<CloudStatus> AppState::cloudWarning() const
{
    const auto& cloud = cloudStatus();
    // A status kept from before a lost connection must not raise a warning, so the connection is
    // tested as well as the state.
    if (!cloud || !serverUrl() || !stationType() || !connected() || needsPairing()) {
        return std::nullopt;
    }
    if (cloud->state != CloudState::reconnecting && cloud->state != CloudState::offline) {
        return std::nullopt;
    }
    return cloud;
}

// --- Start-up and the modes ------------------------------------------------------

QCoro::Task<> AppState::loadPreferences()
{
    // The settings come first because the branches below read them; the cached theme is restored
    // before a connection attempt can suspend.
    settings_.load();
    theme_.restoreCached();
    if (settings_.appMode() == AppMode::coordinated) {
        QPointer alive(this);
        if (!settings_.lanSyncEnabled()) {
            co_await connection_.activateLocalMode();
        } else if (!settings_.serverUrl()) {
            connection_.startAutoConnect();
        } else {
            co_await connection_.connectToKnownUrl();
        }
        if (!alive) {
            co_return;
        }
    }
    // Also reached in standalone mode or with no mode chosen. Discovery is only started, not
    // waited for, so a device without an address gets here at once.
    preferencesLoaded_ = true;
    Q_EMIT changed();
}

QCoro::Task<> AppState::setAppMode(AppMode mode)
{
    settings_.setAppMode(mode);
    QPointer alive(this);
    if (mode == AppMode::standalone) {
        // The backend is not dropped here, so a return to coordinated mode can take the last
        // branch and just resume polling.
        feed_.stopPolling();
        connection_.stopAutoConnect();
    } else if (!settings_.lanSyncEnabled()) {
        co_await connection_.activateLocalMode();
    } else if (!settings_.serverUrl()) {
        connection_.startAutoConnect();
    } else if (!connection_.backend()) {
        // A device that started in standalone mode has not connected yet.
        co_await connection_.connectToKnownUrl();
    } else if (settings_.stationType()) {
        feed_.startPolling();
    }
    if (alive) {
        Q_EMIT changed();
    }
}

QCoro::Task<> AppState::setLanSyncEnabled(bool on)
{
    settings_.setLanSyncEnabled(on);
    feed_.stopPolling();
    QPointer alive(this);
    if (on) {
        connection_.disconnectBackend();
        if (!settings_.serverUrl()) {
            connection_.startAutoConnect();
        } else {
            co_await connection_.connectToKnownUrl();
        }
    } else {
        connection_.stopAutoConnect();
        co_await connection_.activateLocalMode();
    }
    if (alive) {
        Q_EMIT changed();
    }
}

void AppState::setStationType(StationType type)
{
    settings_.setStationType(type);
    feed_.startPolling();
}

// --- Settings ------------------------------------------------------------------------

void AppState::changeOverrides(const std::function<void(LocalOverrides&)>& change)
{
    // Edits a copy and hands the whole set back, so the other overrides keep their values.
    LocalOverrides overrides = settings_.overrides();
    change(overrides);
    settings_.setOverrides(std::move(overrides));
}

QCoro::Task<> AppState::setShowScheduleOverride(std::optional<bool> value)
{
    changeOverrides([&](LocalOverrides& o) { o.showSchedule = value; });
    // Asks the feed for the resulting visibility, since clearing the override can also show the
    // schedule. One already loaded is not fetched again.
    if (feed_.showSchedule() && !schedule()) {
        co_await feed_.loadSchedule();
    }
}

void AppState::setShowWalkInOverride(std::optional<bool> value)
{
    changeOverrides([&](LocalOverrides& o) { o.showWalkIn = value; });
}

void AppState::setThemeOverride(std::optional<QString> id)
{
    // The lambda moves from id, which works because changeOverrides calls it exactly once, before
    // returning.
    changeOverrides([&](LocalOverrides& o) { o.themeId = std::move(id); });
}

void AppState::setIdleEnabled(bool on)
{
    changeOverrides([&](LocalOverrides& o) { o.idleEnabled = on; });
}

void AppState::setIdleTimeoutOverride(std::optional<qint64> minutes)
{
    changeOverrides([&](LocalOverrides& o) { o.idleTimeoutMinutes = minutes; });
}

void AppState::setIdleTransition(QString name)
{
    changeOverrides([&](LocalOverrides& o) { o.idleTransition = std::move(name); });
}

void AppState::setEmergencyOpsEnabled(bool on)
{
    changeOverrides([&](LocalOverrides& o) { o.emergencyOpsEnabled = on; });
}

void AppState::setMessagingOpsEnabled(bool on)
{
    changeOverrides([&](LocalOverrides& o) { o.messagingOpsEnabled = on; });
}

// --- Connection lifecycle ------------------------------------------------------------

void AppState::clearServer()
{
    // Polling ends before the backend it would use is taken away.
    feed_.stopPolling();
    connection_.clearServer();
}

void AppState::dispose()
{
    feed_.stopPolling();
    connection_.dispose();
}

}  // namespace vorn
