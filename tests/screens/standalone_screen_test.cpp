/*
 * Drives the standalone screen, its walk-in form and its guest detail sheet with mouse clicks and
 * key presses, then checks both the widgets and the store behind them. A test usually puts guests
 * in the store, opens the screen, reaches a lane, card or sheet through the helpers, acts on it
 * and reads the result back. The helpers share one screen pointer, so openScreen has to run before
 * lane, idsIn or openDetail. Looking up a lane flushes the screen first, while a test that reads a
 * changed detail sheet flushes that sheet itself.
 */
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/empty_state.h"
#include "kit/icon_button.h"
#include "kit/list_row.h"
#include "kit/pill.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/settings/settings_screen.h"
#include "screens/standalone/entry_card.h"
#include "screens/standalone/entry_detail_sheet.h"
#include "screens/standalone/standalone_lane.h"
#include "screens/standalone/standalone_screen.h"
#include "screens/standalone/walk_in_form_sheet.h"
#include "standalone_fixture.h"

namespace vorn::test {
namespace {

class StandaloneScreenTest : public StandaloneTest {
protected:
    // The default width of 1024 lies above the 720 point limit, so a test that names no size works
    // on the board layout.
    StandaloneScreen* openScreen(QSize size = {1024, 768})
    {
        screen = open(new StandaloneScreen(state, store), size);
        return screen;
    }

    // Flushes first, so that the lane reflects store changes made just before the call. The status
    // value serves as the index, so the enum's numbers must match the order of the screen's lanes.
    LaneColumn* lane(StandaloneStatus status) const
    {
        screen->flush();
        return screen->lanes().at(static_cast<int>(status));
    }

    // Ids come in the order in which the lane keeps its cards, so comparing with a list checks
    // order as well as membership. An empty lane gives an empty list.
    QStringList idsIn(StandaloneStatus status) const
    {
        QStringList out;
        for (const QString& id : lane(status)->cards()->keys()) {
            out.append(id);
        }
        return out;
    }

    // Finds the lane from the guest's current status in the store, so a caller need not know it.
    // The id must exist, since the entry is dereferenced unchecked. The result may be null, which
    // is why callers assert on it before use.
    EntryDetailSheet* openDetail(const QString& id)
    {
        const auto status = store.entry(id)->status;
        EntryCard* card = lane(status)->cardFor(id);
        // The left part of the card: away from its quick-action button.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(30, card->height() / 2));
        settle();
        return topSheet<EntryDetailSheet>();
    }

    // Null until openScreen has run, and the helpers use it without a check.
    StandaloneScreen* screen = nullptr;
};

// Tests one point on each side of the limit: 719 stacks the lanes, 720 puts them on a board. The
// same open screen is resized both ways, so a layout picked only once at opening would fail.
TEST_F(StandaloneScreenTest, BoardFrom720PointsStackedListBelow)
{
    const StandaloneEntry mary = add(QStringLiteral("Mary"));
    openScreen({719, 700});
    EXPECT_EQ(screen->currentLayout(), StandaloneLayout::stacked);
    EXPECT_EQ(idsIn(StandaloneStatus::walkin), QStringList{mary.id});

    navigator->resize(720, 700);
    settle();
    EXPECT_EQ(screen->currentLayout(), StandaloneLayout::board);
    // Three lanes of equal width, side by side, with the guest still shown.
    const auto& lanes = screen->lanes();
    ASSERT_EQ(lanes.size(), 3);
    EXPECT_EQ(lanes[0]->y(), lanes[2]->y());
    EXPECT_LT(lanes[0]->x(), lanes[1]->x());
    // Whole-pixel widths may not divide evenly, so one pixel of difference is allowed.
    EXPECT_NEAR(lanes[0]->width(), lanes[2]->width(), 1);
    EXPECT_EQ(idsIn(StandaloneStatus::walkin), QStringList{mary.id});

    navigator->resize(719, 700);
    settle();
    EXPECT_EQ(screen->currentLayout(), StandaloneLayout::stacked);
}

// Sam goes through all three lanes while Mary stays in the first, so the checks also show that
// only the clicked card moves.
TEST_F(StandaloneScreenTest, LanesShowCountsEmptyStatesAndMoveGuestsAlong)
{
    openScreen();
    for (const StandaloneStatus s :
         {StandaloneStatus::walkin, StandaloneStatus::inProgress, StandaloneStatus::resolved}) {
        EXPECT_TRUE(lane(s)->emptyState()->isVisible());
        EXPECT_EQ(lane(s)->header()->count()->text(), "0");
    }
    // These guests arrive after the screen is open, so the lanes have to follow the store and not
    // just read it once at the start.
    const StandaloneEntry mary = add(QStringLiteral("Mary"));
    const StandaloneEntry sam = add(QStringLiteral("Sam"));
    EXPECT_EQ(idsIn(StandaloneStatus::walkin), (QStringList{mary.id, sam.id}));
    EXPECT_EQ(lane(StandaloneStatus::walkin)->header()->count()->text(), "2");
    EXPECT_FALSE(lane(StandaloneStatus::walkin)->emptyState()->isVisible());

    // The card's quick action: "Start", then "Resolve" in the next lane.
    Button* start = lane(StandaloneStatus::walkin)->cardFor(sam.id)->actionButton();
    // A card may have no action button, as the resolved one below shows, so this stops the test
    // before a null pointer is used.
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), "Start");
    click(start);
    EXPECT_EQ(idsIn(StandaloneStatus::walkin), QStringList{mary.id});
    EXPECT_EQ(idsIn(StandaloneStatus::inProgress), QStringList{sam.id});
    // Looked up afresh in the new lane: the earlier pointer belongs to the card Sam had among the
    // walk-ins.
    Button* resolve = lane(StandaloneStatus::inProgress)->cardFor(sam.id)->actionButton();
    ASSERT_NE(resolve, nullptr);
    EXPECT_EQ(resolve->text(), "Resolve");
    click(resolve);
    EXPECT_EQ(idsIn(StandaloneStatus::resolved), QStringList{sam.id});
    EXPECT_EQ(lane(StandaloneStatus::resolved)->cardFor(sam.id)->actionButton(), nullptr);
    EXPECT_EQ(store.entry(sam.id)->status, StandaloneStatus::resolved);
}

