// The manager pages as staff use them, over a backend that records what they
// send: what stands in for a page that cannot be used, ticking and closing blocks
// with the customer message, finding a customer and texting them. Nothing goes
// out before it is confirmed, a failure keeps the page as it was, and a second
// press while a request runs sends nothing more.

#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/list_row.h"
#include "kit/overlay_layer.h"
#include "kit/text_area.h"
#include "kit/text_field.h"
#include "kit/themed_list_section.h"
#include "qt_printers.h"
#include "screens/operations/emergency_ops_page.h"
#include "screens/operations/messaging_ops_page.h"
#include "screens/operations/ops_rows.h"
#include "services/detached.h"
#include "ops_api.h"
#include "station_fixture.h"


using namespace Qt::Literals::StringLiterals;

namespace vorn::test {
namespace {

// Drives the two manager pages with clicks and keys over OpsApi, whose answers the test sets and
// which records closures and texts and counts reads. The fixture connects that backend before a
// page opens, then openPage() pushes the page and choose() presses a button of the dialog or sheet
// on top. Resetting an optional answer makes the request fail. With holdSends or holdAllTime set,
// a request waits until gate->open(), which lets a test look at the page while it runs. What was
// sent is then read back from the backend.
class OperationsPagesTest : public StationTest {
protected:
    OperationsPagesTest()
    {
        ops = std::make_shared<OpsApi>(platform.clock);
        // Has to come before a page is opened, because the page asks for its capabilities and
        // blocks as it opens.
        state->connection().useBackend(ops);
        // The counts 3, 1 and 0 cover the plural, the singular and a block without bookings. The
        // last text is the one the closing dialog starts with.
        ops->blocks = OperationsBlocks{{{11, "10:00 – 11:00", 3}, {12, "Block", 1}, {13, "Late", 0}},
                                       {{QStringLiteral("weather"), QStringLiteral("Weather")},
                                        {QStringLiteral("staff"), QStringLiteral("Staffing")}},
                                       QStringLiteral("We're sorry.")};
    }

    template <typename Page>
    Page* openPage()
    {
        // Sets up the navigator with a plain base page, so this has to run before the push.
        open(new QWidget);
        auto* page = new Page(*state);
        navigator->push(page);
        settle();
        return page;
    }

