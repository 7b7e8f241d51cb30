#pragma once

#include "json/json_readers.h"
#include "platform/preferences.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vorn {

class Clock;

// The order matters: a guest moves one place forward or back along it.
enum class StandaloneStatus { walkin, inProgress, resolved };

QString standaloneStatusName(StandaloneStatus status);
// Anything but one of the three names is a walk-in.
StandaloneStatus standaloneStatusFromName(const QString& name);

// What the add/edit form hands to the store: the guest's own details. The fields
// are in the order of the stored entry, so callers can name them with designated
// initialisers: `store.add({.name = name, .groupSize = 2})`.
struct StandaloneGuest {
    QString name{};
    std::optional<QString> email{};
    std::optional<QString> phone{};
    qint64 groupSize = 1;
    std::optional<QString> notes{};

    bool operator==(const StandaloneGuest&) const = default;
};

// One guest of the walk-in queue.
struct StandaloneEntry {
    QString id{};
    QString name{};
    std::optional<QString> email{};
    std::optional<QString> phone{};
    qint64 groupSize = 1;
    std::optional<QString> notes{};
    StandaloneStatus status = StandaloneStatus::walkin;
    QDateTime createdAt{};  // local time, millisecond precision

    // Every key, in the stored order; absent texts are written as null.
    Json toJson() const;
    // Throws JsonError when the object cannot be a guest (no text id, a text
    // field of another type). A missing or unreadable "created_at" takes
    // `readAt`.
    static StandaloneEntry fromJson(const Json& object, const QDateTime& readAt);

    StandaloneGuest guest() const { return {name, email, phone, groupSize, notes}; }
    void setGuest(StandaloneGuest guest);

    bool operator==(const StandaloneEntry&) const = default;
};

// Which optional fields the add form shows; the name is always shown.
struct StandaloneFields {
    bool email = false;
    bool phone = false;
    bool groupSize = true;
    bool notes = false;

    Json toJson() const;
    // Throws JsonError on a value that is not a bool.
    static StandaloneFields fromJson(const Json& object);

    bool operator==(const StandaloneFields&) const = default;
};

// The stamp written for "created_at": ISO 8601 local date-time with
// milliseconds and no zone.
QString standaloneStampText(const QDateTime& time);
// Reads a stamp leniently: date only, minutes or seconds, any number of
// fraction digits, "T" or a space, an optional "Z" or offset (then converted to
// local time). An invalid QDateTime when the text is not a date-time.
QDateTime parseStandaloneStamp(const QString& text);

// The whole data layer of Standalone mode: the walk-in queue and the choice of
// form fields, kept in the preference store. Every change notifies first and
// then saves; the operations complete when their save has; a save that did not
// reach the disk fails the operation with PreferencesWriteError after the change
// and the notification have happened.
class StandaloneStore : public QObject {
    Q_OBJECT
public:
    static inline const QString queueKey = QStringLiteral("standalone_queue");
    static inline const QString fieldsKey = QStringLiteral("standalone_fields");

    StandaloneStore(Preferences& preferences, const Clock& clock, QObject* parent = nullptr);

    // Reads the stored queue and fields once per run; later calls do nothing.
    QCoro::Task<> load();
    bool loaded() const { return loaded_; }

    // Every guest in the order they were added.
    QList<StandaloneEntry> entries() const { return queue_; }
    QList<StandaloneEntry> byStatus(StandaloneStatus status) const;
    // The first guest with that id.
    std::optional<StandaloneEntry> entry(const QString& id) const;

    QCoro::Task<StandaloneEntry> add(StandaloneGuest guest);
    // Replaces the guest's own details; status and time stay.
    QCoro::Task<> update(QString id, StandaloneGuest guest);
    QCoro::Task<> advance(QString id);
    QCoro::Task<> moveBack(QString id);
    // Removes every guest with that id.
    QCoro::Task<> remove(QString id);
    QCoro::Task<> clearResolved();

    // The settings page flips a flag here and then calls saveFields.
    StandaloneFields& fields() { return fields_; }
    const StandaloneFields& fields() const { return fields_; }
    // Stores the current fields, then notifies.
    QCoro::Task<> saveFields();

Q_SIGNALS:
    void changed();

private:
    QString nextId(const QDateTime& now);
    StandaloneEntry* find(const QString& id);
    void move(const QString& id, int steps);
    // Notifies, then writes the whole queue.
    void commitQueue();
    void readQueue(const QString& text, const QDateTime& readAt);
    void readFields(const QString& text);

    Preferences& preferences_;
    const Clock& clock_;
    QList<StandaloneEntry> queue_;
    StandaloneFields fields_;
    bool loaded_ = false;
    qint64 idSequence_ = 0;
};

}  // namespace vorn
