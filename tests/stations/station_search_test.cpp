// The station search over AppState with a recording backend: typing, the local
// lists, the cloud lookup's pause, its stale and refused answers, and what "Start
// Here" and "Check In" send.

#include "stations/station_search.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/live_region.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "station_fixture.h"
#include "stations/camera_station.h"
#include "stations/checkout_station.h"
#include "stations/elf_station.h"
#include "stations/preview_station.h"
#include "stations/search_result_tile.h"

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

using Reassign = RecordingApi::Reassign;
using Lookup = RecordingApi::Lookup;

// Date and time are the same for all bookings made here, so a tile's line ends in "2025-12-15
// 14:30". The status is left unset and adds nothing to it.
BookingMatch booking(const char* code, const char* first, const char* last)
{
    BookingMatch m;
    m.confirmationCode = QString::fromLatin1(code);
    m.firstName = QString::fromUtf8(first);
    m.lastName = QString::fromUtf8(last);
    m.reservationDate = QStringLiteral("2025-12-15");
    m.startTime = QStringLiteral("14:30:00");
    return m;
}

// Keeps the order of the tiles, so a comparison checks the order as well as the names.
QStringList titles(const QList<SearchResultTile*>& tiles)
{
    QStringList out;
    for (SearchResultTile* tile : tiles) {
        out.append(tile->title());
    }
    return out;
}

class StationSearchTest : public StationTest {
protected:
    StationSearchTest()
    {
        state->settings().setStationType(StationType::preview);
        // The date is taken from the api, so Anna and Bo count as today's guests whenever the
        // tests run.
        const QString today = api->todayDateString();
        Registration anna = person(1, QStringLiteral("Anna"), QStringLiteral("Berg"));
        anna.createdAt = today + QStringLiteral("T09:00:00");
        Registration bo = person(2, QStringLiteral("Bo"), QStringLiteral("Ek"));
        bo.createdAt = today + QStringLiteral("T09:05:00");
        Registration annika = person(10, QStringLiteral("Annika"), QStringLiteral("Lund"),
                                     QStringLiteral("complete"));
        // A date in the past puts Annika among the earlier days.
        annika.createdAt = QStringLiteral("2025-11-30T10:00:00");
        // Today's guests are in the state from the start. The all-time list below is only at the
        // api, so the search has to fetch it; it repeats today's guests, who must not be listed
        // twice.
        editData(*state, [&](StationData& d) { d.registrations = {anna, bo}; });
        api->allTime = {annika, anna, bo};
    }

    // Also stores the pointer that type() and retype() work on, so a test calls this first or sets
    // search itself.
    StationSearch* openSearch()
    {
        search = open(new StationSearch(QStringLiteral("preview"), *state));
        return search;
    }

    // Sends real key events, which add to what the field already holds: "A" and then "n" give
    // "An". The render applies the results at once.
    void type(const QString& text)
    {
        QTest::keyClicks(search->field(), text);
        search->renderNow();
    }

    // Empties the field first. The search sees that as a change of its own before the new keys
    // arrive.
    void retype(const QString& text)
    {
        search->field()->clear();
        type(text);
    }

    // Returns the modal added last, or null when there is none or it is not a Dialog, which makes
    // it usable as a condition to wait for.
    Dialog* openDialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // Null until openSearch() runs or a test assigns the search of a station it has opened.
    StationSearch* search = nullptr;
};

TEST_F(StationSearchTest, OneCharacterSearchesTodayTwoAlsoEarlierDays)
{
    openSearch();
    EXPECT_TRUE(search->resultArea()->isHidden()) << "nothing typed, nothing shown";

    type(QStringLiteral("A"));
    EXPECT_FALSE(search->resultArea()->isHidden());
    ASSERT_NE(search->todayTile(1), nullptr);
    EXPECT_EQ(search->todayTile(1)->title(), QStringLiteral("Anna Berg"));
    // A guest of today is listed without a date; the tile for an earlier day, further down, has it
    // between code and status.
    EXPECT_EQ(search->todayTile(1)->line(), QStringLiteral("C1 · Checked In"));
    EXPECT_EQ(api->allTimeFetches, 0) << "one character needs no other day";
    // An empty value means that no pause is running, so no cloud lookup is on its way.
    EXPECT_EQ(search->pendingLookup(), std::nullopt);

    type(QStringLiteral("n"));
    // The list arrives some time after the key. Rendering inside the condition picks it up in the
    // first round after it has come.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search->renderNow();
            return search->previousDaysTile(10) != nullptr;
        },
        5000));
    EXPECT_EQ(api->allTimeFetches, 1);
    EXPECT_EQ(search->previousDaysTile(10)->line(), QStringLiteral("C10 · 2025-11-30 · Complete"));
    EXPECT_EQ(search->previousDaysTile(1), nullptr) << "made today: listed under today only";
    EXPECT_EQ(search->pendingLookup(), std::nullopt) << "two letters are not sent to the cloud";
}

