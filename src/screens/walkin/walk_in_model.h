#pragma once

#include "json/json_readers.h"
#include "models/field_config.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vorn {

// Who opens the walk-in sheet: the check-in desk (and the kiosk's sign-up), or the
// camera, which registers the guest and starts the photo at once.
enum class WalkInMode { host, capture };

QString walkInTitle(WalkInMode mode);
// The right-hand button: "Continue" while the form leads on to the opt-ins,
// otherwise the event's text or the mode's own.
QString walkInSubmitText(const WalkInForm& form, WalkInMode mode, bool continuesToOptIns);
QString walkInCancelText(const WalkInForm& form);
// The station name sent with a walk-in that overrides a matching booking.
QString overrideStationName(WalkInMode mode);

// The choices of the age-range field.
const QStringList& ageRangeOptions();

// Whether the first field configured under `key` is enabled.
bool walkInFieldEnabled(const WalkInForm& form, const QString& key);
// Whether a name must be entered: when no "name" field is configured, or the
// first one is required.
bool walkInNameRequired(const WalkInForm& form);
// The standard fields to show, in order. Each key shows once. A name the form
// requires is always shown, even when the event left it out or switched it off:
// a required input nobody can reach would keep every walk-in from being added.
QList<FormField> walkInRows(const WalkInForm& form);

// "First Child" … "Tenth Child", then "Child 11" and on. `index` counts from 0.
QString childHeading(int index);

// A full name split at its first space: "Mary Ann Smith" is Mary / Ann Smith; a
// single word is the first name alone.
std::pair<QString, QString> splitFullName(const QString& fullName);
// The trimmed, non-empty values joined with "; "; none when nothing is left.
std::optional<QString> joinChildren(const QStringList& values);

struct ChildEntry {
    QString name;
    QString age;
    QString wishlist;
};

// What the guest entered, as the sheet's inputs hold it.
struct WalkInEntries {
    // Text inputs by key ("first", "last", "fullname", "code", "email",
    // "custom:<key>", …); only the inputs the form shows.
    QList<std::pair<QString, QString>> texts;
    QList<ChildEntry> children;
    qint64 groupSize = 1;
    std::optional<QString> ageRange;
    std::optional<QString> petType;
    // Chosen value of each custom choice field, by field key ("" once cleared).
    QList<std::pair<QString, QString>> customSelections;
    // The guest's answer to each opt-in, by key.
    QList<std::pair<QString, bool>> optInAnswers;
    bool dataDeclined = false;

    QString text(const QString& key) const;
};

// One answer per opt-in with a text key, all false.
QList<std::pair<QString, bool>> initialOptInAnswers(const WalkInForm& form);

inline const QString emailOrPhoneRequired = QStringLiteral("Email or phone number is required");

// What pressing the submit button leads to.
struct WalkInVerdict {
    enum class Next { error, showOptIns, submit };
    Next next = Next::submit;
    QString error{};
};
WalkInVerdict validateWalkIn(const WalkInForm& form, const WalkInEntries& entries,
                             bool inOptInStep);

// The create request's body, keys in the Core's order.
Json walkInBody(const WalkInForm& form, const WalkInEntries& entries);

// The body key an input's key is sent under; none for keys that are shown only.
std::optional<QString> walkInBodyKey(const QString& inputKey);

}  // namespace vorn
