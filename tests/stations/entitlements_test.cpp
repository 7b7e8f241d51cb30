// The entitlements desk: which customers it lists, and the detail page's counts
// and its ways to add more, with their enabled rules and messages.

#include "kit/button.h"
#include "kit/empty_state.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/section_header.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "order_api.h"
#include "qt_printers.h"
#include "run_task.h"
#include "station_fixture.h"
#include "station_harness.h"
#include "stations/entitlements_model.h"
#include "stations/entitlements_page.h"
#include "stations/entitlements_station.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

using namespace vorn;
using namespace vorn::test;

namespace {

// Builds a record with the fixed last name Berg. A null code leaves the field as constructed,
// while "" stores an empty text, so both forms of a missing code can be tested. The default status
// is the one that the desk lists without a search.
Registration customer(qint64 id, const char* first, const char* code,
                      const char* status = "complete")
{
    Registration r;
    r.id = id;
    r.firstName = QString::fromUtf8(first);
    r.lastName = QStringLiteral("Berg");
    if (code) {
        r.code = QString::fromUtf8(code);
    }
    r.status = QString::fromUtf8(status);
    return r;
}

QList<qint64> ids(const QList<Registration>& rows)
{
    QList<qint64> out;
    for (const Registration& r : rows) {
        out.append(r.id);
    }
    return out;
}

TEST(EntitlementRows, CompletedTodayOrEveryMatchOnce)
{
    // Bo is still checked in today but complete in the all-time list, and only today's record has
    // an e-mail address. The checks below can therefore tell which of the two records was used.
    Registration waiting = customer(2, "Bo", "B2", "checked_in");
    waiting.email = QStringLiteral("BO@example.com");
    const QList<Registration> today = {customer(1, "Ana", "A1"), waiting, customer(3, "Cy", "C3")};
    const QList<Registration> allTime = {customer(9, "Anika", "OLD9"), customer(1, "Ana", "A1"),
                                         customer(2, "Bo", "B2", "complete")};

    // Without a query only today's completed customers are listed. Bo is left out although the
    // all-time list has him as complete, and Anika is left out because she is not among today's.
    EXPECT_EQ(ids(entitlementRows(QString(), today, allTime)), (QList<qint64>{1, 3}));
    EXPECT_EQ(ids(entitlementRows(QStringLiteral("   "), today, allTime)), (QList<qint64>{1, 3}));
    // The query is trimmed and compared without regard to case, so " AN " finds Ana and Anika.
    // Ana's second record is dropped by its id.
    EXPECT_EQ(ids(entitlementRows(QStringLiteral(" AN "), today, allTime)), (QList<qint64>{1, 9}))
        << "today's first, then earlier days', each customer once";
    EXPECT_EQ(ids(entitlementRows(QStringLiteral("example"), today, allTime)), QList<qint64>{2})
        << "by e-mail, whatever the stage, and the day's record wins";
    // This matches the code OLD9, so codes are searched along with names and e-mail addresses.
    EXPECT_EQ(ids(entitlementRows(QStringLiteral("old"), today, allTime)), QList<qint64>{9});
    // First and last name are matched as one text with a space between them, so a query may run
    // across both. "Anika Berg" does not contain "ana berg".
    EXPECT_EQ(ids(entitlementRows(QStringLiteral("ana berg"), today, allTime)), QList<qint64>{1});

    // An id's first record counts, even when a later one of earlier days matches.
    Registration called = customer(7, "Zed", "Z7");
    called.phone = QStringLiteral("555 0101");
    const QList<Registration> twice = {called, customer(7, "Anouk", "Z7"), customer(8, "Ann", "")};
    // Zed comes first for id 7 and does not match "an", which settles that id: Anouk matches but
    // has the same id and is not taken. Ann, with id 8, is the only result.
    EXPECT_EQ(ids(entitlementRows(QStringLiteral("an"), {}, twice)), QList<qint64>{8});
    EXPECT_TRUE(entitlementRows(QStringLiteral("555"), {}, twice).isEmpty())
        << "the phone is not searched";
}

TEST(EntitlementTexts, CodesMessagesAndPresets)
{
    // The test code, an empty code and an absent code all count as having no code.
    EXPECT_FALSE(hasEntitlementCode(customer(1, "A", "__TEST__")));
    EXPECT_FALSE(hasEntitlementCode(customer(1, "A", "")));
    EXPECT_FALSE(hasEntitlementCode(customer(1, "A", nullptr)));
    EXPECT_EQ(codeLine(customer(1, "A", "__TEST__")), QStringLiteral("Walk-in — no photo code"));
    EXPECT_EQ(codeLine(customer(1, "A", "P7")), QStringLiteral("P7"));

    EXPECT_EQ(addedMessage(1), QStringLiteral("Added 1 entitlement."));
    EXPECT_EQ(addedMessage(5), QStringLiteral("Added 5 entitlements."));
    EXPECT_EQ(presetAccessibleName(1), QStringLiteral("Add 1 entitlement"));
    EXPECT_EQ(presetAccessibleName(10), QStringLiteral("Add 10 entitlements"));

    EntitlementConfig config;
    config.presetValues = {};
    // An empty preset list falls back to a single amount of 1, so the page still has a button to
    // offer.
    EXPECT_EQ(presetAmounts(config), QList<qint64>{1});
    // The top of the slider is never below 1: maxima of 0 and -3 are raised to 1, while 1 and 25
    // stay as they are.
    for (const auto& [max, top] : {std::pair<qint64, qint64>{0, 1}, {-3, 1}, {1, 1}, {25, 25}}) {
        config.sliderMax = max;
        EXPECT_EQ(sliderTop(config), top) << max;
    }
}

class EntitlementsTest : public StationTest {
protected:
    EntitlementsTest()
    {
        // The fake backend answers with what a test puts into it and records the calls it gets, so
        // tests can check both what the page shows and what it asked for.
        orders = std::make_shared<OrderApi>(platform.clock);
        state->connection().useBackend(orders);
        // The desk is on for each test of this fixture; the test of the turned-off state switches
        // it off itself.
        setConfig([](EntitlementConfig& c) { c.enabled = true; });
    }

