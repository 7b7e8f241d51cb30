// The queue stations as widgets over AppState: cards and their buttons, the
// camera's confirmation and side panel, the detail page's actions, the Santa
// display and the overview board, and polls that change nothing.

#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/empty_state.h"
#include "kit/live_region.h"
#include "kit/overlay_layer.h"
#include "kit/pill.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "station_fixture.h"
#include "stations/camera_side_panel.h"
#include "stations/camera_station.h"
#include "stations/checkout_station.h"
#include "stations/elf_station.h"
#include "stations/overview_station.h"
#include "stations/santa_station.h"
#include "widgets/customer_detail_sheet.h"
#include "widgets/queue_card.h"

using namespace vorn;
using namespace vorn::test;

namespace {

using Call = RecordingApi::Call;

// What the stations say to assistive technology.
struct Announcements {
    // The callback keeps a pointer to this object, so create it before the action whose
    // announcement is wanted and do not copy or move it.
    Announcements()
    {
        observeAnnouncements([this](QWidget*, const QString& text) { texts.append(text); });
    }
    // Handing over an empty function takes the callback away before texts is destroyed; a later
    // announcement would otherwise write into a dead object.
    ~Announcements() { observeAnnouncements({}); }
    // The match is on the whole announced text, not on a part of it.
    bool said(const QString& text) const { return texts.contains(text); }
    QStringList texts;
};

class QueueStationTest : public StationTest {
protected:
    // The camera is the starting point for these tests. Tests that depend on another station type
    // set it before they open their station.
    QueueStationTest() { state->settings().setStationType(StationType::camera); }

    // Returns the modal added last, or null when there is none or when it is not a Dialog. Callers
    // check for null before they use it, and a null result is itself the proof that no
    // confirmation was asked.
    Dialog* openDialog() const
    {
        const QList<Modal*> modals = navigator->overlay()->modals();
        return modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
    }

    // Collects what a user could read under root. isVisibleTo(root) skips labels hidden somewhere
    // below root but does not need root itself to be on screen. Labels that exist but are hidden
    // are left out, which is how a test can expect a text to be gone.
    static QStringList texts(QWidget* root)
    {
        QStringList out;
        for (auto* label : root->findChildren<ThemedLabel*>()) {
            if (label->isVisibleTo(root)) {
                out.append(label->text());
            }
        }
        return out;
    }

    // Replaces the whole queue in the state, as a poll would. A station that is already open is
    // brought up to date with renderNow() before its cards are looked at.
    void setQueue(QList<Registration> queue)
    {
        editData(*state, [&](StationData& d) { d.queue = std::move(queue); });
    }
};

TEST_F(QueueStationTest, CameraStartAsksAndCancelSendsNothing)
{
    // The last argument sets the queue flag to false, so this card offers Start. The second guest
    // leaves the argument out, so the flag is absent and the card counts as started.
    Registration waiting = person(5, QStringLiteral("Ana"), QStringLiteral("Berg"),
                                  QStringLiteral("checked_in"), false);
    waiting.childName = QStringLiteral("Leo");
    setQueue({waiting, person(6, QStringLiteral("Bo"), QStringLiteral("Ek"))});
    auto* station = open(new CameraStation(*state));
    // Applies the pending state at once, so the cards can be looked up without waiting for the
    // station to redraw itself.
    station->renderNow();

    QueueCard* card = station->cardFor(5);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->actionLabel(), QStringLiteral("Start"));
    EXPECT_EQ(station->cardFor(6)->actionLabel(), QStringLiteral("Done")) << "absent: started";
    EXPECT_EQ(station->countPill()->text(), QStringLiteral("2"));

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    settle();
    Dialog* dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->accessibleName(), QStringLiteral("Confirm Customer"));
    // The dialog has to let staff recognise the customer, so name, code and children must all be
    // readable in it.
    EXPECT_TRUE(texts(dialog).contains(QStringLiteral("Ana Berg")));
    EXPECT_TRUE(texts(dialog).contains(QStringLiteral("C5")));
    EXPECT_TRUE(texts(dialog).contains(QStringLiteral("Leo")));
    ASSERT_EQ(dialog->buttons().size(), 2);
    // This number serves both halves of the test. After Cancel it must not have moved; after
    // Confirm a rise above it is the reload that follows the move.
    const int polls = api->polls;
    QTest::mouseClick(dialog->buttons()[0], Qt::LeftButton);  // "Cancel"
    settle();
    EXPECT_TRUE(api->calls.isEmpty());
    EXPECT_EQ(api->polls, polls) << "no reload either";

    // The same card pointer is clicked again: cancelling left both the card and its button in
    // place.
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    settle();
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->buttons()[1], Qt::LeftButton);  // "Confirm"
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->polls > polls; }, 2000));
    // Exactly one call is expected, so this also shows that the cancelled attempt sent nothing
    // late.
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::start, 5}}));
}

