#pragma once

#include "models/server_theme.h"
#include "models/station_type.h"
#include "platform/platform_services.h"
#include "services/app_mode.h"
#include "services/local_overrides.h"
#include "services/station_config.h"
#include "services/timings.h"
#include "services/watchdog_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QTimer;

namespace vorn {

class ApiService;

// The one shared application state: what every screen shows and may change.
// Screens read the getters and change things only through the operations; every
// mutation ends with changed().
class AppState : public QObject {
    Q_OBJECT
public:
    explicit AppState(PlatformServices services, Timings timings = {}, QObject* parent = nullptr);
    ~AppState() override;

    const PlatformServices& platform() const { return platform_; }
    const Timings& timings() const { return timings_; }
    const Clock& clock() const { return *platform_.clock; }

    // --- Stored fields -------------------------------------------------------
    bool preferencesLoaded() const { return preferencesLoaded_; }
    std::optional<AppMode> appMode() const { return appMode_; }
    const std::optional<QString>& serverUrl() const { return serverUrl_; }
    std::optional<StationType> stationType() const { return stationType_; }
    bool lanSyncEnabled() const { return lanSyncEnabled_; }
    const QString& handoffStation() const { return handoffStation_; }
    const LocalOverrides& overrides() const { return overrides_; }

    // --- Connection ----------------------------------------------------------
    ApiService* api() const { return api_.get(); }
    bool autoConnect() const { return autoConnect_; }
    bool autoConnecting() const { return autoConnecting_; }
    bool connected() const { return connected_; }
    const std::optional<QString>& eventName() const { return eventName_; }
    const std::optional<QString>& locationName() const { return locationName_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    CoreFailureCause failureCause() const { return failureCause_; }
    bool watchdogReachable() const { return watchdogReachable_; }
    bool relaunching() const { return relaunching_; }
    const std::optional<QString>& relaunchError() const { return relaunchError_; }
    bool needsPairing() const { return needsPairing_; }
    const std::optional<QString>& pairingError() const { return pairingError_; }

    // --- Configuration and theme ---------------------------------------------
    const StationConfig& config() const { return config_; }
    const EntitlementConfig& entitlementConfig() const { return entitlementConfig_; }
    const std::optional<ServerTheme>& theme() const { return theme_; }
    const QList<ServerTheme>& themeCatalog() const { return themeCatalog_; }
    const QStringList& idleImages() const { return idleImages_; }
    const std::optional<QString>& viewDateOverride() const { return viewDateOverride_; }

    // --- Derived -------------------------------------------------------------
    bool showSchedule() const;
    bool showWalkIn() const;
    std::optional<ServerTheme> effectiveTheme() const;
    std::optional<QString> displayEventName() const;
    std::optional<QString> serverHostName() const;
    bool viewingToday() const;
    QString viewDate() const;

    // --- Operations ----------------------------------------------------------
    // Reads the stored preferences, connects when the device is set up for a
    // Core, then marks the preferences loaded.
    QCoro::Task<> loadPreferences();

    void setAppMode(AppMode mode);
    void setStationType(StationType type);
    QCoro::Task<> setViewDate(std::optional<QString> date);
    QCoro::Task<> setHandoffStation(QString station);
    QCoro::Task<> setShowScheduleOverride(std::optional<bool> value);
    void setShowWalkInOverride(std::optional<bool> value);
    void setThemeOverride(std::optional<QString> id);
    void setIdleEnabled(bool on);
    void setIdleTimeoutOverride(std::optional<qint64> minutes);
    void setIdleTransition(QString name);
    void setEmergencyOpsEnabled(bool on);
    void setMessagingOpsEnabled(bool on);

    // Polling of the Core while the station screen is shown.
    void startPolling();
    void stopPolling();

Q_SIGNALS:
    void changed();

private:
    friend class AppStateFixture;  // tests and the gallery put the state in shape

    void notify() { Q_EMIT changed(); }
    void restoreCachedTheme();
    void saveOverrides();
    // Starts the connection the stored preferences call for (coordinated mode).
    QCoro::Task<> connectFromPreferences();

    PlatformServices platform_;
    Timings timings_;

    bool preferencesLoaded_ = false;
    std::optional<AppMode> appMode_;
    std::optional<QString> serverUrl_;
    std::optional<StationType> stationType_;
    bool lanSyncEnabled_ = true;
    QString handoffStation_ = QStringLiteral("checkout");
    LocalOverrides overrides_;

    std::unique_ptr<ApiService> api_;
    bool autoConnect_ = true;
    bool autoConnecting_ = false;
    bool connected_ = false;
    std::optional<QString> eventName_;
    std::optional<QString> locationName_;
    std::optional<QString> errorText_;
    CoreFailureCause failureCause_ = CoreFailureCause::unknown;
    std::optional<QDateTime> cloudCheckedAt_;
    bool cloudCheckBusy_ = false;
    bool watchdogReachable_ = false;
    bool watchdogProbeBusy_ = false;
    bool relaunching_ = false;
    std::optional<QString> relaunchError_;
    bool needsPairing_ = false;
    std::optional<QString> pairingError_;

    StationConfig config_;
    EntitlementConfig entitlementConfig_;
    std::optional<QString> handoffTimestamp_;
    std::optional<ServerTheme> theme_;
    QList<ServerTheme> themeCatalog_;
    QStringList idleImages_;
    std::optional<QString> viewDateOverride_;
    std::optional<QDateTime> allTimeLoadedAt_;
    bool allTimeLoading_ = false;

    QTimer* dataTimer_ = nullptr;
    QTimer* configTimer_ = nullptr;
    QTimer* relaunchTimer_ = nullptr;
};

}  // namespace vorn