    template <typename Edit>
    void setConfig(Edit&& edit)
    {
        editData(*state, [&](StationData& d) { edit(d.entitlementConfig); });
    }

    static Entitlements answer(qint64 available, qint64 purchased, qint64 used, bool ok = true)
    {
        Entitlements e;
        e.ok = ok;
        e.available = available;
        e.purchased = purchased;
        e.used = used;
        // The exists flag follows ok. A test that needs a good answer without a record has to
        // clear it afterwards.
        e.exists = ok;
        return e;
    }

    EntitlementsDetailPage* openDetail(const Registration& r)
    {
        auto* page = open(new EntitlementsDetailPage(*state, r));
        // Lets the page's first count read finish, so callers get the page with its counts or its
        // error already shown.
        settle();
        return page;
    }

    std::shared_ptr<OrderApi> orders;
};

TEST_F(EntitlementsTest, TurnedOffShowsOnlyThatWhateverTheSearch)
{
    setConfig([](EntitlementConfig& c) { c.enabled = false; });
    auto* station = open(new EntitlementsStation(*state));
    // The text is set while the desk is off, to show that a search cannot bring the list back.
    station->searchField()->setText(QStringLiteral("ana"));
    station->renderNow();
    EXPECT_TRUE(station->showsTurnedOff());
    EXPECT_FALSE(station->searchField()->isVisible());

    setConfig([](EntitlementConfig& c) { c.enabled = true; });
    // The same station object picks up the new configuration on its next render; it need not be
    // opened again.
    station->renderNow();
    EXPECT_FALSE(station->showsTurnedOff());
    EXPECT_TRUE(station->searchField()->isVisible());
}

TEST_F(EntitlementsTest, SearchingFetchesEveryDayFromTheSecondLetter)
{
    editData(*state, [](StationData& d) {
        d.registrations = {customer(1, "Ana", "A1"), customer(2, "Bo", "B2", "checked_in")};
    });
    orders->allTime = {customer(9, "Anika", "OLD9"), customer(1, "Ana", "A1")};
    auto* station = open(new EntitlementsStation(*state));
    EXPECT_EQ(station->heading()->title(), QStringLiteral("Completed Customers"));
    EXPECT_EQ(station->shownIds(), QList<qint64>{1});

    QTest::keyClicks(station->searchField(), QStringLiteral("a"));
    settle();
    station->renderNow();
    EXPECT_EQ(orders->allTimeFetches, 0) << "one letter fetches nothing";
    EXPECT_EQ(station->heading()->title(), QStringLiteral("Search Results"));
    // One letter already filters today's customers: "a" is in Ana but not in Bo Berg or B2. Only
    // the fetch of earlier days waits for a second letter.
    EXPECT_EQ(station->shownIds(), QList<qint64>{1});

    QTest::keyClicks(station->searchField(), QStringLiteral("n"));
    settle();
    station->renderNow();
    EXPECT_EQ(orders->allTimeFetches, 1);
    EXPECT_EQ(station->shownIds(), (QList<qint64>{1, 9})) << "Ana once, then Anika";

    // The field now holds "anzz", which matches neither customer, so the empty state has to
    // replace the cards.
    QTest::keyClicks(station->searchField(), QStringLiteral("zz"));
    station->renderNow();
    EXPECT_TRUE(station->emptyState()->isVisible());
    EXPECT_TRUE(station->emptyState()->findChildren<ThemedLabel*>().size() > 0);
}

TEST_F(EntitlementsTest, ASearchMatchingHundredsBuildsTheirCardsAsThePageScrolls)
{
    QList<Registration> season;
    QList<qint64> every;
    for (qint64 id = 1; id <= 500; ++id) {
        // All 500 share one name and one code, so "berg" matches each of them and only the ids
        // tell the cards apart. The ids run from 1 without gaps, which the focus check below
        // relies on.
        season.append(customer(id, "Ana", "C"));
        every.append(id);
    }
    orders->allTime = season;
    auto* station = open(new EntitlementsStation(*state));
    QTest::keyClicks(station->searchField(), QStringLiteral("berg"));
    settle();
    station->renderNow();
    const QList<qint64> first = station->shownIds();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_LT(first.size(), 200) << "a keystroke builds a screenful and some, not every match";
    // The cards built first must be the beginning of the full result, with nothing skipped or
    // reordered.
    EXPECT_EQ(first, every.first(first.size()));

    // From the keyboard: tabbing down the cards builds the next ones before the
    // last one built is passed, so Tab goes on down the list.
    station->cardFor(first.at(first.size() - 8))->setFocus();
    // Focus starts on the eighth card from the end, so seven Tabs reach the last card and the
    // eighth must land on one that did not exist at the start. As ids follow the list order, that
    // card has the id first.last() + 1. Settling after each key gives the page time to build the
    // next cards before Tab needs them.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
    }
    EXPECT_GT(station->shownIds().size(), first.size());
    EXPECT_EQ(QApplication::focusWidget(), station->cardFor(first.last() + 1));

