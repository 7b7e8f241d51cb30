/*
 * Keeps the device's settings in memory and mirrors them to the preference store. load fills the
 * members from the store and emits nothing, so it belongs before the first use of the getters.
 * Each setter updates both the member and the store before it emits changed, so a listener can
 * read either one; it emits even when the value is the same as before.
 */
#include "services/device_settings.h"

#include "platform/preferences.h"
#include "services/preference_keys.h"

#include <QUrl>

namespace vorn {

DeviceSettings::DeviceSettings(Preferences& preferences, QObject* parent)
    : QObject(parent), preferences_(preferences)
{
}

void DeviceSettings::load()
{
    serverUrl_ = preferences_.text(prefkeys::serverUrl);
    appMode_ = appModeFromName(preferences_.text(prefkeys::appMode).value_or(QString()));
    lanSyncEnabled_ = preferences_.boolean(prefkeys::lanSyncEnabled).value_or(true);
    handoffStation_ =
        preferences_.text(prefkeys::handoffStation).value_or(QStringLiteral("checkout"));
    // This needs both values read above. With an address stored but no recognized mode, the device
    // becomes coordinated, and the mode is written back so that the next load finds it; with
    // neither, the mode stays empty.
    if (!appMode_ && serverUrl_) {
        appMode_ = AppMode::coordinated;
        preferences_.setText(prefkeys::appMode, appModeName(AppMode::coordinated));
    }
    stationType_ = stationTypeFromId(preferences_.text(prefkeys::stationType).value_or(QString()));
    overrides_ = LocalOverrides::load(preferences_);
}

void DeviceSettings::setAppMode(AppMode mode)
{
    appMode_ = mode;
    preferences_.setText(prefkeys::appMode, appModeName(mode));
    Q_EMIT changed();
}

void DeviceSettings::setServerUrl(QString url)
{
    // Stored before the move, which would leave `url` without its text.
    preferences_.setText(prefkeys::serverUrl, url);
    serverUrl_ = std::move(url);
    Q_EMIT changed();
}

void DeviceSettings::forgetServerUrl()
{
    serverUrl_.reset();
    preferences_.remove(prefkeys::serverUrl);
    Q_EMIT changed();
}

void DeviceSettings::setStationType(StationType type)
{
    stationType_ = type;
    preferences_.setText(prefkeys::stationType, stationId(type));
    Q_EMIT changed();
}

void DeviceSettings::setLanSyncEnabled(bool on)
{
    lanSyncEnabled_ = on;
    preferences_.setBoolean(prefkeys::lanSyncEnabled, on);
    Q_EMIT changed();
}

void DeviceSettings::setHandoffStation(QString station)
{
    handoffStation_ = std::move(station);
    preferences_.setText(prefkeys::handoffStation, handoffStation_);
    Q_EMIT changed();
}

void DeviceSettings::setOverrides(LocalOverrides overrides)
{
    overrides_ = std::move(overrides);
    overrides_.save(preferences_);
    Q_EMIT changed();
}

std::optional<QString> DeviceSettings::serverHostName() const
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

}  // namespace vorn
