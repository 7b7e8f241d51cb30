#pragma once

#include "models/station_type.h"
#include "services/app_mode.h"
#include "services/local_overrides.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vorn {

class Preferences;

// What this device keeps about itself in the preference store: the mode, the
// Core's address, the station it works as, Local Mode, the followed hand-off
// station and its own overrides of the Core's defaults. Every setter stores at
// once and notifies.
class DeviceSettings : public QObject {
    Q_OBJECT
public:
    explicit DeviceSettings(Preferences& preferences, QObject* parent = nullptr);

    // Reads what is stored. A device set up before there were modes (an address
    // but no mode) was always coordinated, and is stored so.
    void load();

    std::optional<AppMode> appMode() const { return appMode_; }
    const std::optional<QString>& serverUrl() const { return serverUrl_; }
    std::optional<StationType> stationType() const { return stationType_; }
    bool lanSyncEnabled() const { return lanSyncEnabled_; }
    const QString& handoffStation() const { return handoffStation_; }
    const LocalOverrides& overrides() const { return overrides_; }

    void setAppMode(AppMode mode);
    void setServerUrl(QString url);
    void forgetServerUrl();
    void setStationType(StationType type);
    void setLanSyncEnabled(bool on);
    void setHandoffStation(QString station);
    // Stores all eight override keys.
    void setOverrides(LocalOverrides overrides);

    // The host name of the Core's address when it parses as a URL with one.
    std::optional<QString> serverHostName() const;

Q_SIGNALS:
    void changed();

private:
    Preferences& preferences_;
    std::optional<AppMode> appMode_;
    std::optional<QString> serverUrl_;
    std::optional<StationType> stationType_;
    bool lanSyncEnabled_ = true;
    QString handoffStation_ = QStringLiteral("checkout");
    LocalOverrides overrides_;
};

}  // namespace vorn
