#pragma once

#include "models/booking_match.h"
#include "models/catalog.h"
#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "models/stage_move.h"
#include "models/station_config.h"
#include "services/background_release.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>

#include <optional>

class QTimer;

namespace vorn {

class Clock;
class Connection;
class DeviceSettings;
class ThemeState;

// What the station shows from the Core: its queue and the viewed day, the schedule,
// the configuration, the hand-off of the customer data station, and the list of
// every registration for searches.
struct StationData {
    QList<Registration> queue;
    QList<Registration> registrations;  // all of the viewed day
    std::optional<OverviewStats> overview;
    std::optional<ScheduleData> schedule;
    StationConfig config;
    std::optional<CatalogData> catalog;
    EntitlementConfig entitlementConfig;
    std::optional<Registration> handoffRegistration;
    std::optional<PreBookOrder> handoffOrder;
    std::optional<QString> handoffTimestamp;
    // Why the customer last handed off could not be shown; cleared by the next one.
    std::optional<QString> handoffError;
    std::optional<QList<Registration>> allTimeList;

    bool operator==(const StationData&) const = default;
};

// A move the station asked for that did not go through: nothing was changed.
struct MoveFailure {
    StageMove move = StageMove::start;
    qint64 id = 0;
    QString message;  // what the station says

    bool operator==(const MoveFailure&) const = default;
};

// Keeps the station's data fresh while it is polled, and makes the station's moves.
// Every answer replaces what it brings whole; an answer from a backend replaced
// meanwhile, or for a day, station or hand-off no longer asked about, changes
// nothing. The connection's health is reported to the Connection.
class StationFeed : public QObject {
    Q_OBJECT
public:
    StationFeed(const Timings& timings, const Clock& clock, Connection& connection,
                DeviceSettings& settings, ThemeState& theme, QObject* parent = nullptr);
    ~StationFeed() override;

    const StationData& data() const { return data_; }
    // Shows data known from elsewhere, whole (a test, the gallery).
    void setData(StationData data);
    const std::optional<MoveFailure>& moveFailure() const { return moveFailure_; }

    // --- The viewed day and what it shows ------------------------------------------
    const std::optional<QString>& viewDateOverride() const { return viewDateOverride_; }
    bool viewingToday() const;
    // The view date, else today's date from the backend, else "".
    QString viewDate() const;
    // Only the host and the camera show the schedule and the walk-in button.
    bool showSchedule() const;
    bool showWalkIn() const;
    bool allTimeLoading() const { return allTimeLoading_; }

    // --- Polling ---------------------------------------------------------------------
    void startPolling();
    void stopPolling();
    bool isPolling() const { return dataTimer_ != nullptr; }
    QCoro::Task<> loadData();
    QCoro::Task<> loadHandoff();
    QCoro::Task<> loadSchedule();
    QCoro::Task<> loadConfig();

    // Sets the day viewed (none: today) and reloads its data and schedule.
    QCoro::Task<> setViewDate(std::optional<QString> date);
    // Follows another station's hand-offs, starting afresh.
    QCoro::Task<> setHandoffStation(QString station);

    // --- Moves and searches -------------------------------------------------------------
    // One move of a customer, under the request limit. Accepted: the data reloads.
    // Otherwise moveFailure() says why, until the next move or for a while; false.
    QCoro::Task<bool> move(StageMove move, qint64 id);
    // Throws CloudUnavailableException with the text to show when the lookup fails.
    QCoro::Task<QList<BookingMatch>> lookupBookings(QString query, bool byName);
    QCoro::Task<> ensureAllTimeRegistrationsLoaded();
    void invalidateAllTimeRegistrations() { allTimeLoadedAt_.reset(); }
    QCoro::Task<> refreshScheduleFromCloud();

Q_SIGNALS:
    void changed();

private:
    void notify() { Q_EMIT changed(); }
    // The connection came back with a poll: configuration and schedule are reloaded.
    void reloadAfterRecovery();
    // Fetches the customer a hand-off names; a failure is reported once.
    QCoro::Task<> loadHandoffCustomer(QString station, QString stamp, qint64 id);
    void showMoveFailure(StageMove move, qint64 id, QString message);

    // Makes `next` the list held in `held`; the list it replaces, if another, is
    // freed away from the UI thread.
    void replace(QList<Registration>& held, QList<Registration> next);

    const Timings& timings_;
    const Clock& clock_;
    Connection& connection_;
    DeviceSettings& settings_;
    ThemeState& theme_;

    StationData data_;
    std::optional<MoveFailure> moveFailure_;
    std::optional<QString> viewDateOverride_;
    std::optional<QDateTime> allTimeLoadedAt_;
    bool allTimeLoading_ = false;

    QTimer* dataTimer_ = nullptr;
    QTimer* configTimer_ = nullptr;
    QTimer* moveFailureTimer_;
    BackgroundRelease release_;
};

}  // namespace vorn
