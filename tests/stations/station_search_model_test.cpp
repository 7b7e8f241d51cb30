// The station search's rules: when the cloud is asked, which local registrations
// show, and what the result area says.

#include "stations/station_search_model.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Pins down the station search with plain values and no network: which lookup a typed text calls
// for, what the result area holds, and how each result line reads. Small builders make
// registrations and bookings, and a fixture keeps the facts that the result tests adjust before
// running a query. Those facts last for the whole test, so a flag set for one query still holds
// for the next. The last two tests need no fixture, since they format single records.
Registration made(qint64 id, const char* first, const char* last, const char* createdAt,
                  const char* code = nullptr)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    r.createdAt = QString::fromLatin1(createdAt);
    if (code) {
        r.code = QString::fromLatin1(code);
    }
    return r;
}

// Keeps the list's order, so comparing the ids checks the sequence as well as the membership.
QList<qint64> ids(const QList<Registration>& list)
{
    QList<qint64> out;
    for (const Registration& r : list) {
        out.append(r.id);
    }
    return out;
}

// Sets only the code and names; a test that needs a date, time or status fills it in afterwards.
BookingMatch booking(const char* code, const char* first, const char* last)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(code);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    return m;
}

TEST(StationSearchTyping, WhatEachChangeStarts)
{
    // The first field turns true at two characters, while a name lookup needs three: "an" gives
    // none, "ann" gives name. Digits or an @ make the text an identifier instead, and a phone
    // number may keep its brackets, spaces and dash.
    EXPECT_EQ(typingPlan(QString()), (TypingPlan{false, CloudLookup::none}));
    EXPECT_EQ(typingPlan(QStringLiteral("a")), (TypingPlan{false, CloudLookup::none}));
    EXPECT_EQ(typingPlan(QStringLiteral("an")), (TypingPlan{true, CloudLookup::none}));
    EXPECT_EQ(typingPlan(QStringLiteral("ann")), (TypingPlan{true, CloudLookup::name}));
    EXPECT_EQ(typingPlan(QStringLiteral("abc123")), (TypingPlan{true, CloudLookup::identifier}));
    EXPECT_EQ(typingPlan(QStringLiteral("ana@example.com")),
              (TypingPlan{true, CloudLookup::identifier}));
    EXPECT_EQ(typingPlan(QStringLiteral("(555) 010-2233")),
              (TypingPlan{true, CloudLookup::identifier}));
    EXPECT_EQ(searchQuery(QStringLiteral("  Ana BERG ")), QStringLiteral("ana berg"));
}

// Registration 1 is in both lists on purpose, so a result that repeats today's people among the
// earlier days is caught.
class StationSearchResults : public ::testing::Test {
protected:
    StationSearchResults()
    {
        facts.today = QStringLiteral("2025-12-15");
        facts.registrations = {made(1, "Anna", "Berg", "2025-12-15T09:00:00", "K100"),
                               made(2, "Bo", "Ek", "2025-12-15T09:05:00", "K101")};
        allTime = {made(10, "Annika", "Lund", "2025-12-13T10:00:00", "K050"),
                   made(1, "Anna", "Berg", "2025-12-15T09:00:00", "K100")};
    }

    // Normalises the query and rebuilds the index on every call, so a test may change facts or
    // allTime beforehand and see the effect. The facts hold a pointer to the fixture's own index,
    // which therefore has to outlive the search.
    SearchResults with(const char* query)
    {
        facts.query = searchQuery(QString::fromUtf8(query));
        allTimeIndex.index(allTime);
        facts.allTime = &allTimeIndex;
        return searchResults(facts);
    }

    SearchFacts facts;
    QList<Registration> allTime;
    RegistrationSearchIndex allTimeIndex;
};

TEST_F(StationSearchResults, OneCharacterIsTodayOnlyTwoAddEarlierDays)
{
    const SearchResults one = with("a");
    EXPECT_EQ(ids(one.today), (QList<qint64>{1}));
    EXPECT_TRUE(one.previousDays.isEmpty());
    EXPECT_EQ(one.cloud, SearchResults::Cloud::hidden);
    EXPECT_TRUE(one.noMatches.isEmpty());

    const SearchResults two = with("an");
    EXPECT_EQ(ids(two.today), (QList<qint64>{1}));
    EXPECT_EQ(ids(two.previousDays), (QList<qint64>{10})) << "today's registration is not repeated";

    EXPECT_EQ(with(""), SearchResults{}) << "an empty query shows nothing at all";
}

TEST_F(StationSearchResults, EachLocalListStopsAtTen)
{
    // Fifteen entries go into each list, with ids 100 to 114 for today and 200 to 214 for earlier.
    // The ranges don't overlap, so only the limit can shorten either list.
    for (qint64 id = 100; id < 115; ++id) {
        facts.registrations.append(made(id, "Zed", "Today", "2025-12-15T10:00:00"));
        allTime.append(made(id + 100, "Zed", "Before", "2025-12-01T10:00:00"));
    }
    const SearchResults r = with("zed");
    EXPECT_EQ(r.today.size(), 10);
    EXPECT_EQ(r.today.first().id, 100) << "the first ten, in the list's order";
    EXPECT_EQ(r.previousDays.size(), 10);
    EXPECT_EQ(r.previousDays.first().id, 200);
}