    Modal* topModal() const { return navigator->overlay()->top(); }
    // Dialogs and action sheets share no call for their buttons here, so both types are tried.
    // With no modal open the casts give null and the list is empty, which lets labels() and
    // choose() run without a check.
    static QList<ActionButton*> buttonsOf(Modal* modal)
    {
        if (auto* dialog = qobject_cast<Dialog*>(modal)) {
            return dialog->buttons();
        }
        if (auto* sheet = qobject_cast<ActionSheet*>(modal)) {
            return sheet->buttons();
        }
        return {};
    }
    QStringList labels() const
    {
        QStringList texts;
        for (ActionButton* b : buttonsOf(topModal())) {
            texts.append(b->text());
        }
        return texts;
    }
    // Returns right after the press, because the choice may close the modal whose buttons are
    // being walked. A label that isn't found fails the test but doesn't stop it.
    void choose(const QString& label)
    {
        for (ActionButton* b : buttonsOf(topModal())) {
            if (b->text() == label) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no action " << label.toStdString();
    }
    // ASSERT needs a function that returns void and leaves only this one. After a failed check
    // here the test goes on, but the widget isn't clicked.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }

    std::shared_ptr<OpsApi> ops;
};

TEST_F(OperationsPagesTest, APageThatCannotBeUsedSaysWhyAndAsksForNoBlocks)
{
    // An empty answer stands for capabilities that couldn't be read. It is the one case shown on
    // the error line and not in the warning section.
    const struct {
        std::optional<OperationsCapabilities> answer;
        const char* shown;
    } cases[] = {
        {OperationsCapabilities{}, "Not a Manager Device"},  // also an unreachable Core
        {OperationsCapabilities{true, true, true, {}}, "Training Mode Active"},
        {OperationsCapabilities{true, false, false, {}}, "Cloud Sync Required"},
        {std::nullopt, "Could not check capabilities."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        ops->capabilities = c.answer;
        // Set back for each case and checked after both pages have been opened, so a read by
        // either of them is caught.
        ops->blockReads = 0;
        for (int i = 0; i < 2; ++i) {
            QString shown;
            if (i == 0) {
                auto* page = openPage<EmergencyOpsPage>();
                EXPECT_FALSE(page->blocksSection()->isVisible());
                // Reads whichever of the two places is in use. If the warning is hidden, the text
                // has to be on the error line.
                shown = page->warningSection()->isVisible() ? page->warningSection()->warning().title
                                                            : page->capabilitiesErrorLine()->text();
            } else {
                auto* page = openPage<MessagingOpsPage>();
                EXPECT_FALSE(page->findSection()->isVisible());
                shown = page->warningSection()->isVisible() ? page->warningSection()->warning().title
                                                            : page->capabilitiesErrorLine()->text();
            }
            EXPECT_EQ(shown, c.shown);
            // Takes the old navigator down before the next pass opens a new one, and clears the
            // pointer so that it isn't left dangling.
            delete navigator;
            navigator = nullptr;
            settle();
        }
        EXPECT_EQ(ops->blockReads, 0);
    }
}

TEST_F(OperationsPagesTest, WithoutABackendThePageKeepsItsProgress)
{
    // Takes away the backend that the fixture connected. No answer can arrive, so the page stays
    // in its loading state and doesn't claim an error.
    state->connection().useBackend(nullptr);
    auto* page = openPage<EmergencyOpsPage>();
    EXPECT_TRUE(page->progress()->isVisible());
    EXPECT_FALSE(page->blocksSection()->isVisible());
    EXPECT_FALSE(page->warningSection()->isVisible());
}

TEST_F(OperationsPagesTest, ClosingBlocksAsksForTheMessageAndSendsOnce)
{
    auto* page = openPage<EmergencyOpsPage>();
    ASSERT_TRUE(page->blocksSection()->isVisible());
    EXPECT_EQ(page->blockRow(11)->value(), "3 bookings");
    EXPECT_EQ(page->blockRow(12)->value(), "1 booking");
    EXPECT_EQ(page->reasonRow()->value(), "Weather");
    EXPECT_FALSE(page->closeButton()->isEnabled());

    // Block 12 is ticked before 11, against the order of the list. The closure recorded further
    // down is expected as {12, 11}.
    click(page->blockRow(12));
    EXPECT_EQ(page->closeButton()->text(), u"Close 1 Block\u2026"_qs);
    click(page->blockRow(11));
    EXPECT_EQ(page->closeButton()->text(), u"Close 2 Blocks\u2026"_qs);
    ASSERT_TRUE(page->closeButton()->isEnabled());

    click(page->reasonRow());
    EXPECT_EQ(labels(), (QStringList{"Weather", "Staffing", "Cancel"}));
    choose(QStringLiteral("Staffing"));
    EXPECT_EQ(page->reasonRow()->value(), "Staffing");

    // An emptied message sends nothing and shows nothing.
    click(page->closeButton());
    auto* dialog = qobject_cast<Dialog*>(topModal());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(labels(), (QStringList{"Cancel", "Declare Closure"}));
    auto* message = dialog->findChild<TextArea*>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), "We're sorry.");
    // Spaces only, so trimming leaves no message and the closure is dropped although "Declare
    // Closure" was pressed.
    message->setText(QStringLiteral("   "));
    choose(QStringLiteral("Declare Closure"));
    EXPECT_TRUE(ops->closures.isEmpty());
    EXPECT_FALSE(page->resultLine()->isVisible());

    // Cancel sends nothing either.
    click(page->closeButton());
    choose(QStringLiteral("Cancel"));
    EXPECT_TRUE(ops->closures.isEmpty());

