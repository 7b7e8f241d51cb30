/*
 * Gives screens one object to read and command, while the values themselves live in the parts it
 * owns. A read goes straight through to the settings, connection, feed or theme, so there is no
 * second copy to keep in step. A command goes to the part concerned, or through a sequence here
 * when several are involved, and changed() then tells screens to read again. Call loadPreferences
 * first, since the stored mode and address decide how the device connects, and dispose when the
 * app closes.
 */
#pragma once

#include "models/booking_match.h"
#include "models/catalog.h"
#include "models/cloud_status.h"
#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "models/server_theme.h"
#include "models/stage_move.h"
#include "models/station_config.h"
#include "models/station_type.h"
#include "platform/platform_services.h"
#include "services/app_mode.h"
#include "services/connection.h"
#include "services/device_settings.h"
#include "services/local_overrides.h"
#include "services/station_feed.h"
#include "services/theme_state.h"
#include "services/timings.h"
#include "services/watchdog_client.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

namespace vorn {

// Only references and shared pointers to these types appear here, so a caller that uses their
// members must include their headers.
class Backend;
class DiscoveryService;
class ThemeImages;

// The one shared application state that every screen reads: a facade over the
// device's settings, the connection to the Core, the station's data feed and the
// theme. It keeps the names screens use, sequences what spans the parts (start-up,
// the mode switches), and has one changed() for all of them.
class AppState : public QObject {
    Q_OBJECT
public:
    // Takes the services over by value. The preferences and the clock must be present, because
    // construction dereferences both.
    explicit AppState(PlatformServices services, Timings timings = {}, QObject* parent = nullptr);
    ~AppState() override;

    const PlatformServices& platform() const { return platform_; }
    const Timings& timings() const { return timings_; }
    // The reference stays good only as long as this object holds the platform services.
    const Clock& clock() const { return *platform_.clock; }

    // --- The parts ---------------------------------------------------------------
    DeviceSettings& settings() { return settings_; }
    // A change made directly on a part still reaches screens, because every part's own signal is
    // forwarded to changed().
    Connection& connection() { return connection_; }
    StationFeed& feed() { return feed_; }
    ThemeState& themeState() { return theme_; }
    ThemeImages& themeImages() { return theme_.images(); }

    // --- Stored fields -------------------------------------------------------
    bool preferencesLoaded() const { return preferencesLoaded_; }
    // None means no mode is set; start-up then makes no connection, just as in standalone mode.
    std::optional<AppMode> appMode() const { return settings_.appMode(); }
    const std::optional<QString>& serverUrl() const { return settings_.serverUrl(); }
    std::optional<StationType> stationType() const { return settings_.stationType(); }
    bool lanSyncEnabled() const { return settings_.lanSyncEnabled(); }
    const QString& handoffStation() const { return settings_.handoffStation(); }
    const LocalOverrides& overrides() const { return settings_.overrides(); }

    // --- Connection ----------------------------------------------------------
    // The backend in use. Callers that await an operation keep their copy, so a
    // backend replaced meanwhile stays alive until they are done with it.
    std::shared_ptr<Backend> api() const { return connection_.backend(); }
    DiscoveryService& discovery() { return connection_.discovery(); }
    bool autoConnect() const { return status().autoConnect; }
    bool autoConnecting() const { return connection_.autoConnecting(); }
    bool connected() const { return status().connected; }
    // The accessors that return references show live status. A caller that awaits must copy a
    // value it wants to keep, since the next check can change it.
    const std::optional<QString>& eventName() const { return status().eventName; }
    const std::optional<QString>& locationName() const { return status().locationName; }
    const std::optional<QString>& errorText() const { return status().errorText; }
    CoreFailureCause failureCause() const { return status().failureCause; }
    bool watchdogReachable() const { return status().watchdogReachable; }
    bool relaunching() const { return status().relaunching; }
    const std::optional<QString>& relaunchError() const { return status().relaunchError; }
    // While this is true, cloudWarning() gives none whatever the cloud state is.
    bool needsPairing() const { return status().needsPairing; }
    const std::optional<QString>& pairingError() const { return status().pairingError; }
    const std::optional<CloudStatus>& cloudStatus() const { return status().cloudStatus; }
    const std::optional<QDateTime>& cloudCheckedAt() const { return connection_.cloudCheckedAt(); }
    bool cloudCheckBusy() const { return connection_.cloudCheckBusy(); }
    bool watchdogProbeBusy() const { return connection_.watchdogProbeBusy(); }
    bool isPolling() const { return feed_.isPolling(); }