TEST_F(QueueStationTest, ConfirmationNeverShowsTheTestCode)
{
    Registration test = person(5, QStringLiteral("Test"), QStringLiteral("Guest"),
                               QStringLiteral("checked_in"), false);
    // This code marks a test registration. It replaces the one person() gives, which the dialog
    // would otherwise show.
    test.code = QStringLiteral("__TEST__");
    setQueue({test});
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    QTest::mouseClick(station->cardFor(5)->actionButton(), Qt::LeftButton);
    settle();
    // The check below looks for a text that is absent. It means something only when a dialog is
    // open, so that is asserted first.
    ASSERT_NE(openDialog(), nullptr);
    EXPECT_FALSE(texts(openDialog()).contains(QStringLiteral("__TEST__")));
}

TEST_F(QueueStationTest, DetailPageStartsAtOnceWithoutConfirmation)
{
    setQueue({person(5, QStringLiteral("Ana"), QStringLiteral("Berg"), QStringLiteral("checked_in"),
                     false)});
    auto* station = open(new CameraStation(*state));
    station->renderNow();

    // The point lies on the card's body, away from its button. A click there opens the detail
    // page, while a click on the button runs the card's action.
    QTest::mouseClick(station->cardFor(5), Qt::LeftButton, {}, QPoint(80, 20));
    settle();
    auto* detail = topPage<CustomerDetailSheet>();
    ASSERT_NE(detail, nullptr);
    // With the flag false the camera's page has a single action, Start, as detailActionsFor()
    // gives it.
    ASSERT_EQ(detail->actionButtons().size(), 1);
    EXPECT_EQ(detail->actionButtons()[0]->text(), QStringLiteral("Start"));
    QTest::mouseClick(detail->actionButtons()[0], Qt::LeftButton);
    settle();
    EXPECT_EQ(openDialog(), nullptr) << "no confirmation";
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::start, 5}}));
    // The depth counts the pages opened over the station, so 0 means that the station itself is in
    // view again.
    EXPECT_EQ(navigator->depth(), 0) << "the page closed";
}

TEST_F(QueueStationTest, DoneMovesTheCustomerOnAndTheReloadDropsTheCard)
{
    // The flag is true, so the card's button is Done and sends advance. Unlike Start at the
    // camera, it asks nothing first.
    const Registration started = person(5, QStringLiteral("Ana"), QStringLiteral("Berg"),
                                        QStringLiteral("photographed"), true);
    setQueue({started});
    // setQueue() fills the state directly, while api->queue is what the reload reads. As the two
    // differ, the card can disappear only through a reload after the move.
    api->queue = {};  // where the Core has moved the customer by the next poll
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    QTest::mouseClick(station->cardFor(5)->actionButton(), Qt::LeftButton);
    // The wait runs the event loop without calling renderNow(), so the station has to redraw by
    // itself when the new queue arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return station->cardCount() == 0; }, 2000));
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::advance, 5}}));
    EXPECT_FALSE(station->emptyState()->isHidden());
}