TEST_F(StationSearchTest, ANameIsLookedUpAfterTwoSecondsAndShownOnlyWithoutLocalMatches)
{
    openSearch();
    // The answers are handed out in the order of the lookups: the first goes to "ann", the second
    // to "Zoe".
    api->lookupAnswers = {{.matches = {booking("MRD1", "Annabel", "Frost")}},
                          {.matches = {booking("MRD2", "Zoe", "Ng")}}};

    type(QStringLiteral("ann"));
    // A name waits two seconds, an identifier 0.4 seconds. A half-typed name would match too much,
    // so the pause leaves time to finish it.
    EXPECT_EQ(search->pendingLookup(), 2000ms);
    EXPECT_TRUE(api->lookups.isEmpty()) << "not before the pause";
    // This is the one lookup here that runs through the real pause, so the limit is well above two
    // seconds. The others are sent at once with lookUpNow().
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 1; }, 10000))
        << "the pause's end asks by itself";
    EXPECT_EQ(api->lookups, (QList<Lookup>{{QStringLiteral("ann"), true}}));
    search->renderNow();
    // The cloud did find Annabel, but a local match keeps the cloud part closed, so no tile is
    // made for her.
    EXPECT_EQ(search->results().cloud, SearchResults::Cloud::hidden) << "Anna matches here";
    EXPECT_TRUE(search->cloudTiles().isEmpty());

    retype(QStringLiteral("Zoe"));
    // The checking line is already shown during the pause, before anything has been sent.
    // Otherwise the area would say "No matches" for two seconds and then change its mind.
    EXPECT_EQ(search->results().cloud, SearchResults::Cloud::checking);
    EXPECT_FALSE(search->checkingLine()->isHidden());
    EXPECT_EQ(search->checkingLine()->text(), QStringLiteral("Checking the cloud…"));
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 2; }, 5000));
    search->renderNow();
    EXPECT_EQ(search->results().cloudHeader, QStringLiteral("FOUND BY NAME"));
    EXPECT_EQ(titles(search->cloudTiles()), QStringList{"Zoe Ng"});
    EXPECT_EQ(search->cloudTiles()[0]->line(), QStringLiteral("MRD2 · 2025-12-15 14:30"));
    EXPECT_TRUE(search->checkingLine()->isHidden());
}

TEST_F(StationSearchTest, IdentifiersAreLookedUpSoonAndNotAsNames)
{
    openSearch();
    api->lookupAnswers = {{.matches = {booking("MRD7", "Zoe", "Ng")}}};
    // The capitals are deliberate: the cloud must be asked with the normalised text, all in small
    // letters.
    type(QStringLiteral("Zoe@Example.com"));
    EXPECT_EQ(search->pendingLookup(), 400ms);
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 1; }, 5000));
    // The second member is false, which marks a lookup that is not by name; the heading of the
    // results follows from it.
    EXPECT_EQ(api->lookups, (QList<Lookup>{{QStringLiteral("zoe@example.com"), false}}));
    search->renderNow();
    EXPECT_EQ(search->results().cloudHeader, QStringLiteral("FOUND IN THE CLOUD"));

    // Each key restarts the pause; Return sends nothing sooner and harms nothing.
    retype(QStringLiteral("5550102233"));
    EXPECT_EQ(search->pendingLookup(), 400ms);
    // A barcode scanner or a hurried user may end with Return. It must neither clear the field nor
    // send the lookup ahead of its pause.
    QTest::keyClick(search->field(), Qt::Key_Return);
    EXPECT_EQ(search->field()->text(), QStringLiteral("5550102233"));
    // The one lookup counted is still the address from above.
    EXPECT_EQ(api->lookups.size(), 1);
    EXPECT_EQ(search->pendingLookup(), 400ms);
}