    // --- Data from the Core ----------------------------------------------------
    const QList<Registration>& queue() const { return data().queue; }
    const QList<Registration>& registrations() const { return data().registrations; }
    const std::optional<OverviewStats>& overview() const { return data().overview; }
    const std::optional<ScheduleData>& schedule() const { return data().schedule; }
    const std::optional<CatalogData>& catalog() const { return data().catalog; }
    const std::optional<Registration>& handoffRegistration() const
    {
        return data().handoffRegistration;
    }
    const std::optional<PreBookOrder>& handoffOrder() const { return data().handoffOrder; }
    const std::optional<QString>& handoffTimestamp() const { return data().handoffTimestamp; }
    const std::optional<QString>& handoffError() const { return data().handoffError; }
    // Every registration the Core holds, or an empty list before the first fetch.
    QList<Registration> allTimeRegistrations() const
    {
        // Returned by value because the missing case has no stored list to refer to; QList shares
        // its data, so the copy is cheap. The empty result does not tell "not fetched" from
        // "fetched without records".
        return data().allTimeList.value_or(QList<Registration>{});
    }
    bool allTimeLoading() const { return feed_.allTimeLoading(); }
    const std::optional<MoveFailure>& moveFailure() const { return feed_.moveFailure(); }

    // --- Configuration and theme ---------------------------------------------
    const StationConfig& config() const { return data().config; }
    const EntitlementConfig& entitlementConfig() const { return data().entitlementConfig; }
    // The theme before this device's own choice; effectiveTheme() takes the override into account.
    const std::optional<ServerTheme>& theme() const { return theme_.data().theme; }
    const QList<ServerTheme>& themeCatalog() const { return theme_.data().catalog; }
    const QStringList& idleImages() const { return theme_.data().idleImages; }
    const std::optional<QString>& viewDateOverride() const { return feed_.viewDateOverride(); }

    // --- Derived -------------------------------------------------------------
    bool showSchedule() const { return feed_.showSchedule(); }
    // The resulting visibility, unlike overrides(), which holds just the choice made on this
    // device and may be none.
    bool showWalkIn() const { return feed_.showWalkIn(); }
    std::optional<ServerTheme> effectiveTheme() const
    {
        // Worked out on every call from the current override, so a changed override takes effect
        // at the next read.
        return theme_.effectiveTheme(settings_.overrides().themeId);
    }
    // The location name when it has text, otherwise the event name, which may itself be none.
    std::optional<QString> displayEventName() const;
    std::optional<QString> serverHostName() const { return settings_.serverHostName(); }
    bool viewingToday() const { return feed_.viewingToday(); }
    QString viewDate() const { return feed_.viewDate(); }
    // The cloud status worth a warning: reconnecting or offline, on a connected,
    // paired station.
    std::optional<CloudStatus> cloudWarning() const;
    // An absent catalog counts as unavailable; the order of the tests keeps available() from being
    // called on an empty optional.
    bool catalogAvailable() const { return catalog() && catalog()->available(); }

    // --- Operations ----------------------------------------------------------
    // Reads the stored preferences, connects when the device is set up for a
    // Core, then marks the preferences loaded.
    QCoro::Task<> loadPreferences();

