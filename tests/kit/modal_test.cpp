/*
 * Opens modals over a window and checks what their callers get back. Each show call returns a task
 * at once; the test then finds the modal on top of the navigator's overlay, acts on it, and waits
 * for the task. A result holding a value means an answer was given, and nullopt means the modal
 * was dismissed. The fixture focuses a button in the page first, so tests can check that the focus
 * returns there after closing.
 */
#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit_fixture.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vorn::test {
namespace {

// A sheet with a field: Return or "OK" finish with the length of what was typed.
class LengthSheet : public Sheet {
public:
    // A height of 0 leaves the sheet at its natural size; tests pass 2000 to make it taller than
    // the 800 high window.
    explicit LengthSheet(int height = 0)
    {
        auto* layout = new QVBoxLayout(this);
        field = new TextField(QStringLiteral("Name"));
        ok = new Button(QStringLiteral("OK"));
        layout->addWidget(field);
        layout->addWidget(ok);
        if (height > 0) {
            setMinimumHeight(height);
        }
        setInitialFocus(field);
        // An empty field finishes with 0, which is still an answer and not the nullopt of a
        // dismissed sheet.
        connect(field, &QLineEdit::returnPressed, this,
                [this] { finish(int(field->text().size())); });
        connect(ok, &QAbstractButton::clicked, this, [this] { finish(int(field->text().size())); });
    }
    TextField* field;
    Button* ok;
};

class ModalTest : public KitTest {
protected:
    ModalTest()
    {
        openWindow({1200, 800});
        auto* layout = new QVBoxLayout(base);
        before = new Button(QStringLiteral("Open"));
        layout->addWidget(before);
        settle();
        // This is where the focus has to return once the modals are closed.
        before->setFocus();
    }

    // Null when no modal is open, which tests use to check that one has gone.
    Modal* top() const { return navigator->overlay()->top(); }
    // The cast gives null when nothing is open or the top modal is of another kind. It is checked
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    template <typename T>
    T* topAs() const
    {
        auto* modal = qobject_cast<T*>(top());
        EXPECT_NE(modal, nullptr);
        return modal;
    }
    // Presses in the corner of the modal itself, well away from the panel it shows.
    void tapBackdrop() { QTest::mouseClick(top(), Qt::LeftButton, {}, QPoint(3, 3)); }
    static void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