    // Declared: sent once however often the button is pressed meanwhile.
    ops->holdSends = true;
    click(page->closeButton());
    // The dialog is looked up again because each press of the close button opens a new one. The
    // spaces and line break around the text are gone in what is sent.
    qobject_cast<Dialog*>(topModal())->findChild<TextArea*>()->setText(
        QStringLiteral(" Santa is unwell. \n"));
    choose(QStringLiteral("Declare Closure"));
    EXPECT_TRUE(page->closeButton()->isBusy());
    EXPECT_FALSE(page->closeButton()->isEnabled());
    // A click on a disabled button never gets through, so the method is called directly as well.
    // It has to check for a running closure by itself.
    detach(page->declareClosure(), "a second press");
    QTest::mouseClick(page->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(topModal(), nullptr) << "no second message dialog";
    ASSERT_EQ(ops->closures.size(), 1);
    EXPECT_EQ(ops->closures[0],
              (OpsApi::Closure{{12, 11}, QStringLiteral("Santa is unwell."), QStringLiteral("staff")}));

    // Set while the request is still held. The backend gives this answer once the gate opens, and
    // the result line is built from it.
    ops->closureAnswer = ClosureResult{2, 1};
    // Only block 13 is left, so the reload after the closure can be told from the old list.
    ops->blocks->blocks = {{13, "Late", 0}};
    const int reads = ops->blockReads;
    ops->gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->model().closing; }, 10000));
    settle();
    EXPECT_EQ(page->resultLine()->text(), "Closed 2 blocks, 1 booking affected.");
    EXPECT_FALSE(page->model().resultIsError);
    EXPECT_TRUE(page->model().selectedBlockIds.isEmpty());
    EXPECT_EQ(ops->blockReads, reads + 1) << "the list is loaded again";
    // A block that is no longer listed has no row, and blockRow() gives null for it.
    EXPECT_EQ(page->blockRow(11), nullptr);
    EXPECT_EQ(page->closeButton()->text(), u"Close 0 Blocks\u2026"_qs);
    EXPECT_FALSE(page->closeButton()->isEnabled());
}

TEST_F(OperationsPagesTest, AFailedClosureKeepsTheTicksAndCanBeTriedAgain)
{
    // Without reasons the code falls back to "other", which is checked in the recorded closure
    // below.
    ops->blocks->reasons.clear();
    // An empty answer stands for a Core that can't be reached.
    ops->closureAnswer.reset();
    auto* page = openPage<EmergencyOpsPage>();
    EXPECT_FALSE(page->reasonRow()->isVisible()) << "no reasons, no Reason row";
    click(page->blockRow(13));
    click(page->closeButton());
    choose(QStringLiteral("Declare Closure"));
    ASSERT_EQ(ops->closures.size(), 1);
    EXPECT_EQ(ops->closures[0].reason, "other");
    EXPECT_EQ(page->resultLine()->text(), "Could not reach the server. Check the network.");
    EXPECT_TRUE(page->model().resultIsError);
    EXPECT_EQ(page->model().selectedBlockIds, (QList<qint64>{13}));
    EXPECT_TRUE(page->closeButton()->isEnabled());

    // The second try needs no new tick: the one kept from the failure is sent again.
    ops->closureAnswer = ClosureResult{1, 0};
    click(page->closeButton());
    choose(QStringLiteral("Declare Closure"));
    EXPECT_EQ(ops->closures.size(), 2);
    EXPECT_EQ(page->resultLine()->text(), "Closed 1 block, 0 bookings affected.");

    // A list that cannot be loaded says so; refresh tries again.
    ops->blocks.reset();
    click(page->refreshButton());
    EXPECT_EQ(page->blocksErrorLine()->text(), "Could not load today's blocks.");
    // The refresh also hides the result of the last closure, so it doesn't stand beside the new
    // error.
    EXPECT_FALSE(page->resultLine()->isVisible());
    // An empty list that loads is no error. The page shows its empty row and hides the close
    // button, as there is nothing to tick.
    ops->blocks = OperationsBlocks{};
    click(page->refreshButton());
    EXPECT_TRUE(page->emptyRow()->isVisible());
    EXPECT_FALSE(page->closeButton()->isVisible());
}