// With the Core stopped, "Start" and "Confirm" at the camera must not end in silence:
// the station says that nothing was changed and why, and the card stays as it was.
TEST_F(QueueStationTest, AMoveThatFailsSaysSoAndLeavesTheCard)
{
    // Listening starts before the station is opened, so an announcement made at any point of the
    // test is caught.
    Announcements heard;
    // An empty answer stands for a Core that does not reply; further down the value true stands
    // for a move that went through.
    api->moveAnswer.reset();  // the Core cannot be reached
    setQueue({person(5, QStringLiteral("Ana"), QStringLiteral("Berg"), QStringLiteral("checked_in"),
                     false)});
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    EXPECT_TRUE(station->moveNotice()->isHidden());
    const int polls = api->polls;

    QTest::mouseClick(station->cardFor(5)->actionButton(), Qt::LeftButton);
    settle();
    ASSERT_NE(openDialog(), nullptr);
    QTest::mouseClick(openDialog()->buttons()[1], Qt::LeftButton);  // "Confirm"
    // The failure in the state is the sign to wait for. Counting polls, as the tests of successful
    // moves do, would run into the timeout, because a failed move reloads nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->moveFailure().has_value(); }, 2000));
    station->renderNow();

    // The escapes are a long dash and a curly apostrophe. The comparison is exact, so a plain
    // hyphen or a straight apostrophe in the notice would fail it.
    const QString said = QStringLiteral("Nothing was changed \u2014 the Core can\u2019t be reached.");
    EXPECT_FALSE(station->moveNotice()->isHidden());
    EXPECT_EQ(station->moveNotice()->text(), said);
    EXPECT_TRUE(heard.said(said)) << "announced";
    ASSERT_NE(station->cardFor(5), nullptr);
    // The label is still Start: the station does not show the move as done before the Core has
    // accepted it.
    EXPECT_EQ(station->cardFor(5)->actionLabel(), QStringLiteral("Start"));
    EXPECT_EQ(api->polls, polls) << "nothing to reload";

    // The next move that goes through takes the word back.
    api->moveAnswer = true;
    // The whole path is walked again, including the confirmation, because the card went back to
    // offering Start.
    QTest::mouseClick(station->cardFor(5)->actionButton(), Qt::LeftButton);
    settle();
    QTest::mouseClick(openDialog()->buttons()[1], Qt::LeftButton);
    // A successful move clears the failure in the state, and the render that follows carries this
    // over to the notice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state->moveFailure().has_value(); }, 2000));
    station->renderNow();
    EXPECT_TRUE(station->moveNotice()->isHidden());
}

TEST_F(QueueStationTest, MovesWithoutBackendOnlyReload)
{
    // Takes the backend away from the state while the fixture's api object stays, so api->calls
    // can still show that nothing was sent.
    state->connection().useBackend(nullptr);
    setQueue({person(5, QStringLiteral("Ana"), QStringLiteral("Berg"))});
    auto* station = open(new ElfStation(*state));
    station->renderNow();
    // The flag is absent, so the button is Done. The elf asks for no confirmation, and this one
    // click is the whole attempt.
    QTest::mouseClick(station->cardFor(5)->actionButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(api->calls.isEmpty());
    // The customer must not vanish from the queue when the move could not be sent.
    EXPECT_EQ(station->cardCount(), 1);
}

TEST_F(QueueStationTest, SidePanelHiddenWhenAllThreeSectionsAre)
{
    StationConfig config;
    // Each section is switched off by name. The panel hides only when none of the three is left to
    // show.
    config.sectionVisibility[QStringLiteral("camera")] = {{QStringLiteral("preview"), false},
                                                          {QStringLiteral("checkout"), false},
                                                          {QStringLiteral("completed"), false}};
    // The config is copied into the state, so changing the local variable later has no effect
    // until editData() runs again.
    editData(*state, [&](StationData& d) { d.config = config; });
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    EXPECT_TRUE(station->sidePanel()->isHidden());

    // Removing the entry is enough to bring the section back, since a section that is not
    // mentioned is visible. One visible section brings back the panel, and the other two stay
    // hidden inside it.
    config.sectionVisibility[QStringLiteral("camera")].remove(QStringLiteral("checkout"));
    editData(*state, [&](StationData& d) { d.config = config; });
    station->renderNow();
    EXPECT_FALSE(station->sidePanel()->isHidden());
    EXPECT_FALSE(station->sidePanel()->section(QStringLiteral("checkout")).box->isHidden());
    EXPECT_TRUE(station->sidePanel()->section(QStringLiteral("preview")).box->isHidden());
}

TEST_F(QueueStationTest, CompletedShowsTwentyOfTwentyFiveLastFirstAndOffersRetake)
{
    QList<Registration> day;
    for (qint64 id = 1; id <= 25; ++id) {
        day.append(person(id, QStringLiteral("Guest"), QString::number(id),
                          QStringLiteral("complete")));
    }
    // These go into the day's registrations and not into the queue. The side panel is built from
    // the day's list, the cards from the queue.
    editData(*state, [&](StationData& d) { d.registrations = day; });
    auto* station = open(new CameraStation(*state));
    station->renderNow();

    const auto& completed = station->sidePanel()->section(QStringLiteral("completed"));
    // The count is the number of rows listed, 20, and not the 25 guests who are complete.
    EXPECT_EQ(completed.count->text(), QStringLiteral("20"));
    ASSERT_EQ(completed.entries->count(), 20);
    // Row 0 is the newest guest. The list hands out general widgets, so the cast and the null
    // check come before the entry is read.
    auto* first = qobject_cast<SidebarEntry*>(completed.entries->rowAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->registration().id, 25);
    // A section without guests stays visible but shows its "none" line in place of the list.
    EXPECT_TRUE(station->sidePanel()->section(QStringLiteral("preview")).entries->isHidden());
    EXPECT_FALSE(station->sidePanel()->section(QStringLiteral("preview")).none->isHidden());

    ASSERT_NE(first->retakeButton(), nullptr);
    // One click is enough: a retake from the side panel goes out without a confirmation.
    QTest::mouseClick(first->retakeButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !api->calls.isEmpty(); }, 2000));
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::retake, 25}}));
}