    Button* before = nullptr;
};

// The first action is the default one, taken by Return. None has the cancel style, so an action
// sheet adds its own "Cancel" as a fourth button.
QList<ModalAction> themes()
{
    return {{QStringLiteral("Default"), ActionStyle::normal, true},
            {QStringLiteral("Winter")},
            {QStringLiteral("Remove"), ActionStyle::destructive}};
}

TEST_F(ModalTest, ActionSheetGivesTheIndexOfTheChosenAction)
{
    auto task = ActionSheet::show(base, QStringLiteral("Station Theme"), {}, themes());
    click(topAs<ActionSheet>()->buttons().at(1));
    EXPECT_EQ(QCoro::waitFor(task), 1);
}

enum class Leave { escape, backdrop, ownCancel };

class ActionSheetLeaveTest : public ModalTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(ActionSheetLeaveTest, GivesNothing)
{
    auto task = ActionSheet::show(base, QStringLiteral("Station Theme"), {}, themes());
    auto* sheet = topAs<ActionSheet>();
    ASSERT_EQ(sheet->buttons().size(), 4);  // its own "Cancel" added last
    switch (GetParam()) {
        case Leave::escape:
            press(Qt::Key_Escape);
            break;
        case Leave::backdrop:
            tapBackdrop();
            break;
        case Leave::ownCancel:
            // The added button sits at index 3, yet choosing it gives nullopt and not 3, since the
            // caller never offered it.
            click(sheet->buttons().last());
            break;
    }
    EXPECT_EQ(QCoro::waitFor(task), std::nullopt);
    settle();
    EXPECT_EQ(top(), nullptr);
    // The overlay has to hide with its last modal, or it would stay over the page.
    EXPECT_FALSE(navigator->overlay()->isVisible());
    EXPECT_TRUE(before->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Ways, ActionSheetLeaveTest,
                         ::testing::Values(Leave::escape, Leave::backdrop, Leave::ownCancel));

TEST_F(ModalTest, ReturnChoosesTheDefaultAction)
{
    auto sheet = ActionSheet::show(base, {}, {}, themes());
    press(Qt::Key_Return);
    EXPECT_EQ(QCoro::waitFor(sheet), 0);

    // The default is the second action here, so a result of 1 shows that Return follows the flag
    // and not the first position.
    auto dialog = Dialog::show(
        base, QStringLiteral("Reschedule"), {},
        {{QStringLiteral("Same")}, {QStringLiteral("New"), ActionStyle::normal, true}});
    press(Qt::Key_Return);
    EXPECT_EQ(QCoro::waitFor(dialog), 1);
}

TEST_F(ModalTest, ACancelActionOfTheCallersGivesItsIndex)
{
    // "Clear" in the cancel place of a choice field is an answer, not a dismissal.
    auto task = ActionSheet::show(
        base, QStringLiteral("Age"), {},
        {{QStringLiteral("0-2")}, {QStringLiteral("Clear"), ActionStyle::cancel}});
    auto* sheet = topAs<ActionSheet>();
    // The caller's cancel action takes the place of the built-in one, so there are two buttons and
    // not three.
    ASSERT_EQ(sheet->buttons().size(), 2);
    click(sheet->buttons().at(1));
    EXPECT_EQ(QCoro::waitFor(task), 1);
}

TEST_F(ModalTest, DialogGivesTheChosenActionAndNothingWhenDismissed)
{
    // "Keep" has the cancel style, but Escape and the backdrop still give nullopt below and not
    // its index 0; only a press on the button itself gives an index.
    const QList<ModalAction> actions{{QStringLiteral("Keep"), ActionStyle::cancel},
                                     {QStringLiteral("Cancel It"), ActionStyle::destructive}};
    auto chosen =
        Dialog::show(base, QStringLiteral("Cancel Registration"), QStringLiteral("Sure?"), actions);
    click(topAs<Dialog>()->buttons().at(1));
    EXPECT_EQ(QCoro::waitFor(chosen), 1);

    auto escaped = Dialog::show(base, QStringLiteral("Cancel Registration"), {}, actions);
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(escaped), std::nullopt);

    auto tapped = Dialog::show(base, QStringLiteral("Cancel Registration"), {}, actions);
    tapBackdrop();
    EXPECT_EQ(QCoro::waitFor(tapped), std::nullopt);
}

TEST_F(ModalTest, ADialogWithoutActionsOffersOk)
{
    auto task = Dialog::inform(base, QStringLiteral("Couldn't save"),
                               QStringLiteral("The change was not saved. Please try again."));
    auto* dialog = topAs<Dialog>();
    ASSERT_EQ(dialog->buttons().size(), 1);
    EXPECT_EQ(dialog->buttons().at(0)->text(), QStringLiteral("OK"));
    // No action was marked as default, so Return has to reach the lone OK button by itself.
    press(Qt::Key_Return);
    QCoro::waitFor(task);
    settle();
    EXPECT_EQ(top(), nullptr);
}

TEST_F(ModalTest, TabStaysInsideTheModalAndReturnReachesTheDefaultThroughAField)
{
    auto* field = new TextField;
    auto task = Dialog::show(
        base, QStringLiteral("Confirm Customer"), {},
        {{QStringLiteral("Cancel")}, {QStringLiteral("Confirm"), ActionStyle::normal, true}},
        field);
    Modal* dialog = top();
    // Six presses are more than the field and two buttons can take, so the focus has to wrap round
    // inside the dialog.
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == dialog || dialog->isAncestorOf(focus)) << "Tab left the dialog";
    }
    field->setFocus();
    // The focus is in the field, so the key has to pass from there to the dialog, which then takes
    // its default action, index 1.
    press(Qt::Key_Return);
    EXPECT_EQ(QCoro::waitFor(task), 1);
}