// Adds three guests to search for. Two are called Holly, but only Holly Berry has a sync id, so a
// search for the first name shows the filter at work. Holly Ivy stands for a guest who is found
// but can't be texted.
class MessagingPageTest : public OperationsPagesTest {
protected:
    MessagingPageTest()
    {
        Registration synced = person(1, QStringLiteral("Holly"), QStringLiteral("Berry"));
        synced.syncId = QStringLiteral("cloud-1");
        Registration notSynced = person(2, QStringLiteral("Holly"), QStringLiteral("Ivy"));
        Registration other = person(3, QStringLiteral("Noel"), QStringLiteral("Frost"));
        ops->allTime = {synced, notSynced, other};
    }

    MessagingOpsPage* searched(const QString& query)
    {
        auto* page = openPage<MessagingOpsPage>();
        page->searchField()->setText(query);
        QTest::keyClick(page->searchField(), Qt::Key_Return);
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        // The search runs in a coroutine, so the page is returned only once it is over.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->model().searching; }, 10000));
        settle();
        return page;
    }
};

TEST_F(MessagingPageTest, FindsOnlySyncedCustomersAndTogglesTheSelection)
{
    auto* page = searched(QStringLiteral("  holly "));
    // The query has extra spaces and no capital, yet it finds Holly Berry. Holly Ivy matches as
    // well and is left out for want of a sync id.
    ASSERT_EQ(page->resultRows().size(), 1);
    ListRow* row = page->resultRows()[0];
    EXPECT_EQ(row->title(), "Holly Berry");
    EXPECT_EQ(row->value(), u"C1 \u00b7 checked_in"_qs);
    EXPECT_FALSE(page->messageSection()->isVisible());

    click(row);
    EXPECT_EQ(row->accessory(), ListRow::Accessory::checkmark);
    ASSERT_TRUE(page->messageSection()->isVisible());
    EXPECT_EQ(page->typeRow()->value(), "Running behind schedule");
    EXPECT_EQ(page->byRow()->value(), "15 min");
    click(row);
    EXPECT_FALSE(page->messageSection()->isVisible()) << "tapping again clears the selection";

    // This matches a last name, so the search isn't limited to first names. The one match isn't
    // synced, which leads to the note instead of a row.
    page->searchField()->setText(QStringLiteral("Ivy"));
    click(page->searchButton());
    EXPECT_TRUE(page->resultRows().isEmpty());
    EXPECT_EQ(page->searchNoteLine()->text(),
              "No customers with a cloud sync ID matched \"Ivy\". Customers must be synced from "
              "the cloud to receive texts.");
}

TEST_F(MessagingPageTest, ASearchWaitsForTheListAnotherSearchIsLoading)
{
    ops->holdAllTime = true;
    // Starts loading the guests before the page exists, so the page's search meets a load that is
    // already running and held.
    detach(state->ensureAllTimeRegistrationsLoaded(), "the station's own search");
    auto* page = openPage<MessagingOpsPage>();
    page->searchField()->setText(QStringLiteral("Holly"));
    click(page->searchButton());
    EXPECT_TRUE(page->model().searching);
    EXPECT_FALSE(page->searchButton()->isEnabled());
    ops->gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->model().searching; }, 10000));
    EXPECT_EQ(page->model().results.size(), 1);
    // A search that didn't wait would have looked through an empty list and left the note about no
    // matches.
    EXPECT_FALSE(page->model().searchNote);
    // One fetch served both callers: the page joined the running load and started none of its own.
    EXPECT_EQ(ops->allTimeFetches, 1);
}

