// What the kiosk offers for a search: the rows of the day's registrations and of
// online bookings, when the cloud is asked and how, the results card's title and
// body, the confirmation's greeting and the count of the hidden exit taps.

#include "qt_printers.h"
#include "stations/kiosk_station_model.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// Names are read as UTF-8 and the status as Latin-1. Without a code argument the registration has
// none, which differs from an empty code.
Registration registration(qint64 id, const char* first, const char* last, const char* status,
                          std::optional<QString> code = std::nullopt)
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QString::fromUtf8(last);
    r.status = QString::fromLatin1(status);
    r.code = code;
    return r;
}

TEST(KioskModel, ARegistrationOffersCheckInOnlyWhileRegistered)
{
    // The row's second line is the code, a middle dot and the hint. The action carries
    // registration id 4 and no booking code.
    const KioskMatch waiting =
        matchForRegistration(registration(4, "Anna", "Berg", "registered", QStringLiteral("K7Q")));
    EXPECT_EQ(waiting.title, QStringLiteral("Anna Berg"));
    EXPECT_EQ(waiting.detail, QStringLiteral("K7Q · Tap to check in"));
    EXPECT_EQ(waiting.action, (KioskAction{KioskAction::Kind::checkIn, 4, {}}));

    // Any later stage counts as checked in. The test code is left out of the second line, which
    // then holds the hint alone.
    const KioskMatch further =
        matchForRegistration(registration(5, "Bo", "Ek", "photographed", QStringLiteral("__TEST__")));
    EXPECT_EQ(further.detail, QStringLiteral("Already checked in")) << "no test code shown";
    EXPECT_EQ(further.action.kind, KioskAction::Kind::alreadyCheckedIn);

    // An empty last name must not leave a blank at the end of the title.
    EXPECT_EQ(matchForRegistration(registration(6, "Cy", "", "checked_in")).title, QStringLiteral("Cy"));
}

TEST(KioskModel, TheDaysMatchesLeaveOutTheFinishedAndStopAtEight)
{
    // Three guests are called Anna, but the complete and the cancelled one drop out. The
    // checked-in one stays, so that she learns she is already checked in.
    QList<Registration> day = {registration(1, "Anna", "Berg", "complete"),
                               registration(2, "Anna", "Lund", "cancelled"),
                               registration(3, "Anna", "Ek", "checked_in"),
                               registration(4, "Bo", "Ek", "registered")};
    QList<KioskMatch> rows = localMatches(day, QStringLiteral("anna"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].action.registrationId, 3);
    EXPECT_EQ(rows[0].detail, QStringLiteral("Already checked in"));

    QList<Registration> many;
    for (qint64 id = 1; id <= 12; ++id) {
        many.append(registration(id, "Noel", "Winter", "registered"));
    }
    rows = localMatches(many, QStringLiteral("noel"));
    // All twelve match, and the list is cut after id 8 without being sorted again.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.last().action.registrationId, 8) << "the first eight, in order";
}

// One booking and the line it should give. An empty string stands for a value the booking lacks,
// and name only labels the case in the test output.
struct DetailCase {
    const char* name;
    const char* code;
    const char* date;
    const char* time;
    const char* detail;
};

class CloudDetailTest : public ::testing::TestWithParam<DetailCase> {};

TEST_P(CloudDetailTest, CodeThenDateAndHoursAndMinutes)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(GetParam().code);
    m.reservationDate = QString::fromLatin1(GetParam().date);
    m.startTime = QString::fromLatin1(GetParam().time);
    // The expected text is decoded as UTF-8 because it contains the middle dot; the three inputs
    // are plain ASCII.
    EXPECT_EQ(cloudDetail(m), QString::fromUtf8(GetParam().detail));
}