TEST_F(ModalTest, SheetGivesWhatItFinishedWithAndNothingWhenDismissed)
{
    auto typed = BottomSheet::show<int>(base, new LengthSheet);
    // content() is the sheet that was handed to show, so the cast gives back its real type.
    auto* sheet = static_cast<LengthSheet*>(topAs<BottomSheet>()->content());
    EXPECT_TRUE(sheet->field->hasFocus());
    QTest::keyClicks(sheet->field, QStringLiteral("Mary"));
    press(Qt::Key_Return);
    // The length of "Mary".
    EXPECT_EQ(QCoro::waitFor(typed), 4);

    auto escaped = BottomSheet::show<int>(base, new LengthSheet);
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(escaped), std::nullopt);

    auto tapped = BottomSheet::show<int>(base, new LengthSheet);
    tapBackdrop();
    EXPECT_EQ(QCoro::waitFor(tapped), std::nullopt);
    settle();
    EXPECT_TRUE(before->hasFocus());
}

TEST_F(ModalTest, TabInASheetGoesRoundItsControlsOnly)
{
    auto task = BottomSheet::show<int>(base, new LengthSheet(2000));
    auto* sheet = static_cast<LengthSheet*>(topAs<BottomSheet>()->content());
    QList<QWidget*> reached;
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
        reached.append(QApplication::focusWidget());
    }
    // The field has the focus when the sheet opens, so the first Tab goes to OK, and from then on
    // the two controls alternate.
    EXPECT_EQ(reached, (QList<QWidget*>{sheet->ok, sheet->field, sheet->ok, sheet->field}));
    press(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), sheet->ok);
    // The sheet is taller than the window: the focused control is scrolled into sight.
    QWidget* viewport = topAs<BottomSheet>()->findChild<QScrollArea*>()->viewport();
    // Brings the button's rectangle into the viewport's coordinates; contains() then demands that
    // the whole button is in sight, not just a part.
    EXPECT_TRUE(viewport->rect().contains(
        QRect(sheet->ok->mapTo(viewport, QPoint(0, 0)), sheet->ok->size())));
    // Nothing has finished the sheet yet, so it is dismissed to let the task complete before the
    // test ends.
    topAs<BottomSheet>()->dismiss();
    QCoro::waitFor(task);
}

TEST_F(ModalTest, SheetIsCentredCappedAndScrollsWhenTall)
{
    auto task = BottomSheet::show<int>(base, new LengthSheet(2000));
    auto* sheet = topAs<BottomSheet>();
    const QRect panel = sheet->panel()->geometry();
    EXPECT_EQ(panel.width(), 640);
    EXPECT_EQ(panel.left(), (1200 - 640) / 2);
    // In a window 800 high the last pixel row is 799, so the panel stands on the bottom edge; its
    // height of 720 leaves 80 free above it.
    EXPECT_EQ(panel.bottom(), 799);
    EXPECT_EQ(panel.height(), 720);
    // The content of 2000 does not fit into the panel, so the rest has to be reachable by
    // scrolling.
    EXPECT_GT(sheet->findChild<QScrollArea*>()->verticalScrollBar()->maximum(), 0);
    sheet->dismiss();
    QCoro::waitFor(task);
}

TEST_F(ModalTest, SheetFollowsItsContentWhenItGrows)
{
    auto task = BottomSheet::show<int>(base, new LengthSheet);
    auto* sheet = topAs<BottomSheet>();
    // The panel's height before it grows; the name hides the fixture's button within this test.
    const int before = sheet->panel()->height();
    auto* extra = new QWidget;
    extra->setFixedHeight(150);
    sheet->content()->layout()->addWidget(extra);
    settle();
    // At least 150 more, because the layout may add its spacing above the new widget as well.
    EXPECT_GE(sheet->panel()->height(), before + 150);
    // The bottom edge stays where it was, so the panel grows upwards.
    EXPECT_EQ(sheet->panel()->geometry().bottom(), 799);
    sheet->dismiss();
    QCoro::waitFor(task);
}