TEST_F(StationSearchResults, CloudPartOnlyWhenNothingHereMatches)
{
    facts.searchingCloud = true;
    EXPECT_EQ(with("ann").cloud, SearchResults::Cloud::hidden) << "Anna matches here";
    EXPECT_EQ(with("an").cloud, SearchResults::Cloud::hidden) << "too short for the cloud";

    const SearchResults checking = with("zoe");
    EXPECT_EQ(checking.cloud, SearchResults::Cloud::checking);
    EXPECT_TRUE(checking.noMatches.isEmpty());

    // The same query moves from checking to found once the search flag is down and a booking is
    // present.
    facts.searchingCloud = false;
    facts.cloudMatches = {booking("MRD1", "Zoe", "Ng")};
    facts.lastLookupByName = true;
    const SearchResults byName = with("zoe");
    EXPECT_EQ(byName.cloud, SearchResults::Cloud::found);
    EXPECT_EQ(byName.cloudHeader, QStringLiteral("FOUND BY NAME"));
    EXPECT_EQ(byName.cloudMatches.size(), 1);

    // The header follows the kind of the last lookup, which is set by hand here.
    facts.lastLookupByName = false;
    EXPECT_EQ(with("zoe@example.com").cloudHeader, QStringLiteral("FOUND IN THE CLOUD"));
}

TEST_F(StationSearchResults, RefusalInPlaceOfNoMatches)
{
    facts.cloudRefusal = QStringLiteral("Mirandel can't be reached right now.");
    facts.hasCloudStatus = true;
    const SearchResults r = with("zoe");
    EXPECT_EQ(r.cloud, SearchResults::Cloud::refused);
    EXPECT_EQ(r.refusal, QStringLiteral("Mirandel can't be reached right now."));
    EXPECT_TRUE(r.noMatches.isEmpty());
}

TEST_F(StationSearchResults, NoMatchesWordedByWhetherTheCloudWasAsked)
{
    EXPECT_EQ(with("zoe").noMatches, QStringLiteral("No matches")) << "no cloud status yet";
    facts.hasCloudStatus = true;
    EXPECT_EQ(with("zoe").noMatches, QStringLiteral("No matches — here or in the cloud."));
    // The cloud status is still set from above, so the shorter wording comes from the query's
    // length alone: "zo" is one character short of a name lookup.
    EXPECT_EQ(with("zo").noMatches, QStringLiteral("No matches")) << "the cloud is not asked";
    EXPECT_EQ(with("z").noMatches, QStringLiteral("No matches"));
}

TEST(StationSearchLines, LocalTiles)
{
    Registration r = made(1, "Anna", "Berg", "2025-12-13T10:00:00", "K100");
    r.status = QStringLiteral("previewing");
    EXPECT_EQ(resultLine(r, false), QStringLiteral("K100 · Preview"));
    EXPECT_EQ(resultLine(r, true), QStringLiteral("K100 · 2025-12-13 · Preview"));
    // A display text takes precedence over the wording derived from status, which stays
    // "previewing" here.
    r.statusDisplay = QStringLiteral("With Santa");
    r.code = QStringLiteral("__TEST__");
    EXPECT_EQ(resultLine(r, false), QStringLiteral("With Santa")) << "the test code never shows";
    // A missing code or date takes its separator along, leaving no stray dot.
    r.code.reset();
    r.createdAt.clear();
    EXPECT_EQ(resultLine(r, true), QStringLiteral("With Santa"));
}

TEST(StationSearchLines, CloudTiles)
{
    BookingMatch m = booking("MRD-4821", "Zoe", "Ng");
    m.reservationDate = QStringLiteral("2025-12-15");
    m.startTime = QStringLiteral("14:30:00");
    m.status = QStringLiteral("booked");
    EXPECT_EQ(cloudTitle(m), QStringLiteral("Zoe Ng"));
    EXPECT_EQ(cloudLine(m), QStringLiteral("MRD-4821 · 2025-12-15 14:30 · booked"));

    // Times are cut to hours and minutes, so "14:30:00" shows as 14:30 and the five characters of
    // "09:05" are just enough. "2pm" is left out while the date stays.
    m.startTime = QStringLiteral("2pm");  // too short to be a time
    m.status.reset();
    EXPECT_EQ(cloudLine(m), QStringLiteral("MRD-4821 · 2025-12-15"));
    m.reservationDate.clear();
    m.startTime = QStringLiteral("09:05");
    m.confirmationCode.clear();
    EXPECT_EQ(cloudLine(m), QStringLiteral("09:05"));

    // A first name of only a space counts as blank, so the title falls back to a general word.
    EXPECT_EQ(cloudTitle(booking("X", " ", "")), QStringLiteral("Booking"));
}

}  // namespace