TEST_F(StandaloneScreenTest, ClearAllOnlyInAResolvedLaneWithGuestsAndOnlyWhenConfirmed)
{
    add(QStringLiteral("Mary"));
    // Guests in other lanes must not bring up the clear button, so both of these are placed
    // outside the resolved lane.
    add(QStringLiteral("Priya"), 1);
    openScreen();
    // Gives one flag per lane in screen order, after a flush, so a single comparison also proves
    // that the other two lanes stay without the button.
    const auto shown = [this] {
        screen->flush();
        QList<bool> out;
        for (LaneColumn* l : screen->lanes()) {
            out.append(l->header()->clearAll()->isVisible());
        }
        return out;
    };
    EXPECT_EQ(shown(), (QList<bool>{false, false, false}));

    const StandaloneEntry sam = add(QStringLiteral("Sam"), 2);
    const StandaloneEntry noah = add(QStringLiteral("Noah"), 2);
    EXPECT_EQ(shown(), (QList<bool>{false, false, true}));

    // "Cancel" keeps the resolved guests.
    click(lane(StandaloneStatus::resolved)->header()->clearAll());
    // The cast gives null both when no modal is open and when the top one is not a Dialog, so the
    // next check covers both.
    auto* dialog = qobject_cast<Dialog*>(topModal());
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->buttons().size(), 2);
    EXPECT_EQ(dialog->buttons()[0]->text(), "Cancel");
    EXPECT_EQ(dialog->buttons()[1]->text(), "Clear All");
    click(dialog->buttons()[0]);
    EXPECT_EQ(store.byStatus(StandaloneStatus::resolved).size(), 2);

    // Cancelling ended the first dialog, so the second one is fetched anew before its button is
    // used.
    click(lane(StandaloneStatus::resolved)->header()->clearAll());
    dialog = qobject_cast<Dialog*>(topModal());
    ASSERT_NE(dialog, nullptr);
    click(dialog->buttons()[1]);
    EXPECT_TRUE(store.byStatus(StandaloneStatus::resolved).isEmpty());
    // Four guests were added and two were resolved, so Mary and Priya must be left.
    EXPECT_EQ(store.entries().size(), 2);
    EXPECT_TRUE(lane(StandaloneStatus::resolved)->emptyState()->isVisible());
    EXPECT_EQ(shown(), (QList<bool>{false, false, false}));
}

