/*
 * Turns registrations, online bookings and the state of a search into the texts and actions the
 * kiosk shows. A typed text is normalised, matched against the day's registrations and, if none
 * matches, may qualify for a cloud lookup. Both sources end up as the same kind of row, whose
 * action tells the caller what a tap must do. Apart from the tap counter, the functions keep no
 * state between calls.
 */
#include "stations/kiosk_station_model.h"

#include "models/lookup_query.h"
#include "widgets/queue_card.h"

#include <QObject>

namespace vorn {

namespace {

const QString separator = QStringLiteral(" · ");

// Empty parts are dropped before joining, so a missing value never leaves a stray or doubled
// separator.
QString joined(const QStringList& parts, const QString& between)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present.append(part);
        }
    }
    return present.join(between);
}

}  // namespace

QString kioskQuery(const QString& typed)
{
    return typed.toLower().trimmed();
}

KioskMatch matchForRegistration(const Registration& r)
{
    // Any status other than "registered" counts as already checked in, so the row's text and its
    // action both hang on this one test.
    const bool waiting = r.status == u"registered";
    KioskMatch match;
    match.title = r.fullName().trimmed();
    match.detail = joined({shownCode(r), waiting ? QObject::tr("Tap to check in")
                                                 : QObject::tr("Already checked in")},
                          separator);
    match.action.kind = waiting ? KioskAction::Kind::checkIn : KioskAction::Kind::alreadyCheckedIn;
    match.action.registrationId = r.id;
    return match;
}

QString cloudDetail(const BookingMatch& m)
{
    // Keeps the first five characters, so "18:30:00" becomes "18:30"; a shorter value is treated
    // as no time at all.
    const QString time = m.startTime.size() >= 5 ? m.startTime.left(5) : QString();
    const QString when = joined({m.reservationDate, time}, QStringLiteral(" "));
    return joined({m.confirmationCode, when}, separator);
}

KioskMatch matchForBooking(const BookingMatch& m)
{
    KioskMatch match;
    match.title = m.fullName().isEmpty() ? QObject::tr("Your booking") : m.fullName();
    match.detail = cloudDetail(m);
    match.action.kind = KioskAction::Kind::booking;
    match.action.confirmationCode = m.confirmationCode;
    return match;
}

QList<KioskMatch> localMatches(const QList<Registration>& registrations, const QString& query)
{
    QList<KioskMatch> rows;
    for (const Registration& r : registrations) {
        // Tested before appending, so the list stops at the limit and earlier registrations win.
        if (rows.size() == maxKioskMatches) {
            break;
        }
        if (r.status != u"cancelled" && r.status != u"complete" && r.matchesQuery(query)) {
            rows.append(matchForRegistration(r));
        }
    }
    return rows;
}

bool asksCloud(const QString& query, qsizetype localMatchCount)
{
    // The length counts spaces too, so the query should have gone through kioskQuery first: " jo "
    // trims to two characters and stays local.
    return localMatchCount == 0 && query.size() >= minCloudQuery;
}

bool lookUpByName(const QString& query)
{
    return !isIdentifier(query);
}

KioskResultsView resultsView(const KioskStationState& s)
{
    using Body = KioskResultsView::Body;
    // A running search hides any rows or refusal still in the state.
    if (s.searching) {
        return {QObject::tr("Looking you up…"), Body::spinner};
    }
    const bool rows = !s.matches.isEmpty();
    const QString title = rows || !s.lookupRefused ? QObject::tr("Is this you?")
                                                   : QObject::tr("Please see a host");
    // A refusal shows only without rows; any match outranks it.
    if (!rows && s.lookupRefused) {
        return {title, Body::refused};
    }
    return {title, rows ? Body::rows : Body::nothingFound};
}

QString confirmTitle(const QString& name)
{
    // Simplifying also collapses tabs and repeated spaces, so "  Ana   Maria " greets "Ana", and a
    // blank name leaves no words.
    const QStringList words = name.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty()) {
        return QObject::tr("You're all set!");
    }
    return QObject::tr("You're all set, %1!").arg(words.first());
}

QString welcomeLine(const std::optional<QString>& eventName)
{
    if (!eventName || eventName->isEmpty()) {
        return QObject::tr("Welcome — we're glad you're here");
    }
    return QObject::tr("Welcome to %1").arg(*eventName);
}

bool ExitTapCounter::tap()
{
    // Counts before comparing: taps one to six return false, the seventh resets the count and
    // returns true.
    if (++taps_ < tapsToExit) {
        return false;
    }
    taps_ = 0;
    return true;
}

}  // namespace vorn
