#pragma once

#include "json/json_readers.h"
#include "models/standalone_entry.h"
#include "platform/preferences.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace vorn {

class Clock;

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
