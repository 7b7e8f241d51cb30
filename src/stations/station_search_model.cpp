/*
 * Turns the search text and a snapshot of facts into what the station search shows, keeping no
 * state between calls. searchQuery prepares the text, and the other functions neither trim nor
 * lower-case it again. typingPlan says what a change of text should load, and searchResults builds
 * the outcome, in which any local match keeps the cloud part hidden.
 */
#include "stations/station_search_model.h"

#include "models/lookup_query.h"
#include "widgets/queue_card.h"

#include <QObject>

namespace vorn {

namespace {

// Empty parts are skipped, so a missing code or status leaves no stray separator.
QString joined(const QStringList& parts)
{
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present.append(part);
        }
    }
    return present.join(QStringLiteral(" · "));
}

template <typename Keep>
QList<Registration> firstMatches(const QList<Registration>& list, const QString& query, Keep keep)
{
    QList<Registration> found;
    for (const Registration& r : list) {
        if (found.size() == maxLocalResults) {
            break;
        }
        if (keep(r) && r.matchesQuery(query)) {
            found.append(r);
        }
    }
    return found;
}

}  // namespace

QString searchQuery(const QString& input)
{
    return input.toLower().trimmed();
}

TypingPlan typingPlan(const QString& query)
{
    TypingPlan plan;
    plan.loadAllTime = query.size() > 1;
    // Identifiers are tested first, so a short one still gets a lookup. Other text needs three
    // characters: "an" only loads earlier days, "ann" also plans a lookup by name.
    if (isIdentifier(query)) {
        plan.lookup = CloudLookup::identifier;
    } else if (query.size() > 2) {
        plan.lookup = CloudLookup::name;
    }
    return plan;
}

// True exactly when typingPlan plans a lookup; keep the two conditions in step.
bool cloudPartApplies(const QString& query)
{
    return isIdentifier(query) || query.size() >= 3;
}

QString resultLine(const Registration& r, bool withDate)
{
    return joined({shownCode(r), withDate ? r.createdDate() : QString(), r.statusText()});
}

QString cloudTitle(const BookingMatch& match)
{
    const QString name = match.fullName();
    return name.isEmpty() ? QObject::tr("Booking") : name;
}

QString cloudLine(const BookingMatch& match)
{
    // "18:30:00" is cut to "18:30"; anything under five characters is dropped, and trimming then
    // removes the space left beside the date.
    const QString time = match.startTime.size() >= 5 ? match.startTime.left(5) : QString();
    const QString when = QStringList{match.reservationDate, time}.join(u' ').trimmed();
    return joined({match.confirmationCode, when, match.status.value_or(QString())});
}

SearchResults searchResults(const SearchFacts& f)
{
    SearchResults out;
    if (f.query.isEmpty()) {
        return out;
    }
    out.today = firstMatches(f.registrations, f.query, [](const Registration&) { return true; });
    if (f.query.size() > 1 && f.allTime) {
        out.previousDays = f.allTime->firstMatchesNotMadeOn(f.query, f.today, maxLocalResults);
    }
    const bool localEmpty = out.today.isEmpty() && out.previousDays.isEmpty();
    const bool cloudApplies = cloudPartApplies(f.query);
    if (localEmpty && cloudApplies) {
        // The order matters: a running lookup hides an earlier refusal or earlier matches, and a
        // refusal hides matches.
        if (f.searchingCloud) {
            out.cloud = SearchResults::Cloud::checking;
        } else if (f.cloudRefusal) {
            out.cloud = SearchResults::Cloud::refused;
            out.refusal = *f.cloudRefusal;
        } else if (!f.cloudMatches.isEmpty()) {
            out.cloud = SearchResults::Cloud::found;
            out.cloudHeader = f.lastLookupByName ? QObject::tr("FOUND BY NAME")
                                                 : QObject::tr("FOUND IN THE CLOUD");
            out.cloudMatches = f.cloudMatches;
        }
    }
    if (localEmpty && out.cloud == SearchResults::Cloud::hidden) {
        // The cloud is mentioned only if the query qualifies for a lookup and a cloud status is
        // known.
        out.noMatches = cloudApplies && f.hasCloudStatus
                            ? QObject::tr("No matches — here or in the cloud.")
                            : QObject::tr("No matches");
    }
    return out;
}

}  // namespace vorn
