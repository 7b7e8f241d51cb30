#pragma once

// What the self check-in kiosk shows and what a tapped row does, decided apart
// from how it is drawn.

#include "models/booking_match.h"
#include "models/registration.h"
#include "services/timings.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// The kiosk's phases, in the order a guest meets them.
enum class KioskPhase { idle, entry, results, confirm };

// What choosing a result row does.
struct KioskAction {
    enum class Kind {
        checkIn,         // a registration of the day still "registered": check it in
        alreadyCheckedIn,  // further on already: confirm without asking the backend
        booking,         // an online booking: check it in by its confirmation code
    };
    Kind kind = Kind::alreadyCheckedIn;
    qint64 registrationId = 0;
    QString confirmationCode{};

    bool operator==(const KioskAction&) const = default;
};

// One result row.
struct KioskMatch {
    QString title{};
    QString detail{};  // may be empty
    KioskAction action{};

    bool operator==(const KioskMatch&) const = default;
};

// The rows of one search stop at this many.
inline constexpr qsizetype maxKioskMatches = 8;
// A query this long or longer may be looked up in the cloud.
inline constexpr qsizetype minCloudQuery = 3;

// The kiosk's timers, with the venue's values; tests shorten them.
struct KioskTimings {
    Millis inactivity = 60s;  // the entry and results phases go back to idle
    Millis confirm = 6s;      // the confirmation stays this long
    Millis exitTap = 1s;      // the longest pause between the hidden exit taps
    Millis exitHold = 5s;     // the press that stands in for the PIN without a Core
};

// What the kiosk shows apart from its entry field.
struct KioskStationState {
    KioskPhase phase = KioskPhase::idle;
    bool searching = false;
    QList<KioskMatch> matches{};
    bool lookupRefused = false;
    QString confirmName{};
    QString confirmMessage{};

    bool operator==(const KioskStationState&) const = default;
};

// The typed text as it is searched: lower-cased and trimmed.
QString kioskQuery(const QString& typed);

// The row of a registration of the day.
KioskMatch matchForRegistration(const Registration& registration);
// The grey line of an online booking: its code, then the date and the start time
// (hours and minutes), each left out with its separator when empty.
QString cloudDetail(const BookingMatch& match);
KioskMatch matchForBooking(const BookingMatch& match);

// The day's registrations that match the query, leaving out the cancelled and the
// complete, at most `maxKioskMatches` of them.
QList<KioskMatch> localMatches(const QList<Registration>& registrations, const QString& query);

// The cloud is asked only when nothing of the day matched and the query is long
// enough to mean someone; it is then looked up by name unless it is an identifier.
bool asksCloud(const QString& query, qsizetype localMatchCount);
bool lookUpByName(const QString& query);

// The results card at one moment.
struct KioskResultsView {
    enum class Body { spinner, refused, rows, nothingFound };
    QString title;
    Body body = Body::spinner;

    bool operator==(const KioskResultsView&) const = default;
};
KioskResultsView resultsView(const KioskStationState& state);

// "You're all set, " and the first word of the name, or "You're all set!".
QString confirmTitle(const QString& name);
// "Welcome to " and the event, or the general welcome without one.
QString welcomeLine(const std::optional<QString>& eventName);

// Counts the hidden corner taps that lead staff out of the kiosk: seven, each
// within the tap window of the one before. The caller clears it when the window
// passes without a tap.
class ExitTapCounter {
public:
    static constexpr int tapsToExit = 7;

    // True on the tap that completes the gesture (the count starts again).
    bool tap();
    void clear() { taps_ = 0; }
    int taps() const { return taps_; }

private:
    int taps_ = 0;
};

}  // namespace vorn