TEST_F(StandaloneScreenTest, AddingWithABlankNameAsksForOneAndAddsNothing)
{
    openScreen();
    click(screen->addButton());
    auto* form = topSheet<WalkInFormSheet>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isEditing());
    EXPECT_EQ(QApplication::focusWidget(), form->nameInput());
    EXPECT_EQ(form->submitButton()->text(), "Add");

    // Three spaces and not an empty field: a plain test for emptiness would let this name through.
    QTest::keyClicks(form->nameInput(), QStringLiteral("   "));
    click(form->submitButton());
    EXPECT_TRUE(form->errorLabel()->isVisible());
    EXPECT_EQ(form->errorLabel()->text(), "Name is required");
    EXPECT_TRUE(store.entries().isEmpty());
    // Comparing pointers shows that the refusal left the same form open, with no new one in its
    // place. The steps below go on using it.
    ASSERT_EQ(topSheet<WalkInFormSheet>(), form);

    // A name and Return: added, trimmed, with the group size chosen.
    form->nameInput()->clear();
    QTest::keyClicks(form->nameInput(), QStringLiteral("  Mary Smith "));
    // The size starts at 1 and goes to 2, 3 and back to 2, so both buttons have to work for the
    // stored 2 to come out.
    click(form->largerButton());
    click(form->largerButton());
    click(form->smallerButton());
    QTest::keyClick(form->nameInput(), Qt::Key_Return);
    settle();
    ASSERT_EQ(store.entries().size(), 1);
    EXPECT_EQ(store.entries()[0].name, "Mary Smith");
    EXPECT_EQ(store.entries()[0].groupSize, 2);
    // An e-mail that was never entered is stored as no value, not as an empty string.
    EXPECT_FALSE(store.entries()[0].email.has_value());
    EXPECT_EQ(topModal(), nullptr);
}

TEST_F(StandaloneScreenTest, FormInputsAreNamedByTheirLabelsAndFollowTheKeyboard)
{
    // Switches on the optional inputs before the form opens, so that the Tab order below runs
    // through the whole form.
    store.fields() = StandaloneFields{true, true, true, true};
    openScreen();
    click(screen->addButton());
    auto* form = topSheet<WalkInFormSheet>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->nameInput()->accessibleName(), "Name *");
    EXPECT_EQ(form->emailInput()->accessibleName(), "Email");
    EXPECT_EQ(form->phoneInput()->accessibleName(), "Phone");
    EXPECT_EQ(form->notesInput()->accessibleName(), "Notes");

    // The focused name input plus six Tab presses make the seven widgets compared below. Tab must
    // also leave the notes input, where a text area could otherwise take it as a character.
    QList<QWidget*> order{QApplication::focusWidget()};
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget());
    }
    EXPECT_EQ(order, (QList<QWidget*>{form->nameInput(), form->emailInput(), form->phoneInput(),
                                      form->largerButton(), form->notesInput(),
                                      form->cancelButton(), form->submitButton()}))
        << "the smaller-group button is off at 1";

    // Return moves on, a line break stays possible in the notes, and the last submits.
    form->nameInput()->setFocus();
    QTest::keyClicks(form->nameInput(), QStringLiteral("Ada"));
    QTest::keyClick(form->nameInput(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->emailInput());
    QTest::keyClick(form->emailInput(), Qt::Key_Return);
    // From the phone input Return skips the group size buttons and lands in the notes, unlike Tab,
    // which stops at the larger button.
    QTest::keyClick(form->phoneInput(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->notesInput());
    // Three Returns have been pressed by now, and none of them may have submitted the form.
    EXPECT_TRUE(store.entries().isEmpty());
    QTest::keyClicks(form->notesInput(), QStringLiteral("twins"));
    QTest::keyClick(form->notesInput(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form->notesInput(), QStringLiteral("late"));
    // Without Shift, Return submits from the notes, so the only line break stored is the one typed
    // between the two words.
    QTest::keyClick(form->notesInput(), Qt::Key_Return);
    settle();
    ASSERT_EQ(store.entries().size(), 1);
    EXPECT_EQ(store.entries()[0].notes, QStringLiteral("twins\nlate"));
}

TEST_F(StandaloneScreenTest, FormStepperNeverGoesBelowOne)
{
    openScreen();
    click(screen->addButton());
    auto* form = topSheet<WalkInFormSheet>();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->groupSize(), 1);
    // The lower limit is kept by disabling the button at 1, and it comes back as soon as the size
    // is 2.
    EXPECT_FALSE(form->smallerButton()->isEnabled());
    click(form->largerButton());
    EXPECT_EQ(form->groupSize(), 2);
    EXPECT_TRUE(form->smallerButton()->isEnabled());
}

// An input is shown when its field is switched on or when the guest already has a value for it.
// Otherwise a stored e-mail could not be seen or removed here.
TEST_F(StandaloneScreenTest, EditingShowsAFieldTurnedOffWhenTheGuestHasAValue)
{
    // The test means something only while e-mail is off by default, so it stops here if that
    // changes.
    ASSERT_FALSE(store.fields().email);
    const StandaloneEntry mary =
        add(QStringLiteral("Mary"), 0, {.email = QStringLiteral("mary@example.com")});
    openScreen();
    EntryDetailSheet* detail = openDetail(mary.id);
    ASSERT_NE(detail, nullptr);
    click(detail->editButton());
    auto* form = topSheet<WalkInFormSheet>();
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isEditing());
    EXPECT_EQ(form->submitButton()->text(), "Save");
    EXPECT_EQ(form->nameInput()->text(), "Mary");
    EXPECT_TRUE(form->shows(form->emailInput()));
    EXPECT_EQ(form->emailInput()->text(), "mary@example.com");
    // Phone and notes have no stored value for this guest, so they stay hidden where the e-mail
    // input does not.
    EXPECT_FALSE(form->shows(form->phoneInput()));
    EXPECT_FALSE(form->shows(form->notesInput()));
    EXPECT_TRUE(form->shows(form->largerButton()));  // group size is on by default

    // Clearing the e-mail keeps the input in place; saving removes the e-mail.
    form->emailInput()->clear();
    // Gives the form time to react to the empty text. If visibility followed the current text, the
    // input would vanish while it is being edited.
    settle();
    EXPECT_TRUE(form->shows(form->emailInput()));
    click(form->submitButton());
    EXPECT_FALSE(store.entry(mary.id)->email.has_value());
    EXPECT_EQ(store.entry(mary.id)->name, "Mary");
    // Back on the detail sheet, which shows the change.
    EXPECT_EQ(topSheet<EntryDetailSheet>(), detail);
    detail->flush();
    for (ListRow* row : detail->rows()) {
        EXPECT_NE(row->title(), "Email");
    }
}