    QScrollBar* bar = station->findChild<QScrollArea*>()->verticalScrollBar();
    // The limit of 50 scrolls ends the loop if the list stops growing, so that such a failure
    // shows in the comparison below and not as a hang. The maximum is read anew each time because
    // added cards make the page taller.
    for (int scrolls = 0; station->shownIds().size() < 500 && scrolls < 50; ++scrolls) {
        bar->setValue(bar->maximum());
        settle();
        station->renderNow();
    }
    EXPECT_EQ(station->shownIds(), every) << "every match is reached by scrolling, in order";

    // The added space is trimmed for matching, so the same 500 customers match. The changed text
    // still counts as a new query and takes the list back to its first batch.
    QTest::keyClicks(station->searchField(), QStringLiteral(" "));
    settle();
    station->renderNow();
    EXPECT_EQ(station->shownIds(), first) << "a new query starts again from its first cards";
}

TEST_F(EntitlementsTest, ACardOpensTheDetailPage)
{
    editData(*state, [](StationData& d) { d.registrations = {customer(1, "Ana", "__TEST__")}; });
    auto* station = open(new EntitlementsStation(*state));
    ListRow* card = station->cardFor(1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title(), QStringLiteral("Ana Berg"));
    EXPECT_EQ(card->subtitle(), QStringLiteral("Walk-in — no photo code"));
    QTest::mouseClick(card, Qt::LeftButton);
    settle();
    auto* page = topPage<EntitlementsDetailPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->navigationBar()->title(), QStringLiteral("Ana Berg"));
    EXPECT_NE(page->noCodeState(), nullptr) << "the test code counts as no code";
    // The page shows either the no-code state or the count box; with no code there is nothing to
    // count.
    EXPECT_EQ(page->countBox(), nullptr);
    EXPECT_TRUE(orders->countReads.isEmpty()) << "nothing is asked without a code";
}