TEST_F(StationSearchTest, AnAnswerOvertakenByANewerLookupIsDropped)
{
    openSearch();
    // A held answer stays back until the gate is opened, so the test decides which of the two
    // lookups is answered first.
    RecordingApi::LookupAnswer slow{.matches = {booking("OLD1", "Zoe", "Old")}, .held = true};
    api->lookupAnswers = {slow, {.matches = {booking("NEW1", "Zoe", "New")}}};

    type(QStringLiteral("zoe"));
    search->lookUpNow();
    retype(QStringLiteral("zoe"));  // the same query, asked again
    search->lookUpNow();
    // The first lookup is still held, so the one answer counted here belongs to the second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 1; }, 5000));
    search->renderNow();
    EXPECT_EQ(titles(search->cloudTiles()), QStringList{"Zoe New"});

    api->gate->open();  // the first answer arrives last
    // Both lookups asked for "zoe", so comparing the text of the query could not tell them apart.
    // The search has to know which lookup is the latest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 2; }, 5000));
    // The count rises at the api. Settling gives the search the chance to handle the late answer
    // before the test checks that nothing changed.
    settle();
    search->renderNow();
    EXPECT_EQ(titles(search->cloudTiles()), QStringList{"Zoe New"});
}

TEST_F(StationSearchTest, AnAnswerForAQueryNoLongerTypedIsDropped)
{
    openSearch();
    RecordingApi::LookupAnswer slow{.matches = {booking("OLD1", "Zoe", "Old")}, .held = true};
    api->lookupAnswers = {slow};
    type(QStringLiteral("zoe"));
    search->lookUpNow();
    type(QStringLiteral("y"));  // "zoey": its own lookup waits for the pause
    api->gate->open();
    // The pause for "zoey" may run out during this wait and send a second lookup. The condition
    // therefore asks for at least one answer and for none outstanding, instead of a fixed number.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return api->lookupsAnswered >= 1 && api->lookupsAnswered == api->lookups.size(); },
        5000));
    settle();
    search->renderNow();
    EXPECT_FALSE(titles(search->cloudTiles()).contains(QStringLiteral("Zoe Old")));
    // Only when the second lookup has not been sent yet is the search sure to be still checking.
    // If it has gone out and been answered, the state is a different one.
    if (api->lookups.size() == 1) {
        EXPECT_EQ(search->results().cloud, SearchResults::Cloud::checking) << "still waiting";
    }
}

TEST_F(StationSearchTest, TypingGoesOnWhileTheNetworkIsBusy)
{
    openSearch();
    // The all-time list and the cloud answer both wait at the same gate, so two requests are open
    // while the typing goes on.
    api->holdAllTime = true;
    api->lookupAnswers = {{.matches = {booking("MRD1", "Zoe", "Ng")}, .held = true}};
    type(QStringLiteral("zo"));  // earlier days asked for, and held
    ASSERT_EQ(api->allTimeFetches, 1);
    type(QStringLiteral("e"));
    search->lookUpNow();  // the cloud asked, and held
    ASSERT_EQ(api->lookups.size(), 1);

    // Every key still shows its own results at once.
    retype(QStringLiteral("b"));
    // Bo comes from the registrations already in the state, so his tile needs neither of the two
    // held answers.
    ASSERT_NE(search->todayTile(2), nullptr);
    EXPECT_EQ(search->todayTile(2)->title(), QStringLiteral("Bo Ek"));
    retype(QStringLiteral("an"));
    EXPECT_EQ(search->field()->text(), QStringLiteral("an"));
    ASSERT_NE(search->todayTile(1), nullptr);
    // Bo does not match "an", so his tile has to go, even though the network is still busy.
    EXPECT_EQ(search->todayTile(2), nullptr);

    api->gate->open();  // both answers arrive; the earlier days join the results
    // The earlier days were asked for when the field held "zo", yet they serve "an" as well: the
    // fetched list does not depend on the query and is filtered here. The cloud answer belongs to
    // one query and is dropped.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search->renderNow();
            return search->previousDaysTile(10) != nullptr;
        },
        5000));
    EXPECT_TRUE(search->cloudTiles().isEmpty()) << "the answer for \"zoe\" is stale";
}