// Walks one guest from walk-in to in progress to resolved and one step back, reading the same
// sheet after each click.
TEST_F(StandaloneScreenTest, StartInTheDetailSheetChangesItWithoutClosingIt)
{
    const StandaloneEntry mary = add(QStringLiteral("Mary"));
    openScreen();
    EntryDetailSheet* detail = openDetail(mary.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->title()->text(), "Mary");
    EXPECT_EQ(detail->statusPill()->text(), "Walk-In");
    EXPECT_EQ(detail->advanceButton()->text(), "Start");
    EXPECT_FALSE(detail->moveBackButton()->isVisible());

    click(detail->advanceButton());
    detail->flush();
    // The same pointer proves that the sheet was updated in place and not closed and opened again.
    ASSERT_EQ(topSheet<EntryDetailSheet>(), detail);
    EXPECT_EQ(detail->statusPill()->text(), "In Progress");
    EXPECT_EQ(detail->advanceButton()->text(), "Resolve");
    EXPECT_TRUE(detail->moveBackButton()->isVisible());
    EXPECT_EQ(detail->moveBackButton()->text(), "Back to Walk-In");
    EXPECT_EQ(idsIn(StandaloneStatus::inProgress), QStringList{mary.id});

    click(detail->advanceButton());
    detail->flush();
    EXPECT_EQ(detail->statusPill()->text(), "Resolved");
    // The last status has no way forward, just as the first has no way back, so both buttons show
    // only in the middle one.
    EXPECT_FALSE(detail->advanceButton()->isVisible());
    EXPECT_EQ(detail->moveBackButton()->text(), "Back to In Progress");
    click(detail->moveBackButton());
    detail->flush();
    EXPECT_EQ(store.entry(mary.id)->status, StandaloneStatus::inProgress);

    // "Remove" takes the guest away at once and closes the sheet.
    click(detail->removeButton());
    // One click is enough: no dialog comes between, unlike clearing the resolved lane.
    EXPECT_FALSE(store.entry(mary.id).has_value());
    EXPECT_EQ(topModal(), nullptr);
}

TEST_F(StandaloneScreenTest, DetailSheetShowsNothingOnceTheGuestIsGone)
{
    const StandaloneEntry mary = add(QStringLiteral("Mary"));
    openScreen();
    EntryDetailSheet* detail = openDetail(mary.id);
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->showsGuest());
    // Removed directly through the store and not with the sheet's button, which would also close
    // the sheet. Here it has to stay open and drop the guest's details.
    runTask(store.remove(mary.id));
    detail->flush();
    EXPECT_FALSE(detail->showsGuest());
    EXPECT_EQ(topSheet<EntryDetailSheet>(), detail);
}

TEST_F(StandaloneScreenTest, GearOpensTheSettings)
{
    openScreen();
    EXPECT_EQ(screen->settingsButton()->accessibleName(), "Settings");
    click(screen->settingsButton());
    // The settings become the navigator's current screen, so they are looked for there and not
    // among the sheets. Any other screen makes the cast null.
    EXPECT_NE(qobject_cast<SettingsScreen*>(navigator->current()), nullptr);
}

}  // namespace
}  // namespace vorn::test
