#pragma once

// What the check-in desk shows, decided apart from how it is drawn: the day's
// registrations split into sections by stage, the search and the previous visits,
// the estimated wait, the viewed day's label and the day before and after, the
// reservations about to start, and what each card and row says and offers.

#include "json/json_readers.h"
#include "models/registration.h"
#include "models/registration_search.h"
#include "models/schedule.h"
#include "models/station_config.h"
#include "widgets/station_marks.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vorn {

// The keys of the desk's sections: they fold the section and choose the cards'
// actions.
namespace hostkeys {
inline const QString checkedIn = QStringLiteral("checkedin");
inline const QString pending = QStringLiteral("pending");
inline const QString scheduled = QStringLiteral("scheduled");
inline const QString camera = QStringLiteral("camera");
inline const QString preview = QStringLiteral("preview");
inline const QString completed = QStringLiteral("completed");
inline const QString previousVisits = QStringLiteral("previous-visits");
}  // namespace hostkeys

// The fixed colours of the desk (the same in light and dark).
namespace hostcolors {
inline const QColor blue{0x00, 0x7A, 0xFF};
inline const QColor orange{0xFF, 0x95, 0x00};
inline const QColor purple{0x8B, 0x5C, 0xF6};
inline const QColor indigo{0x58, 0x56, 0xD6};
inline const QColor teal{0x30, 0xB0, 0xC7};
inline const QColor gray{0x8E, 0x8E, 0x93};
inline const QColor red{0xFF, 0x3B, 0x30};
inline const QColor green{0x34, 0xC7, 0x59};
}  // namespace hostcolors

// A section's title and dot colour by key.
QString hostSectionTitle(const QString& key);
QColor hostSectionDot(const QString& key);
// Whether rows of the section can be dragged (and moved from the keyboard).
bool hostSectionReorders(const QString& key);

// The search field's text as a search term: lower-cased and trimmed.
QString hostSearchTerm(const QString& text);
// `term` already lower-cased. Full name, code, sync id and e-mail in lower case,
// the phone as stored; an empty term matches everyone.
bool hostMatches(const Registration& registration, const QString& term);
// Two characters or more search earlier days too.
bool searchesAllDays(const QString& term);

// The day's registrations in the desk's sections. "no_show" is in none.
struct HostSections {
    QList<Registration> checkedIn;  // checked_in, elf_processed; by sortOrder
    QList<Registration> pending;    // registered; by sortOrder
    QList<Registration> camera;     // photographed
    QList<Registration> preview;    // previewing, checkout
    QList<Registration> completed;  // complete, cancelled

    const QList<Registration>& byKey(const QString& key) const;
    bool operator==(const HostSections&) const = default;
};
HostSections hostSections(const QList<Registration>& registrations, const QString& term);

// Whether the configuration shows a section of the desk; the three later stages
// can be hidden, the others always show.
bool hostSectionShown(const StationConfig& config, const QString& key);

// Earlier days' matches of a search of two characters or more: at most 10, in the
// order of the list.
QList<Registration> previousVisits(const QList<Registration>& allTime, const QString& term,
                                   const QString& today);
// The fields the desk searches: the station search's and the sync id.
inline constexpr RegistrationSearchIndex::Fields kHostSearchFields{.syncId = true};
// previousVisits over an index of every day's registrations.
QList<Registration> previousVisits(const RegistrationSearchIndex& allTime, const QString& term,
                                   const QString& today);

// The line under a previous visit's name: code (not the test code) and the day.
QString previousVisitLine(const Registration& registration);

// --- The estimated wait -------------------------------------------------------------------

struct WaitEstimate {
    QString text;  // "On Time", "~45 min", "~1 hr", "~1h 15m", "~3 hr"
    QColor color;  // green when on time, else orange
    bool operator==(const WaitEstimate&) const = default;
};
// From the pending registrations' reservation times (else creation times); none
// when no time can be read.
std::optional<WaitEstimate> estimatedWait(const QList<Registration>& pending, const QDateTime& now);
// The text of a wait in whole minutes (a multiple of 15).
QString waitText(int minutes);
// The minute of the day of a date-time text; `toLocal`: a time given in UTC or
// with an offset is taken in local time, otherwise the time as written.
std::optional<int> minuteOfDay(const QString& dateTime, bool toLocal);