TEST_F(EntitlementsTest, CountsAndPresetsAddWithTheirMessages)
{
    setConfig([](EntitlementConfig& c) { c.presetValues = {5, 10}; });
    orders->counts = answer(7, 9, 2);
    // The answer to an addition carries the new counts. The page must show those and not work them
    // out itself: after adding 5 to 7 the label reads 8, as answered, and not 12.
    orders->addAnswer = answer(8, 10, 2);
    auto* page = openDetail(customer(1, "Ana", "P1"));
    EXPECT_EQ(orders->countReads, QStringList{"P1"});
    EXPECT_EQ(page->availableLabel()->text(), QStringLiteral("7"));
    EXPECT_EQ(page->countsLineLabel()->text(), QStringLiteral("Purchased 9 · Used 2"));
    EXPECT_EQ(page->countBox()->accessibleName(), QStringLiteral("7 entitlements available"));

    ASSERT_EQ(page->presetButtons().size(), 2);
    EXPECT_EQ(page->presetButtons()[0]->text(), QStringLiteral("+5"));
    EXPECT_EQ(page->presetButtons()[1]->text(), QStringLiteral("+10"));
    EXPECT_EQ(page->presetButtons()[1]->accessibleName(), QStringLiteral("Add 10 entitlements"));

    QTest::mouseClick(page->presetButtons()[0], Qt::LeftButton);
    settle();
    ASSERT_EQ(orders->additions.size(), 1);
    EXPECT_EQ(orders->additions[0], (OrderApi::Addition{QStringLiteral("P1"), 5}));
    EXPECT_EQ(page->successLabel()->text(), QStringLiteral("Added 5 entitlements."));
    EXPECT_EQ(page->availableLabel()->text(), QStringLiteral("8"));

    // Calls add() directly with an amount that has no preset button here. This covers the singular
    // message and shows that the presets stay usable after successful additions.
    runTask(page->add(1));
    EXPECT_EQ(page->detail().successMessage, QStringLiteral("Added 1 entitlement."));
    EXPECT_TRUE(page->presetButtons()[0]->isEnabled());
}

TEST_F(EntitlementsTest, NoRecordAndTheLoadingTexts)
{
    Entitlements none = answer(0, 0, 0);
    // The answer is still ok: a customer without a record is an ordinary case, so the page gives a
    // notice and not an error.
    none.exists = false;
    orders->counts = none;
    auto* page = openDetail(customer(1, "Ana", "P1"));
    EXPECT_EQ(page->countsLineLabel()->text(), QStringLiteral("No entitlements on record yet"));

    // A detail that has had no answer yet counts as loading, so a screen reader hears that the
    // check is under way and not a count of zero.
    EntitlementsDetail loading;
    EXPECT_EQ(countsAccessibleText(loading), QStringLiteral("Checking entitlements"));
}

TEST_F(EntitlementsTest, TheSliderRunsFromZeroAndZeroIsRefusedButUsable)
{
    setConfig([](EntitlementConfig& c) {
        c.addMode = QStringLiteral("slider");
        // A configured maximum of 0 is raised to 1, which leaves the slider the range 0 to 1. It
        // starts at 1, so pressing Add without moving it adds one entitlement.
        c.sliderMax = 0;
    });
    orders->counts = answer(2, 2, 0);
    orders->addAnswer = answer(3, 3, 0);
    auto* page = openDetail(customer(1, "Ana", "P1"));
    QSlider* slider = page->slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_TRUE(page->presetButtons().isEmpty());
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 1);
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Amount of entitlements to add"));

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Left);
    settle();
    EXPECT_EQ(page->detail().sliderAmount, 0);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    settle();
    // Zero is refused on the page itself, before the backend is asked.
    EXPECT_TRUE(orders->additions.isEmpty());
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("Choose an amount greater than zero."));
    EXPECT_TRUE(page->errorLabel()->isVisible());
    // Unlike a failed answer, this refusal leaves the controls enabled, because moving the slider
    // is all that is needed to go on.
    EXPECT_TRUE(slider->isEnabled());
    EXPECT_TRUE(page->addButton()->isEnabled());

    // One step right brings the amount back to 1. The next addition then reaches the backend and
    // takes the old message away.
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::mouseClick(page->addButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(orders->additions.size(), 1);
    EXPECT_FALSE(page->errorLabel()->isVisible());
}