    // The mode is set at once, but changed() from this method comes only after the connection
    // attempt it may start has ended.
    QCoro::Task<> setAppMode(AppMode mode);
    // Replaces the backend in either direction: on leads to the Core, or to discovery without an
    // address, and off leads to the device's own data.
    QCoro::Task<> setLanSyncEnabled(bool on);
    // Starts polling as well, so a station chosen for the first time gets data without a further
    // call.
    void setStationType(StationType type);
    // This and the similar one-line forwarders are not coroutines: they hand over their arguments
    // and return the part's own task, so the caller awaits the part directly.
    QCoro::Task<> setViewDate(std::optional<QString> date)
    {
        return feed_.setViewDate(std::move(date));
    }
    QCoro::Task<> setHandoffStation(QString station)
    {
        return feed_.setHandoffStation(std::move(station));
    }
    // A task, unlike the other override setters, because showing the schedule may first have to
    // fetch it.
    QCoro::Task<> setShowScheduleOverride(std::optional<bool> value);
    void setShowWalkInOverride(std::optional<bool> value);
    // None removes this device's choice of theme.
    void setThemeOverride(std::optional<QString> id);
    void setIdleEnabled(bool on);
    // In minutes; the value is passed on without a range check, and none removes the override.
    void setIdleTimeoutOverride(std::optional<qint64> minutes);
    void setIdleTransition(QString name);
    void setEmergencyOpsEnabled(bool on);
    void setMessagingOpsEnabled(bool on);

    // --- Connection lifecycle ----------------------------------------------------
    void startAutoConnect() { connection_.startAutoConnect(); }
    QCoro::Task<> setServerUrl(QString url) { return connection_.setServerUrl(std::move(url)); }
    void clearServer();
    // Checks the backend already in use; it neither reads the stored address again nor starts
    // discovery.
    QCoro::Task<> retryConnection() { return connection_.checkConnection(); }
    QCoro::Task<bool> pair(QString code, QString name)
    {
        return connection_.pair(std::move(code), std::move(name));
    }
    QCoro::Task<> requestNewPairing() { return connection_.requestNewPairing(); }
    QCoro::Task<> relaunchCore() { return connection_.relaunchCore(); }

    // Polling of the Core while the station screen is shown.
    void startPolling() { feed_.startPolling(); }
    void stopPolling() { feed_.stopPolling(); }
    QCoro::Task<> loadData() { return feed_.loadData(); }
    QCoro::Task<> loadSchedule() { return feed_.loadSchedule(); }
    QCoro::Task<> loadConfig() { return feed_.loadConfig(); }
    QCoro::Task<> loadHandoff() { return feed_.loadHandoff(); }
    QCoro::Task<> refreshCloudStatus(bool force) { return connection_.refreshCloudStatus(force); }
    void applyCloud(const CloudStatus& status) { connection_.applyCloud(status); }

    // --- Moves and searches ----------------------------------------------------------
    // One move of a customer; see StationFeed::move.
    QCoro::Task<bool> move(StageMove move, qint64 id) { return feed_.move(move, id); }
    // Throws CloudUnavailableException with the text to show when the lookup fails.
    QCoro::Task<QList<BookingMatch>> lookupBookings(QString query, bool byName)
    {
        return feed_.lookupBookings(std::move(query), byName);
    }
    QCoro::Task<> ensureAllTimeRegistrationsLoaded()
    {
        return feed_.ensureAllTimeRegistrationsLoaded();
    }
    void invalidateAllTimeRegistrations() { feed_.invalidateAllTimeRegistrations(); }
    QCoro::Task<> refreshScheduleFromCloud() { return feed_.refreshScheduleFromCloud(); }

    // Cancels the timers and the discovery subscription; used when the app closes.
    void dispose();

Q_SIGNALS:
    // Carries no detail about what changed, so receivers must read again whatever they show, and
    // may be called when none of it is different.
    void changed();

private:
    const ConnectionStatus& status() const { return connection_.status(); }
    const StationData& data() const { return feed_.data(); }
    // Every override setter goes through this, so the set is stored in a single place.
    void changeOverrides(const std::function<void(LocalOverrides&)>& change);

    // The declaration order is the construction order, and later members take references to
    // earlier ones: the connection needs the settings, the theme needs the connection, and the
    // feed needs all three. Destruction runs in reverse, so each part goes before what it uses.
    // Keep this order when adding members.
    PlatformServices platform_;
    Timings timings_;
    // The parts are also given this object as parent. As members they are destroyed before the
    // QObject base deletes its children, so none is deleted twice.
    DeviceSettings settings_;
    Connection connection_;
    ThemeState theme_;
    StationFeed feed_;
    // Turns true at the end of loadPreferences and is not turned back. The settings are readable
    // somewhat earlier, while the first connection attempt is still running.
    bool preferencesLoaded_ = false;
};

}  // namespace vorn
