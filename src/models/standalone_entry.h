#pragma once

// The records of Standalone mode: one guest of the walk-in queue and the choice of
// the add form's fields.

#include "json/json_readers.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace vorn {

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

}  // namespace vorn