TEST_F(QueueStationTest, UnchangedPollTouchesNoCardAndAChangedOneOnlyItself)
{
    QList<Registration> queue;
    for (qint64 id = 1; id <= 50; ++id) {
        queue.append(person(id, QStringLiteral("Guest"), QString::number(id)));
    }
    setQueue(queue);
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    QueueCard* third = station->cardFor(3);
    QueueCard* fourth = station->cardFor(4);
    // The number of layout passes so far is the measure: if it stays the same after a render, the
    // card list was not laid out again.
    const int passes = station->cardList()->layoutPasses();

    // The content is equal, but it is set as new data. The station has to compare before it
    // touches its cards, or each poll would lay out all fifty again.
    setQueue(queue);  // what a poll with no news does
    station->renderNow();
    EXPECT_EQ(station->cardList()->layoutPasses(), passes);

    // One customer started: the same card widget shows it, and nothing else moves.
    queue[2].isQueueActive = true;
    // Index 2 is the guest with id 3, since the ids start at 1. The last name is the id as text,
    // which is why the card is expected to read "Renamed 3".
    queue[2].firstName = QStringLiteral("Renamed");
    setQueue(queue);
    station->renderNow();
    // Comparing the pointers shows that the card was updated in place. A rebuilt card would lose
    // its keyboard focus and any press in progress.
    EXPECT_EQ(station->cardFor(3), third);
    EXPECT_EQ(station->cardFor(3)->content().name, QStringLiteral("Renamed 3"));
    EXPECT_EQ(station->cardFor(4), fourth);
    // setContent() returns false when the card already shows what it is given. queue[3] is guest
    // 4, who did not change, so handing over the same content must make no difference.
    EXPECT_FALSE(fourth->setContent(queue[3], 4, fourth->actionLabel()))
        << "the neighbour already shows what it should";
}

TEST_F(QueueStationTest, ElfEmptyStateTakesTheWholeScreen)
{
    state->settings().setStationType(StationType::elf);
    auto* station = open(new ElfStation(*state));
    station->renderNow();
    EXPECT_FALSE(station->emptyState()->isHidden());
    // isVisibleTo() also notices a hidden parent between the title and the station, which
    // isHidden() on the title itself would miss.
    EXPECT_FALSE(station->title()->isVisibleTo(station)) << "no title over it";

    // One customer is enough to switch back: the title returns and the empty state goes.
    setQueue({person(1, QStringLiteral("Ana"), QStringLiteral("Berg"))});
    station->renderNow();
    EXPECT_TRUE(station->title()->isVisibleTo(station));
    EXPECT_TRUE(station->emptyState()->isHidden());
}

TEST_F(QueueStationTest, CameraEmptyMessageFollowsWalkIn)
{
    auto* station = open(new CameraStation(*state));
    station->renderNow();
    EXPECT_TRUE(texts(station->emptyState()).contains(
        QStringLiteral("Use + Walk-In or wait for check-ins")));
    EXPECT_FALSE(station->walkInButton()->isHidden());

    StationConfig config;
    // The rest of the config keeps its defaults. This one flag has to change both the message and
    // the walk-in button, so that the text never points to a button that is not there.
    config.cameraWalkInEnabled = false;
    editData(*state, [&](StationData& d) { d.config = config; });
    station->renderNow();
    EXPECT_TRUE(texts(station->emptyState()).contains(
        QStringLiteral("Waiting for check-ins from Host Station")));
    EXPECT_TRUE(station->walkInButton()->isHidden());
}

