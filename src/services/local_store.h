#pragma once

#include "json/json_readers.h"
#include "models/overview_stats.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "models/stage_move.h"
#include "services/local_store_file.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace vorn {

class Clock;
class Preferences;

// The event's registrations kept on the device, for Local Mode: the same JSON
// objects the Core sends, numbered here, given photo codes from a counter and
// moved through the visit's stages by fixed rules. The station queues, the
// overview counts and the day's schedule are derived from them. "Today" is the
// clock's local date at the moment of each call.
//
// The store keeps its three keys ("local_store_registrations",
// "local_store_next_id", "local_store_next_code") in a preference file of its own
// (LocalStoreFile), saved off the UI thread after every change. The keys are read
// from the app's preference store instead while that file has never been written.
//
// Everything here runs on the UI thread.
class LocalStore {
public:
    LocalStore(Preferences& preferences, const Clock& clock, QString stateFile);
    // Puts the newest state on disk before it goes.
    ~LocalStore();

    LocalStore(const LocalStore&) = delete;
    LocalStore& operator=(const LocalStore&) = delete;

    bool isLoaded() const { return loaded_; }
    // Reads the stored state, once per run: later calls do nothing. Unreadable
    // stored registrations are ignored (the list stays as it is); the counters
    // are read all the same.
    QCoro::Task<> load();

    // --- Reads -------------------------------------------------------------------
    // Records whose stored object is not a readable registration are left out.
    QList<Registration> getAllRegistrations() const;
    // Records created on `date` ("YYYY-MM-DD"), by sort order.
    QList<Registration> getRegistrationsForDate(const QString& date) const;
    // Today's records for one station type, by sort order; every one of today's
    // records for a station without a queue of its own.
    QList<Registration> getQueue(const QString& stationType) const;
    OverviewStats getOverview() const;
    // The next photo code without using it up: at least three digits.
    QString getNextCode() const;
    // Today's 96 five-minute slots from 09:00 to 16:55, filled from the records'
    // reservation times.
    ScheduleData generateSchedule() const;

    // --- Changes -------------------------------------------------------------------
    // Stores a new record made from the request and returns it. Throws JsonError
    // when a request value has the wrong type; the id is used up all the same.
    Registration createRegistration(const Json& request);
    // True when a record with the id was found and changed. `advance` and
    // `returnToQueue` follow the fixed stage rules and change nothing when the
    // record's status has no such step.
    bool move(StageMove move, qint64 id);
    bool reassign(qint64 id, const QString& station);

    // --- For tests and tools -------------------------------------------------------
    qint64 nextId() const { return nextId_; }
    qint64 nextCode() const { return nextCode_; }
    // The stored objects as they are saved, in creation order.
    QList<Json> storedObjects() const;
    // Blocks until every save started so far has reached the disk or failed.
    void waitForSaves() { file_.waitForSaves(); }
    // Called on the writer thread with the number of each save once it is on
    // disk; saves are numbered 1, 2, ... in the order they start.
    void setSavedHook(std::function<void(quint64 save)> hook);
    // Called on the changing thread with the number of each save just before the
    // writer may take it: the store already holds that save's state, and nothing
    // of it can be on disk yet.
    void setSaveStartingHook(std::function<void(quint64 save)> hook)
    {
        saveStartingHook_ = std::move(hook);
    }
    quint64 savesStarted() const { return saves_; }

private:
    struct Record {
        Json object;
        std::optional<Registration> registration;  // none when the object is unreadable
        QString createdAt;                         // "" when absent
        // The time of day of the reservation, in minutes; none when there is none
        // or it is not a date-time. Read once: every schedule needs it.
        std::optional<int> reservedAt;
    };

    void replaceAll(const Json& list);
    void append(Json object, std::optional<Registration> registration);
    void put(qsizetype index, Json object);
    static Record recordFrom(Json object, std::optional<Registration> registration);

    // The readable records created on `date`, by sort order.
    QList<const Record*> recordsOn(const QString& date) const;
    static QList<Registration> copies(const QList<const Record*>& records);
    QString today() const;
    QString updatedAtNow() const;

    // Finds the record, applies the change to a copy, stamps "updated_at", saves.
    bool mutate(qint64 id, const std::function<void(Json&)>& change);
    // A stage move computed from the current status; false for no move.
    bool moveStage(qint64 id, bool forward);
    std::optional<qsizetype> indexOf(qint64 id) const;
    void save();

    Preferences& preferences_;
    const Clock& clock_;
    LocalStoreFile file_;
    QList<Record> records_;
    // The saved text of each record, beside `records_`: handing the whole list to
    // the writer is then a shared copy.
    QList<QByteArray> texts_;
    QHash<qint64, qsizetype> indexById_;  // the first record of each id
    qint64 nextId_ = 1;
    qint64 nextCode_ = 100;
    bool loaded_ = false;
    quint64 saves_ = 0;
    std::function<void(quint64 save)> saveStartingHook_;
};

}  // namespace vorn