TEST_F(EntitlementsTest, FailuresDisableAddingUntilThePageOpensAgain)
{
    // The count could not be had: the message, and nothing can be added.
    orders->counts.reset();
    // With no answer set at all, the page reports an unreachable server. An answer that arrives
    // but is not ok is a separate case, tested further down.
    auto* page = openDetail(customer(1, "Ana", "P1"));
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("Could not reach the server."));
    ASSERT_FALSE(page->presetButtons().isEmpty());
    EXPECT_FALSE(page->presetButtons()[0]->isEnabled());

    // Opened again, it is usable; a refused add keeps the Core's words and disables.
    delete navigator;
    // Cleared so that nothing uses the deleted navigator while the page is opened anew. The page
    // variable must not be used either until openDetail() assigns it again.
    navigator = nullptr;
    orders->counts = answer(1, 1, 0);
    // Only the error text is filled in. The page has to show it word for word and not replace it
    // with a message of its own.
    Entitlements refused;
    refused.error = QStringLiteral("Entitlements are turned off on this Core.");
    orders->addAnswer = refused;
    page = openDetail(customer(1, "Ana", "P1"));
    ASSERT_TRUE(page->presetButtons()[0]->isEnabled());
    QTest::mouseClick(page->presetButtons()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(page->errorLabel()->text(),
              QStringLiteral("Entitlements are turned off on this Core."));
    EXPECT_FALSE(page->presetButtons()[0]->isEnabled());

    // An answer that is neither ok nor explained falls back to fixed texts, one for loading and
    // one for adding. The detail object is driven directly here, without a page.
    Entitlements silent;
    EntitlementsDetail detail;
    detail.loaded(silent);
    EXPECT_EQ(detail.errorMessage, QStringLiteral("Could not load entitlements."));
    detail.added(silent, 1);
    EXPECT_EQ(detail.errorMessage, QStringLiteral("Could not add entitlements."));
}

TEST_F(EntitlementsTest, TheOverviewsPageShowsTheDeskWithAWayBack)
{
    auto* page = open(new EntitlementsPage(*state));
    EXPECT_EQ(page->navigationBar()->title(), QStringLiteral("Entitlements"));
    ASSERT_NE(page->station(), nullptr);
    EXPECT_FALSE(page->station()->showsTurnedOff());
}

// Against the real HTTP client: the page's code is one path segment whatever it
// holds, and lenient counts show as whole numbers.
TEST(EntitlementsOverHttp, TheCodeNeverChangesThePathAndCountsReadLeniently)
{
    StationHarness h;
    // The healthy answers and the stored setup must be in place before start(), which uses them to
    // connect. The cases below need that connection.
    h.venue.answerHealthy();
    h.storeSetup(h.venue.url(), StationType::entitlements);
    AppState& state = h.start();
    ASSERT_TRUE(state.connected());

    struct Case {
        const char* code;
        Json available;
        const char* shown;
    };
    // A slash would split the path, "../status" would climb to another endpoint, and a space needs
    // escaping. The counts vary along with the codes: 7.9 is cut to 7 and not rounded up, and null
    // reads as 0.
    for (const Case& c :
         {Case{"a/b", "7", "7"}, Case{"../status", 7.9, "7"}, Case{"P 1", nullptr, "0"}}) {
        SCOPED_TRACE(c.code);
        // Clears the requests of the previous round, so the targets collected below belong to this
        // case alone.
        h.venue.core.reset();
        h.venue.core.setDefaultAnswer([&](const RecordedRequest& request) {
            if (request.path.startsWith(u"/api/entitlements/")) {
                return FakeAnswer::json(
                    Json{{"ok", true}, {"available", c.available}, {"exists", true}});
            }
            // Other requests keep their healthy answers, so the connection is not disturbed while
            // this case runs.
            return healthyAnswer(request);
        });
        auto* page = new EntitlementsDetailPage(state, customer(1, "Ana", c.code));
        ASSERT_TRUE(waitUntil([&] { return !page->detail().loadingCounts; }));
        QStringList targets;
        for (const RecordedRequest& request : h.venue.core.requests()) {
            if (request.path.startsWith(u"/api/entitlements")) {
                // The raw target is kept because its escapes show how the code was sent: "a/b" has
                // to arrive as a%2Fb and "P 1" as P%201.
                targets.append(request.target);
            }
        }
        const QString segment =
            QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(c.code)));
        EXPECT_EQ(targets, QStringList{QStringLiteral("/api/entitlements/") + segment});
        EXPECT_EQ(page->availableLabel()->text(), QString::fromUtf8(c.shown));
        delete page;
    }

    // ".." is no usable path segment at all: it is never sent.
    h.venue.core.reset();
    // Percent-encoding leaves dots as they are, so escaping cannot turn ".." into a plain name.
    // Loading still has to end, with the same message as for an unreachable server, or the page
    // would wait for good.
    auto* page = new EntitlementsDetailPage(state, customer(1, "Ana", ".."));
    ASSERT_TRUE(waitUntil([&] { return !page->detail().loadingCounts; }));
    EXPECT_EQ(h.venue.requestsUnder(QStringLiteral("/api/entitlements")), 0);
    EXPECT_EQ(page->errorLabel()->text(), QStringLiteral("Could not reach the server."));
    delete page;
    // Comes last because the pages hold a reference to the harness's state and have to be deleted
    // before it shuts down.
    h.finish();
}

}  // namespace