TEST_F(StationSearchTest, ARefusalIsShownAndAnnouncedInsteadOfNoMatches)
{
    QStringList heard;
    observeAnnouncements([&heard](QWidget*, const QString& text) { heard.append(text); });
    // A known cloud status is what later allows the longer wording, "here or in the cloud", when
    // nothing is found.
    editStatus(*state, [](ConnectionStatus& c) { c.cloudStatus = CloudStatus{}; });
    openSearch();
    const QString message = QStringLiteral("Mirandel can't be reached right now.");
    // The first lookup is refused with a message. The second comes back empty, with neither
    // matches nor a refusal.
    api->lookupAnswers = {
        {.refusal = CloudUnavailableException(QStringLiteral("cloud_offline"), message)}, {}};
    type(QStringLiteral("zoe"));
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 1; }, 5000));
    search->renderNow();
    EXPECT_TRUE(search->refusalLine()->isVisibleTo(search));
    EXPECT_EQ(search->refusalLine()->text(), message);
    EXPECT_TRUE(search->noMatchesLine()->isHidden());
    // The message is also spoken, because a line that appears below the field would go unnoticed
    // by someone using a screen reader.
    EXPECT_TRUE(heard.contains(message));

    // The next lookup finds nothing: now it says so.
    type(QStringLiteral("y"));
    // The refusal belonged to "zoe". It goes as soon as the text changes, before the next lookup
    // is sent.
    EXPECT_FALSE(search->refusalLine()->isVisibleTo(search)) << "typing clears the refusal";
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 2; }, 5000));
    search->renderNow();
    EXPECT_FALSE(search->noMatchesLine()->isHidden());
    EXPECT_EQ(search->noMatchesLine()->text(),
              QStringLiteral("No matches — here or in the cloud."));
    observeAnnouncements({});
}

TEST_F(StationSearchTest, StartHereMovesTheGuestHereAndClearsTheSearch)
{
    openSearch();
    type(QStringLiteral("bo"));
    ASSERT_NE(search->todayTile(2), nullptr);
    // Taken before the click, so that a rise can only come from a poll after it.
    const int polls = api->polls;
    QTest::mouseClick(search->todayTile(2)->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 5000)) << "reloads";
    // The guest is sent to the station whose name the search was constructed with, here "preview".
    EXPECT_EQ(api->reassigns, (QList<Reassign>{{2, QStringLiteral("preview")}}));
    EXPECT_TRUE(search->field()->text().isEmpty());
    // The field and the query behind it are both cleared. If the query stayed, the old results
    // would come back with the next render.
    EXPECT_TRUE(search->query().isEmpty());
    EXPECT_TRUE(search->resultArea()->isHidden());

    // The all-time list was dropped: the next search fetches it again.
    const int fetches = api->allTimeFetches;
    type(QStringLiteral("an"));
    // An all-time list still kept from before the move would satisfy the query without a fetch,
    // and the count would not rise.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->allTimeFetches > fetches; }, 5000));
}

TEST_F(StationSearchTest, CheckInChecksTheBookingInAndShowsARefusal)
{
    openSearch();
    // The same booking is looked up twice: the first check-in succeeds, the second is refused.
    api->lookupAnswers = {{.matches = {booking("MRD7", "Zoe", "Ng")}},
                          {.matches = {booking("MRD7", "Zoe", "Ng")}}};
    type(QStringLiteral("zoe"));
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 1; }, 5000));
    search->renderNow();
    ASSERT_EQ(search->cloudTiles().size(), 1);
    int polls = api->polls;
    QTest::mouseClick(search->cloudTiles()[0]->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 5000));
    // The check-in goes by the booking's confirmation code, not by the name that was typed.
    EXPECT_EQ(api->checkins, QList<QString>{QStringLiteral("MRD7")});
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_TRUE(search->cloudTiles().isEmpty());

    const QString message = QStringLiteral("Mirandel can't be reached right now.");
    // From here on the api refuses check-ins. The lookup still works, so the tile appears again
    // and the failure comes only with its button.
    api->checkinRefusal = CloudUnavailableException(QStringLiteral("cloud_offline"), message);
    type(QStringLiteral("zoe"));
    search->lookUpNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->lookupsAnswered == 2; }, 5000));
    search->renderNow();
    ASSERT_EQ(search->cloudTiles().size(), 1);
    // The count is taken afresh, since the first check-in has already caused a reload.
    polls = api->polls;
    QTest::mouseClick(search->cloudTiles()[0]->actionButton(), Qt::LeftButton);
    Dialog* dialog = nullptr;
    // The condition assigns the dialog as it checks for it, so the pointer is set once the wait
    // succeeds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = openDialog()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->accessibleName(), QStringLiteral("Not checked in"));
    QStringList shown;
    for (auto* label : dialog->findChildren<ThemedLabel*>()) {
        shown.append(label->text());
    }
    EXPECT_TRUE(shown.contains(message));
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);
    // A refused check-in is followed by a reload too, so the station shows what the Core really
    // holds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 5000)) << "reloads after";
}