// Seconds are cut, so "14:30:00" shows as 14:30. "9:05" lacks the leading zero and is left out,
// leaving just code and date. A missing part also takes its separator with it. The lambda at the
// end turns each name into a test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Bookings, CloudDetailTest,
    ::testing::Values(DetailCase{"seconds", "MX42", "2025-12-15", "14:30:00", "MX42 · 2025-12-15 14:30"},
                      DetailCase{"minutes", "MX42", "2025-12-15", "09:05", "MX42 · 2025-12-15 09:05"},
                      DetailCase{"short_time", "MX42", "2025-12-15", "9:05", "MX42 · 2025-12-15"},
                      DetailCase{"no_date", "MX42", "", "14:30:00", "MX42 · 14:30"},
                      DetailCase{"no_code", "", "2025-12-15", "14:30:00", "2025-12-15 14:30"},
                      DetailCase{"nothing", "", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KioskModel, ABookingWithoutANameIsTheGuestsOwn)
{
    BookingMatch m;
    m.confirmationCode = QStringLiteral("MX42");
    EXPECT_EQ(matchForBooking(m).title, QStringLiteral("Your booking"));
    // A booking is identified by its confirmation code, so the registration id in the action stays
    // 0.
    EXPECT_EQ(matchForBooking(m).action, (KioskAction{KioskAction::Kind::booking, 0, QStringLiteral("MX42")}));
    m.firstName = QStringLiteral("Mary Anne");
    m.lastName = QStringLiteral("Smith");
    EXPECT_EQ(matchForBooking(m).title, QStringLiteral("Mary Anne Smith"));
}

// The query is raw, as a guest would type it. The value of byName matters only where asksCloud is
// true.
struct LookupCase {
    const char* query;
    qsizetype localMatches;
    bool asksCloud;
    bool byName;
};

class KioskLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(KioskLookupTest, CloudIsAskedOnlyWithoutLocalRowsAndByNameUnlessAnIdentifier)
{
    // The query is cleaned first, so the length that counts is the one without outer blanks: "
    // Ann  " has three characters and is asked, "an" has two and is not.
    const QString query = kioskQuery(QString::fromUtf8(GetParam().query));
    EXPECT_EQ(asksCloud(query, GetParam().localMatches), GetParam().asksCloud);
    if (GetParam().asksCloud) {
        EXPECT_EQ(lookUpByName(query), GetParam().byName);
    }
}

// "anna" is long enough but has two local rows, so the cloud is left alone. "abc123" and "abcdef"
// differ only in their digits, which make the first an identifier and leave the second a name. The
// mail address and the phone number are identifiers too.
INSTANTIATE_TEST_SUITE_P(
    Queries, KioskLookupTest,
    ::testing::Values(LookupCase{"an", 0, false, true},
                      LookupCase{"  Ann  ", 0, true, true},
                      LookupCase{"anna", 2, false, true},
                      LookupCase{"abc123", 0, true, false},
                      LookupCase{"abcdef", 0, true, true},
                      LookupCase{"Anna Berg", 0, true, true},
                      LookupCase{"a@b.c", 0, true, false},
                      LookupCase{"(555) 123-4567", 0, true, false}));

TEST(KioskModel, ResultsCardSaysWhatTheSearchCameTo)
{
    using Body = KioskResultsView::Body;
    // One state is changed step by step and keeps its earlier values, so each expectation also
    // shows which flag outranks the others.
    KioskStationState s;
    s.phase = KioskPhase::results;
    s.searching = true;
    EXPECT_EQ(resultsView(s), (KioskResultsView{QStringLiteral("Looking you up…"), Body::spinner}));
    s.searching = false;
    EXPECT_EQ(resultsView(s), (KioskResultsView{QStringLiteral("Is this you?"), Body::nothingFound}));
    s.lookupRefused = true;
    EXPECT_EQ(resultsView(s), (KioskResultsView{QStringLiteral("Please see a host"), Body::refused}));
    // The refusal flag is still set here, yet the rows win: a guest who was found is not sent to a
    // host.
    s.matches = {KioskMatch{QStringLiteral("Anna Berg"), {}, {}}};
    EXPECT_EQ(resultsView(s), (KioskResultsView{QStringLiteral("Is this you?"), Body::rows}));
}

TEST(KioskModel, GreetingsUseTheFirstWordOfTheName)
{
    // Only the first word is greeted, outer blanks are ignored, and a name made of blanks gives
    // the greeting without a name.
    EXPECT_EQ(confirmTitle(QStringLiteral("Mary Anne Smith")), QStringLiteral("You're all set, Mary!"));
    EXPECT_EQ(confirmTitle(QStringLiteral("  Cher ")), QStringLiteral("You're all set, Cher!"));
    EXPECT_EQ(confirmTitle(QStringLiteral(" ")), QStringLiteral("You're all set!"));
    EXPECT_EQ(welcomeLine(QStringLiteral("Santa's Grotto")), QStringLiteral("Welcome to Santa's Grotto"));
    EXPECT_EQ(welcomeLine(std::nullopt), QStringLiteral("Welcome — we're glad you're here"));
    // An empty venue name counts like a missing one, so the line never ends after "Welcome to".
    EXPECT_EQ(welcomeLine(QString()), QStringLiteral("Welcome — we're glad you're here"));
}

TEST(KioskModel, TheSeventhTapCompletesTheExitAndStartsTheCountAgain)
{
    ExitTapCounter taps;
    // Taps one to six report false. The seventh reports true and sets the count back to 0, so a
    // further exit needs seven new taps.
    for (int i = 1; i < 7; ++i) {
        EXPECT_FALSE(taps.tap()) << i;
    }
    EXPECT_TRUE(taps.tap());
    EXPECT_EQ(taps.taps(), 0);
    // Six taps followed by clear: had the count survived, the next tap would be the seventh and
    // report true.
    for (int i = 0; i < 6; ++i) {
        taps.tap();
    }
    taps.clear();
    EXPECT_FALSE(taps.tap()) << "a pause loses the taps before it";
}

}  // namespace