TEST_F(QueueStationTest, CheckoutDetailOffersCompleteAndReturn)
{
    state->settings().setStationType(StationType::checkout);
    // The flag is true, so the card offers Complete, the checkout's name for advance.
    setQueue({person(9, QStringLiteral("Ana"), QStringLiteral("Berg"), QStringLiteral("checkout"),
                     true)});
    auto* station = open(new CheckoutStation(*state));
    station->renderNow();
    EXPECT_EQ(station->cardFor(9)->actionLabel(), QStringLiteral("Complete"));
    QTest::mouseClick(station->cardFor(9), Qt::LeftButton, {}, QPoint(80, 20));
    settle();
    auto* detail = topPage<CustomerDetailSheet>();
    ASSERT_NE(detail, nullptr);
    ASSERT_EQ(detail->actionButtons().size(), 2);
    // Index 1 is the second action that detailActionsFor() lists for the checkout. It is sent
    // straight from the page, without a dialog.
    QTest::mouseClick(detail->actionButtons()[1], Qt::LeftButton);  // "Return"
    ASSERT_TRUE(QTest::qWaitFor([&] { return !api->calls.isEmpty(); }, 2000));
    EXPECT_EQ(api->calls, (QList<Call>{{StageMove::returnToQueue, 9}}));
}

TEST_F(QueueStationTest, SantaShowsTheHeadOfTheQueue)
{
    state->settings().setStationType(StationType::santa);
    auto* station = open(new SantaStation(*state));
    // There is no renderNow() before this: the display must be right as soon as it opens over an
    // empty queue.
    EXPECT_TRUE(texts(station).contains(QStringLiteral("Ready")));
    EXPECT_TRUE(texts(station).contains(QStringLiteral("Waiting for next customer")));

    // The empty last name leaves the joining space behind, so the name is expected as "Nora " with
    // the space at its end.
    Registration first = person(1, QStringLiteral("Nora"), QString());
    first.childName = QStringLiteral("Ida;Tom");
    setQueue({first, person(2, QStringLiteral("Sam"), QStringLiteral("Ek"))});
    station->renderNow();
    // Hidden labels are not collected, so the Ready text may still exist in the widget tree as
    // long as it is not shown.
    const QStringList shown = texts(station);
    EXPECT_FALSE(shown.contains(QStringLiteral("Ready")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Nora ")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Ida, Tom")));
    EXPECT_TRUE(shown.contains(QStringLiteral("1 more waiting")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Group of 1")));
}

TEST_F(QueueStationTest, OverviewTilesBreakdownAndEntitlements)
{
    state->settings().setStationType(StationType::overview);
    QList<Registration> day;
    // Guests 1 and 2 are cancelled and 3 to 10 are complete. The breakdown therefore adds up to 8,
    // while the Total tile further down still says 10.
    for (qint64 id = 1; id <= 10; ++id) {
        day.append(person(id, QStringLiteral("G"), QString::number(id),
                          id <= 2 ? QStringLiteral("cancelled") : QStringLiteral("complete")));
    }
    editData(*state, [&](StationData& d) { d.registrations = day; });
    auto* station = open(new OverviewStation(*state));
    station->renderNow();
    // The tiles wait for the overview answer. The breakdown does not: it is worked out from the
    // day's registrations and is already filled.
    EXPECT_TRUE(station->tiles().isEmpty()) << "before the first overview answer";
    qint64 sum = 0;
    for (const StationStat& row : station->breakdown()->stats()) {
        sum += row.count;
    }
    EXPECT_EQ(sum, 8);
    // Without an entitlement config the button stays hidden; it appears once a config with enabled
    // set to true arrives.
    EXPECT_TRUE(station->entitlementsButton()->isHidden());

    EntitlementConfig entitlements;
    entitlements.enabled = true;
    editData(*state, [&](StationData& d) {
        // Default stats are an answer too, so the tiles appear. Waiting then shows 0 from the
        // stats, while Total shows 10 from the list.
        d.overview = OverviewStats{};
        d.entitlementConfig = entitlements;
    });
    station->renderNow();
    ASSERT_EQ(station->tiles().size(), 4);
    EXPECT_EQ(station->tiles()[0]->tile().value, 10);
    EXPECT_EQ(station->tiles()[1]->tile().value, 0);
    EXPECT_FALSE(station->entitlementsButton()->isHidden());
    QTest::mouseClick(station->entitlementsButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(navigator->depth(), 1) << "the Entitlements page";
}

}  // namespace