TEST_F(MessagingPageTest, SendsTheChosenMessageOnlyAfterConfirmation)
{
    // Set before searched() opens the page, which is when the choices are read.
    ops->capabilities->minuteChoices = {10, 20};
    auto* page = searched(QStringLiteral("Holly"));
    click(page->resultRows()[0]);
    EXPECT_EQ(page->byRow()->value(), "10 min") << "15 is not offered";
    click(page->byRow());
    EXPECT_EQ(labels(), (QStringList{"10 minutes", "20 minutes", "Cancel"}));
    choose(QStringLiteral("20 minutes"));
    EXPECT_EQ(page->byRow()->value(), "20 min");

    click(page->sendButton());
    EXPECT_EQ(labels(), (QStringList{"Cancel", "Send"}));
    choose(QStringLiteral("Cancel"));
    EXPECT_TRUE(ops->texts.isEmpty());

    click(page->typeRow());
    EXPECT_EQ(labels(), (QStringList{"Running behind schedule", "Running ahead of schedule",
                                     "Ready for your appointment", "Cancel"}));
    choose(QStringLiteral("Ready for your appointment"));
    // The kind "ready" takes no minutes, so the row for them goes.
    EXPECT_FALSE(page->byRow()->isVisible());
    click(page->sendButton());
    choose(QStringLiteral("Send"));
    ASSERT_EQ(ops->texts.size(), 1);
    // The minutes are 0 although 20 were picked earlier. The third value is the guest's sync id,
    // not the local id.
    EXPECT_EQ(ops->texts[0], (OpsApi::Text{"ready", 0, "cloud-1"}));
    EXPECT_EQ(page->sendResultLine()->text(), "Sent.");
    EXPECT_FALSE(page->model().sendIsError);

    // The Core did answer here but refused, so its own text is shown and not the one for a server
    // that can't be reached.
    ops->textAnswer = NotificationResult{true, QStringLiteral("No mobile number on file.")};
    click(page->sendButton());
    choose(QStringLiteral("Send"));
    EXPECT_EQ(page->sendResultLine()->text(), "No mobile number on file.");
    EXPECT_TRUE(page->model().sendIsError);
}

TEST_F(MessagingPageTest, AFailedSendKeepsThePageAndADoubleTapSendsOnce)
{
    auto* page = searched(QStringLiteral("Holly"));
    click(page->resultRows()[0]);
    click(page->typeRow());
    choose(QStringLiteral("Running ahead of schedule"));

    // With no answer at all the page has to keep the guest, the kind and the query, so that the
    // same text can be tried again without setting it up anew.
    ops->textAnswer.reset();
    click(page->sendButton());
    choose(QStringLiteral("Send"));
    EXPECT_EQ(page->sendResultLine()->text(), "Could not reach the server.");
    EXPECT_TRUE(page->model().sendIsError);
    EXPECT_TRUE(page->messageSection()->isVisible());
    EXPECT_EQ(page->typeRow()->value(), "Running ahead of schedule");
    EXPECT_EQ(page->searchField()->text(), "Holly");

    // A default result carries no error and no text, which reads as "Sent."
    ops->textAnswer = NotificationResult{};
    ops->holdSends = true;
    click(page->sendButton());
    choose(QStringLiteral("Send"));
    EXPECT_TRUE(page->sendButton()->isBusy());
    EXPECT_FALSE(page->sendButton()->isEnabled());
    QTest::mouseClick(page->sendButton(), Qt::LeftButton);
    // Called directly because the disabled button swallows the click above. The method has to
    // refuse a second run itself, before it opens another confirmation.
    detach(page->send(), "a second press");
    settle();
    EXPECT_EQ(topModal(), nullptr) << "no second confirmation";
    ops->gate->open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->model().sending; }, 10000));
    // The first entry is the send that failed, as the backend records a text before it answers.
    // The second is the retry, and the presses made while it was held added none. The 15 is the
    // page's starting value, which this test never changes.
    EXPECT_EQ(ops->texts, (QList<OpsApi::Text>{{"ahead", 15, "cloud-1"}, {"ahead", 15, "cloud-1"}}));
    EXPECT_EQ(page->model().sendResult, "Sent.");
}

}  // namespace
}  // namespace vorn::test
