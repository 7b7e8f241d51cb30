#pragma once

#include "models/booking_match.h"
#include "models/catalog.h"
#include "models/cloud_status.h"
#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "models/server_theme.h"
#include "models/station_type.h"
#include "platform/platform_services.h"
#include "services/app_mode.h"
#include "services/discovery_service.h"
#include "services/local_store.h"
#include "services/local_overrides.h"
#include "services/station_config.h"
#include "services/timings.h"
#include "services/watchdog_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <algorithm>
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
    // The backend in use. Callers that await an operation keep their copy, so a
    // backend replaced meanwhile stays alive until they are done with it.
    std::shared_ptr<ApiService> api() const { return api_; }
    DiscoveryService& discovery() { return discovery_; }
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
    const std::optional<CloudStatus>& cloudStatus() const { return cloudStatus_; }
    const std::optional<QDateTime>& cloudCheckedAt() const { return cloudCheckedAt_; }
    bool cloudCheckBusy() const { return cloudCheckBusy_; }
    bool watchdogProbeBusy() const { return watchdogProbeBusy_; }
    bool isPolling() const { return dataTimer_ != nullptr; }

    // --- Data from the Core ----------------------------------------------------
    const QList<Registration>& queue() const { return queue_; }
    const QList<Registration>& registrations() const { return registrations_; }
    const std::optional<OverviewStats>& overview() const { return overview_; }
    const std::optional<ScheduleData>& schedule() const { return schedule_; }
    const std::optional<CatalogData>& catalog() const { return catalog_; }
    const std::optional<Registration>& handoffRegistration() const { return handoffRegistration_; }
    const std::optional<PreBookOrder>& handoffOrder() const { return handoffOrder_; }
    const std::optional<QString>& handoffTimestamp() const { return handoffTimestamp_; }
    // Every registration the Core holds, or an empty list before the first fetch.
    QList<Registration> allTimeRegistrations() const
    {
        return allTimeList_.value_or(QList<Registration>{});
    }
    bool allTimeLoading() const { return allTimeLoading_; }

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
    // The cloud status worth a warning: reconnecting or offline, on a connected,
    // paired station.
    std::optional<CloudStatus> cloudWarning() const;
    bool catalogAvailable() const { return catalog_ && catalog_->available(); }

    // --- Operations ----------------------------------------------------------
    // Reads the stored preferences, connects when the device is set up for a
    // Core, then marks the preferences loaded.
    QCoro::Task<> loadPreferences();

    QCoro::Task<> setAppMode(AppMode mode);
    QCoro::Task<> setLanSyncEnabled(bool on);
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

    // --- Connection lifecycle ----------------------------------------------------
    // Lets discovery choose the Core by itself, and starts browsing.
    void startAutoConnect();
    // Connects to a Core chosen by discovery, by the user or by typed address.
    QCoro::Task<> setServerUrl(QString url);
    // Forgets the Core and lists the ones on the network for the user to choose.
    void clearServer();
    QCoro::Task<> retryConnection();
    QCoro::Task<bool> pair(QString code, QString name);
    QCoro::Task<> requestNewPairing();
    QCoro::Task<> relaunchCore();

    // Polling of the Core while the station screen is shown.
    void startPolling();
    void stopPolling();
    QCoro::Task<> loadData();
    QCoro::Task<> loadSchedule();
    QCoro::Task<> loadConfig();
    QCoro::Task<> loadHandoff();
    QCoro::Task<> refreshCloudStatus(bool force);
    void applyCloud(const CloudStatus& status);

    // --- Searches -------------------------------------------------------------------
    // Throws CloudUnavailableException with the text to show when the lookup fails.
    QCoro::Task<QList<BookingMatch>> lookupBookings(QString query, bool byName);
    QCoro::Task<> ensureAllTimeRegistrationsLoaded();
    void invalidateAllTimeRegistrations();
    QCoro::Task<> refreshScheduleFromCloud();

    // Cancels the timers and the discovery subscription; used when the app closes.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    friend class AppStateFixture;  // tests and the gallery put the state in shape

    void notify() { Q_EMIT changed(); }
    void restoreCachedTheme();
    void saveOverrides();
    // Starts the connection the stored preferences call for (coordinated mode).
    QCoro::Task<> connectFromPreferences();
    QCoro::Task<> connectToKnownUrl();
    void replaceApi(std::shared_ptr<ApiService> api);
    void onDiscoveryResults(const QList<DiscoveredServer>& servers);
    QCoro::Task<> autoConnectTo(QList<DiscoveredServer> servers);
    QCoro::Task<std::optional<QString>> readToken(QString url);
    QCoro::Task<> checkConnection();
    QCoro::Task<CoreFailureCause> diagnoseFailure();
    QCoro::Task<> probeWatchdog();
    void clearRelaunchState();
    // `from` is the backend whose request was refused.
    QCoro::Task<> markNeedsPairing(std::shared_ptr<ApiService> from);
    QCoro::Task<> activateLocalMode();
    QCoro::Task<> syncIdleImages();
    void storeTheme(const Json& theme, const Json& catalog);
    // The connection came back after a failure.
    void recovered();
    // Each status check and poll takes a ticket when it starts. A failure that
    // started before the latest success arrives too late to say anything about
    // the connection now, so it changes nothing.
    quint64 takeConnectionTicket() { return ++lastTicket_; }
    void noteSuccess(quint64 ticket) { lastSuccessTicket_ = std::max(lastSuccessTicket_, ticket); }
    bool isStaleFailure(quint64 ticket) const { return ticket < lastSuccessTicket_; }

    PlatformServices platform_;
    Timings timings_;
    // The registrations of Local Mode: one store for the whole run, handed to each
    // local backend.
    LocalStore localStore_;

    bool preferencesLoaded_ = false;
    std::optional<AppMode> appMode_;
    std::optional<QString> serverUrl_;
    std::optional<StationType> stationType_;
    bool lanSyncEnabled_ = true;
    QString handoffStation_ = QStringLiteral("checkout");
    LocalOverrides overrides_;

    DiscoveryService discovery_;
    QMetaObject::Connection discoverySubscription_;
    // Late answers tell a replaced backend from the current one by this pointer; the
    // operations that await keep their copy, so an address is never reused meanwhile.
    std::shared_ptr<ApiService> api_;
    bool autoConnect_ = true;
    bool autoConnecting_ = false;
    bool connected_ = false;
    std::optional<QString> eventName_;
    std::optional<QString> locationName_;
    std::optional<QString> errorText_;
    CoreFailureCause failureCause_ = CoreFailureCause::unknown;
    std::optional<CloudStatus> cloudStatus_;
    std::optional<QDateTime> cloudCheckedAt_;
    bool cloudCheckBusy_ = false;
    bool watchdogReachable_ = false;
    bool watchdogProbeBusy_ = false;
    bool relaunching_ = false;
    std::optional<QString> relaunchError_;
    bool needsPairing_ = false;
    std::optional<QString> pairingError_;

    QList<Registration> queue_;
    QList<Registration> registrations_;
    std::optional<OverviewStats> overview_;
    std::optional<ScheduleData> schedule_;
    std::optional<CatalogData> catalog_;
    std::optional<Registration> handoffRegistration_;
    std::optional<PreBookOrder> handoffOrder_;

    StationConfig config_;
    EntitlementConfig entitlementConfig_;
    std::optional<QString> handoffTimestamp_;
    std::optional<ServerTheme> theme_;
    QList<ServerTheme> themeCatalog_;
    QStringList idleImages_;
    std::optional<QString> viewDateOverride_;
    std::optional<QList<Registration>> allTimeList_;
    std::optional<QDateTime> allTimeLoadedAt_;
    bool allTimeLoading_ = false;
    bool idleSyncBusy_ = false;
    quint64 lastTicket_ = 0;
    quint64 lastSuccessTicket_ = 0;

    QTimer* dataTimer_ = nullptr;
    QTimer* configTimer_ = nullptr;
    QTimer* relaunchTimer_ = nullptr;
};

}  // namespace vorn