TEST_F(ModalTest, EscapeClosesOnlyTheTopmostModal)
{
    auto outer = BottomSheet::show<int>(base, new LengthSheet);
    auto* sheet = static_cast<LengthSheet*>(topAs<BottomSheet>()->content());
    // Opened from a widget inside the first sheet, so the new modal lies on top of the one it came
    // from.
    auto inner = ActionSheet::show(sheet, {}, {}, themes());
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(inner), std::nullopt);
    settle();
    // The outer sheet is on top again; it is reached here as the fourth parent above its content.
    EXPECT_EQ(top(), sheet->parentWidget()->parentWidget()->parentWidget()->parentWidget());
    click(sheet->ok);
    // Nothing was typed, so OK gives 0, which also shows that the outer sheet still works after
    // the inner one was dismissed.
    EXPECT_EQ(QCoro::waitFor(outer), 0);
}

TEST_F(ModalTest, TheAwaitingCallerResumesWithNothingWhenTheWindowCloses)
{
    // The outer optional tells whether the coroutine resumed at all, the inner one what it was
    // given. Resuming with nothing is therefore a set outer value that holds nullopt.
    std::optional<std::optional<int>> sheetResult;
    std::optional<std::optional<int>> dialogResult;
    // The lambdas are kept in named variables because their captures live in the lambda object,
    // which has to outlast the suspended coroutine.
    auto awaitSheet = [&]() -> QCoro::Task<> {
        sheetResult = co_await BottomSheet::show<int>(base, new LengthSheet);
    };
    auto awaitDialog = [&]() -> QCoro::Task<> {
        dialogResult = co_await Dialog::show(base, QStringLiteral("Sure?"), {});
    };
    auto sheetTask = awaitSheet();
    auto dialogTask = awaitDialog();

    delete navigator;
    // The fixture's pointer is cleared because the object it named has just been deleted.
    navigator = nullptr;
    settle();

    ASSERT_TRUE(sheetResult.has_value());
    EXPECT_EQ(*sheetResult, std::nullopt);
    ASSERT_TRUE(dialogResult.has_value());
    EXPECT_EQ(*dialogResult, std::nullopt);
}

TEST_F(ModalTest, ClosingWhileStillComingInIsClean)
{
    // The animations are given a real length, so that 30 ms after opening the dialog is still
    // fading in when Return arrives.
    KitTimings::current().dialogFade = std::chrono::milliseconds(120);
    KitTimings::current().sheetSlide = std::chrono::milliseconds(120);
    auto dialog = Dialog::show(base, QStringLiteral("Not checked in"), QStringLiteral("Offline"));
    // Turns null when the modal is destroyed, which the waits below look for.
    QPointer<Modal> shown = top();
    QTest::qWait(30);
    press(Qt::Key_Return);
    EXPECT_EQ(QCoro::waitFor(dialog), 0);
    // The answer may arrive before the closing animation ends, so the modal is given up to two
    // seconds to disappear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 2000));

    auto sheet = BottomSheet::show<int>(base, new LengthSheet);
    shown = top();
    // Pressed without any wait, so the sheet is dismissed when its slide has barely begun.
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(sheet), std::nullopt);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.isNull(); }, 2000));
    EXPECT_FALSE(navigator->overlay()->isVisible());
}

TEST_F(ModalTest, ANonDismissibleModalIgnoresEscapeAndTheBackdrop)
{
    auto task = BottomSheet::show<int>(base, new LengthSheet);
    auto* sheet = topAs<BottomSheet>();
    sheet->setDismissible(false);
    press(Qt::Key_Escape);
    tapBackdrop();
    settle();
    EXPECT_EQ(top(), sheet);
    // Only dismissal is switched off: the sheet can still finish by itself, here with 0 for an
    // empty field.
    click(static_cast<LengthSheet*>(sheet->content())->ok);
    EXPECT_EQ(QCoro::waitFor(task), 0);
}

}  // namespace
}  // namespace vorn::test
