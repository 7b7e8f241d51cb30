#pragma once

// What the station search shows and when it asks the cloud, decided apart from
// how it is drawn.

#include "models/booking_match.h"
#include "models/registration.h"
#include "models/registration_search.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// The search text as it is matched: lower-cased and trimmed.
QString searchQuery(const QString& input);

// When a change of the search text asks the cloud: an identifier soon after the
// last key, anything else of three characters or more after a longer pause.
enum class CloudLookup { none, identifier, name };

struct TypingPlan {
    bool loadAllTime = false;  // earlier days are searched: every registration is needed
    CloudLookup lookup = CloudLookup::none;

    bool operator==(const TypingPlan&) const = default;
};
TypingPlan typingPlan(const QString& query);

// Whether the cloud's answer has a place under the local results at all.
bool cloudPartApplies(const QString& query);

// Each local list stops at this many.
inline constexpr qsizetype maxLocalResults = 10;

// The grey second line of a local result: code and stage; for an earlier day's
// registration the day it was made goes between them.
QString resultLine(const Registration& registration, bool withDate);
// A cloud booking's name ("Booking" when it has none) and its grey line: code,
// date and start time, status.
QString cloudTitle(const BookingMatch& match);
QString cloudLine(const BookingMatch& match);

// Everything the result area reads at one moment.
struct SearchFacts {
    QString query;
    QList<Registration> registrations;  // the viewed day's
    // Of every day's registrations (empty until they are loaded); none: no
    // earlier days.
    const RegistrationSearchIndex* allTime = nullptr;
    QString today;                      // "YYYY-MM-DD", or "" without a backend
    bool searchingCloud = false;
    std::optional<QString> cloudRefusal;
    QList<BookingMatch> cloudMatches;
    bool lastLookupByName = false;
    bool hasCloudStatus = false;
};

struct SearchResults {
    enum class Cloud { hidden, checking, refused, found };

    QList<Registration> today;
    QList<Registration> previousDays;
    Cloud cloud = Cloud::hidden;
    QString refusal;      // when refused
    QString cloudHeader;  // when found: "FOUND BY NAME" or "FOUND IN THE CLOUD"
    QList<BookingMatch> cloudMatches;
    QString noMatches;  // the line shown when nothing else is; empty: none

    bool operator==(const SearchResults&) const = default;
};
SearchResults searchResults(const SearchFacts& facts);

}  // namespace vorn
