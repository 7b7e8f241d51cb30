#include "services/app_state.h"

#include "platform/preferences.h"
#include "platform/system_info.h"
#include "services/api_service.h"
#include "services/preference_keys.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace vorn {

AppState::AppState(PlatformServices services, Timings timings, QObject* parent)
    : QObject(parent),
      platform_(std::move(services)),
      timings_(timings),
      localStore_(*platform_.preferences, *platform_.clock,
                  platform_.system->applicationSupportDir() + QStringLiteral("/local_store.json")),
      discovery_(platform_.makeServiceBrowser)
{
}

AppState::~AppState()
{
    dispose();
}

// --- Derived ---------------------------------------------------------------

bool AppState::showSchedule() const
{
    if (stationType_ == StationType::host) {
        return overrides_.showSchedule.value_or(true);
    }
    if (stationType_ == StationType::camera) {
        return overrides_.showSchedule.value_or(config_.cameraScheduleEnabled);
    }
    return false;
}

bool AppState::showWalkIn() const
{
    if (stationType_ == StationType::host) {
        return overrides_.showWalkIn.value_or(true);
    }
    if (stationType_ == StationType::camera) {
        return overrides_.showWalkIn.value_or(config_.cameraWalkInEnabled);
    }
    return false;
}

std::optional<ServerTheme> AppState::effectiveTheme() const
{
    if (!overrides_.themeId) {
        return theme_;
    }
    for (const ServerTheme& candidate : themeCatalog_) {
        if (candidate.id == *overrides_.themeId) {
            // The chosen palette, but what the Core serves (logo, background, how
            // to follow the system) stays the current theme's.
            ServerTheme chosen = candidate;
            chosen.appearanceMode = theme_ ? theme_->appearanceMode : QStringLiteral("system");
            chosen.hasBackground = theme_ && theme_->hasBackground;
            chosen.hasLogo = theme_ && theme_->hasLogo;
            return chosen;
        }
    }
    return theme_;
}

std::optional<QString> AppState::displayEventName() const
{
    if (locationName_ && !locationName_->isEmpty()) {
        return locationName_;
    }
    return eventName_;
}

std::optional<QString> AppState::serverHostName() const
{
    if (!serverUrl_) {
        return std::nullopt;
    }
    const QUrl url(*serverUrl_, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    return url.host();
}

std::optional<CloudStatus> AppState::cloudWarning() const
{
    if (!cloudStatus_ || !serverUrl_ || !stationType_ || !connected_ || needsPairing_) {
        return std::nullopt;
    }
    if (cloudStatus_->state != CloudState::reconnecting &&
        cloudStatus_->state != CloudState::offline) {
        return std::nullopt;
    }
    return cloudStatus_;
}

bool AppState::viewingToday() const
{
    if (!viewDateOverride_) {
        return true;
    }
    return api_ && *viewDateOverride_ == api_->todayDateString();
}

QString AppState::viewDate() const
{
    if (viewDateOverride_) {
        return *viewDateOverride_;
    }
    return api_ ? api_->todayDateString() : QString();
}

// --- Preferences -------------------------------------------------------------

QCoro::Task<> AppState::loadPreferences()
{
    Preferences& prefs = *platform_.preferences;
    serverUrl_ = prefs.text(prefkeys::serverUrl);
    restoreCachedTheme();
    appMode_ = appModeFromName(prefs.text(prefkeys::appMode).value_or(QString()));
    lanSyncEnabled_ = prefs.boolean(prefkeys::lanSyncEnabled).value_or(true);
    handoffStation_ = prefs.text(prefkeys::handoffStation).value_or(QStringLiteral("checkout"));
    if (!appMode_ && serverUrl_) {
        // A device set up before there were modes was always coordinated.
        appMode_ = AppMode::coordinated;
        prefs.setText(prefkeys::appMode, appModeName(AppMode::coordinated));
    }
    stationType_ = stationTypeFromId(prefs.text(prefkeys::stationType).value_or(QString()));
    overrides_ = LocalOverrides::load(prefs);

    if (appMode_ == AppMode::coordinated) {
        QPointer alive(this);
        co_await connectFromPreferences();
        if (!alive) {
            co_return;
        }
    }

    preferencesLoaded_ = true;
    notify();
}

void AppState::restoreCachedTheme()
{
    const Preferences& prefs = *platform_.preferences;
    const auto themeText = prefs.text(prefkeys::cachedTheme);
    const auto catalogText = prefs.text(prefkeys::cachedThemeCatalog);
    try {
        std::optional<ServerTheme> theme = theme_;
        QList<ServerTheme> catalog = themeCatalog_;
        if (themeText) {
            theme = ServerTheme::fromJson(json::parse(themeText->toUtf8()));
        }
        if (catalogText) {
            const Json list = json::parse(catalogText->toUtf8());
            if (!list.is_array()) {
                throw JsonError("cached theme catalog is not a list");
            }
            catalog.clear();
            for (const Json& element : list) {
                catalog.append(ServerTheme::fromJson(element));
            }
        }
        theme_ = std::move(theme);
        themeCatalog_ = std::move(catalog);
    } catch (const JsonError&) {
        // A damaged cache is ignored; the Core's theme replaces it once it answers.
    }
}

// --- Setters -----------------------------------------------------------------

void AppState::setStationType(StationType type)
{
    stationType_ = type;
    platform_.preferences->setText(prefkeys::stationType, stationId(type));
    notify();
    startPolling();
}

QCoro::Task<> AppState::setViewDate(std::optional<QString> date)
{
    viewDateOverride_ = std::move(date);
    notify();
    QPointer alive(this);
    auto data = loadData();
    auto schedule = loadSchedule();
    co_await std::move(data);
    if (alive) {
        co_await std::move(schedule);
    }
}

QCoro::Task<> AppState::setHandoffStation(QString station)
{
    handoffStation_ = std::move(station);
    platform_.preferences->setText(prefkeys::handoffStation, handoffStation_);
    handoffRegistration_.reset();
    handoffOrder_.reset();
    handoffTimestamp_.reset();
    notify();
    co_await loadHandoff();
}

QCoro::Task<> AppState::setShowScheduleOverride(std::optional<bool> value)
{
    overrides_.showSchedule = value;
    saveOverrides();
    notify();
    if (showSchedule() && !schedule_) {
        co_await loadSchedule();
    }
}

void AppState::setShowWalkInOverride(std::optional<bool> value)
{
    overrides_.showWalkIn = value;
    saveOverrides();
    notify();
}

void AppState::setThemeOverride(std::optional<QString> id)
{
    overrides_.themeId = std::move(id);
    saveOverrides();
    notify();
}

void AppState::setIdleEnabled(bool on)
{
    overrides_.idleEnabled = on;
    saveOverrides();
    notify();
}

void AppState::setIdleTimeoutOverride(std::optional<qint64> minutes)
{
    overrides_.idleTimeoutMinutes = minutes;
    saveOverrides();
    notify();
}

void AppState::setIdleTransition(QString name)
{
    overrides_.idleTransition = std::move(name);
    saveOverrides();
    notify();
}

void AppState::setEmergencyOpsEnabled(bool on)
{
    overrides_.emergencyOpsEnabled = on;
    saveOverrides();
    notify();
}

void AppState::setMessagingOpsEnabled(bool on)
{
    overrides_.messagingOpsEnabled = on;
    saveOverrides();
    notify();
}

void AppState::saveOverrides()
{
    overrides_.save(*platform_.preferences);
}

}  // namespace vorn