// --- The viewed day -----------------------------------------------------------------------

// "Today", or the day as "Sat, Dec 6"; a text that is not a date, unchanged.
QString hostDateLabel(const QString& viewDate, bool viewingToday);
// The view date one day before (-1) or after (+1) the viewed one (now's day when
// it does not read as a date); none when that is today.
std::optional<QString> shiftedViewDate(const QString& viewDate, int days, const QDateTime& now,
                                       const QString& today);

// --- Reservations about to start ----------------------------------------------------------

enum class ScheduledRight {
    checkIn,       // a cloud booking: "Check In" (+ "Here" with early arrival)
    hereCheckIn,   // an arrived local reservation: the word "Here" and "Check In"
    status,        // only a status text
    nothing,       // a cloud booking without a confirmation code
};

struct ScheduledRow {
    QString key;  // stable across polls
    SlotReservation reservation;
    QString displayTime;
    QString meta;           // "2:05 PM · +2"
    ScheduledRight right = ScheduledRight::nothing;
    bool offerHere = false;  // with checkIn: early arrival is on
    QString statusText;      // with status
    bool operator==(const ScheduledRow&) const = default;
};
// Every reservation of a slot starting between now − 5 and now + 120 minutes
// (both included), in the schedule's order.
QList<ScheduledRow> scheduledRows(const std::optional<ScheduleData>& schedule,
                                  const QDateTime& now, const StationConfig& config);

// --- Cards ---------------------------------------------------------------------------------

enum class HostCardAction {
    checkInOrCancel,  // pending: "Check In" and "Cancel"
    notHere,          // checked in
    retake,           // camera, preview, completed
    returnToQueue,    // a cancelled registration
};

// What one registration card shows.
struct HostCardContent {
    std::optional<QColor> stripe;  // late red, else retake indigo, else the marker's
    std::optional<StationMarkerPayload> marker;  // only with colour coding on
    bool showKind = true;  // the walk-in or booked mark before the name
    bool walkIn = true;
    QString name;
    std::optional<MarkerRing> ring;
    std::optional<MarkPill> pill;
    bool test = false;
    bool retake = false;
    QString table;  // "Table 12", empty for none
    bool promo = false;
    bool editable = false;
    QString meta;          // time · code · "+N"
    QString packageChip;   // with booked items shown
    QStringList addedPackages;
    bool bookedLine = false;
    HostCardAction action = HostCardAction::notHere;
    QString stateText;       // "LATE", the stage, "Complete", "Cancelled"
    QColor stateColor;       // none (invalid): the theme's primary colour
    bool stateSecondary = false;  // "Complete" in the secondary text colour

    bool operator==(const HostCardContent&) const = default;
};
HostCardContent hostCardContent(const Registration& registration, const QString& sectionKey,
                                const StationConfig& config);

// The left part of a reservation's row, drawn as a card's: marks from its
// marker, no stripe and no walk-in mark; the package chip falls back to the
// order text.
HostCardContent scheduledContent(const ScheduledRow& row, const StationConfig& config);

// The detail page's actions from a card of the section: "Check In" on a pending
// card, "Not Here" on a checked-in one, none elsewhere.
enum class HostDetailAction { checkIn, notHere };
QList<HostDetailAction> hostDetailActions(const QString& sectionKey);

// --- Rescheduling -------------------------------------------------------------------------

// The old code offered for reuse: none for no code, an empty one or the test code.
std::optional<QString> reusableCode(const Registration& registration);
// The new walk-in of today for an earlier visit, with the old code when given.
Json rescheduleBody(const Registration& registration, const std::optional<QString>& code);

// Local Mode: the desk itself schedules reservations.
bool hostLocalMode(bool coordinated, bool lanSyncEnabled);
// Sections stand in two columns from this width on.
inline constexpr int hostTwoColumnWidth = 700;

}  // namespace vorn