TEST_F(StationSearchTest, KeyboardReachesTheTilesButtonsAndEscapeClears)
{
    // At the station, whose queue's cards were made before anything was typed.
    editData(*state, [](StationData& d) {
        // Qt's default tab order follows the order in which widgets are created. This card exists
        // before the result tiles, so without an order set by the search, Tab would reach the card
        // first.
        d.queue = {person(5, QStringLiteral("Cy"), QStringLiteral("Lo"))};
    });
    auto* preview = open(new PreviewStation(*state));
    preview->renderNow();
    ASSERT_NE(preview->cardFor(5), nullptr);
    // The search under test is the station's own, so openSearch() is not used; type() works on it
    // through this member.
    search = preview->search();
    search->field()->setFocus();
    type(QStringLiteral("an"));
    ASSERT_NE(search->todayTile(1), nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search->renderNow();
            return search->previousDaysTile(10) != nullptr;
        },
        5000));
    EXPECT_EQ(search->field()->accessibleName(), search->field()->placeholderText());
    // The description carries the guest's name, so that a screen reader can tell one tile's button
    // from the next.
    EXPECT_EQ(search->todayTile(1)->actionButton()->accessibleDescription(),
              QStringLiteral("Anna Berg"));

    // Tab goes through the results' buttons, top to bottom, before the queue.
    QTest::keyClick(search->field(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), search->todayTile(1)->actionButton())
        << QApplication::focusWidget()->metaObject()->className();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), search->previousDaysTile(10)->actionButton())
        << QApplication::focusWidget()->metaObject()->className();
    // Goes back to Anna's button, so that the Space key below presses the focused button.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);

    // Pressed from the keyboard, the tile goes and the focus is back in the field.
    QTest::keyClick(search->todayTile(1)->actionButton(), Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !api->reassigns.isEmpty(); }, 5000));
    EXPECT_EQ(api->reassigns, (QList<Reassign>{{1, QStringLiteral("preview")}}));
    // The pressed button disappears with its tile. The focus must go back to the field on purpose,
    // or keyboard users would lose their place.
    EXPECT_EQ(QApplication::focusWidget(), search->field());

    type(QStringLiteral("bo"));
    // Escape does the same as emptying the field by hand: the text goes and the result area
    // closes.
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_TRUE(search->resultArea()->isHidden());
}

TEST_F(StationSearchTest, PollsThatChangeNothingKeepTheTiles)
{
    openSearch();
    type(QStringLiteral("a"));
    SearchResultTile* tile = search->todayTile(1);
    ASSERT_NE(tile, nullptr);
    // The edit changes nothing but still passes through the state as a poll does, so the search
    // gets a chance to rebuild.
    editData(*state, [](StationData&) {});  // a poll that brings the same
    search->renderNow();
    // The pointer must be the same one. A tile replaced at each poll could vanish under the mouse
    // or lose the focus in the middle of a press.
    EXPECT_EQ(search->todayTile(1), tile);
}

TEST_F(StationSearchTest, CameraPreviewAndCheckoutCarryTheSearchTheElfNot)
{
    // These stations are built without open(), so they have no parent to delete them and the loop
    // at the end does it.
    auto* preview = new PreviewStation(*state);
    auto* camera = new CameraStation(*state);
    auto* checkout = new CheckoutStation(*state);
    auto* elf = new ElfStation(*state);
    ASSERT_NE(preview->search(), nullptr);
    EXPECT_EQ(preview->search()->station(), QStringLiteral("preview"));
    EXPECT_EQ(camera->search()->station(), QStringLiteral("camera"));
    EXPECT_EQ(checkout->search()->station(), QStringLiteral("checkout"));
    // The elf has no search at all, so code that works with any queue station has to check
    // search() for null.
    EXPECT_EQ(elf->search(), nullptr);
    // The list's type is spelled out because the four pointers have different types and none could
    // be deduced. Deleting through QWidget is fine, as its destructor is virtual.
    for (QWidget* w : std::initializer_list<QWidget*>{preview, camera, checkout, elf}) {
        delete w;
    }
}

}  // namespace
