/*
 * Tests dragging rows in a column and the arithmetic that turns a drag into a new order.
 * ReorderColumn does not reorder its rows itself: it sends moveRequested with the index of the
 * moved row and the index it was dropped onto, and reorderIds applies such a pair to a list of
 * ids. A drag starts when a press is held for the long press delay, which the fixture makes very
 * short. The helpers take points in the column's coordinates and send all mouse events to the
 * widget that was pressed first.
 */
#include "kit/reorder_column.h"
#include "kit/button.h"
#include "kit_fixture.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace vorn::test {
namespace {

// Both from and onto are indexes into the order before the move; an onto equal to the length means
// the end.
struct ReorderCase {
    std::vector<int> ids;
    int from;
    int onto;
    std::vector<int> expected;
};

class ReorderIdsTest : public ::testing::TestWithParam<ReorderCase> {};

// The moved id goes directly above the one it was dropped on. Dropping index 0 onto 2 in 1, 2, 3
// takes out the 1 and puts it back before the 3, giving 2, 1, 3.
TEST_P(ReorderIdsTest, LandsDirectlyAboveTheTarget)
{
    const auto& c = GetParam();
    EXPECT_EQ(reorderIds(c.ids, c.from, c.onto), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ReorderIdsTest,
    ::testing::Values(ReorderCase{{1, 2, 3}, 0, 2, {2, 1, 3}},  // first onto third
                      ReorderCase{{1, 2, 3}, 2, 0, {3, 1, 2}},  // third onto first
                      ReorderCase{{1, 2, 3}, 0, 1, {1, 2, 3}},  // onto the next: stays
                      ReorderCase{{1, 2, 3}, 1, 0, {2, 1, 3}},
                      ReorderCase{{1, 2, 3}, 1, 3, {1, 3, 2}},  // past the last: to the end
                      ReorderCase{{1, 2, 3}, 0, 9, {2, 3, 1}},  // clamped to the length
                      ReorderCase{{1, 2, 3}, 2, -4, {3, 1, 2}},  // clamped to 0
                      ReorderCase{{1, 2, 3}, 1, 1, {1, 2, 3}},
                      ReorderCase{{1, 2, 3}, 5, 0, {1, 2, 3}},  // no such row
                      ReorderCase{{7}, 0, 0, {7}}));

// Three rows of 60, each with a button on its right, in a shown window.
class ReorderColumnTest : public KitTest {
protected:
    ReorderColumnTest()
    {
        openWindow({400, 400});
        auto* layout = new QVBoxLayout(base);
        // The top margin moves the column away from the window's origin, so mixing up window and
        // column coordinates would show.
        layout->setContentsMargins(0, 20, 0, 0);
        column = new ReorderColumn;
        column->setLongPressDelay(kDelay);
        layout->addWidget(column);
        // The stretch takes the spare height, so the column does not have to fill the window.
        layout->addStretch();
        std::vector<QWidget*> rows;
        for (int i = 0; i < 3; ++i) {
            auto* row = new QWidget;
            row->setFixedHeight(60);
            auto* h = new QHBoxLayout(row);
            h->addWidget(new QLabel(QStringLiteral("Guest %1").arg(i + 1)));
            auto* button = new Button(QStringLiteral("Check In"), Button::Kind::filled);
            button->setSize(Button::Size::small);
            buttons.push_back(button);
            h->addWidget(button);
            rows.push_back(row);
        }
        // setRows returns the rows it no longer uses; on the first call there are none to hand
        // back.
        EXPECT_TRUE(column->setRows(rows).empty());
        settle();
    }

    // x = 40 is on the left of the row, clear of the button on its right.
    QPoint middleOf(int row) const
    {
        const QWidget* r = column->row(row);
        return r->mapTo(column, QPoint(40, r->height() / 2));
    }

    // Presses where a person would: on the widget under `at` (column coordinates).
    void pressAt(QPoint at)
    {
        // childAt gives the innermost widget at that point, such as a label or a button, and null
        // where there is none; the column itself is pressed then.
        QWidget* under = column->childAt(at);
        grabbed = under ? under : column;
        QTest::mousePress(grabbed, Qt::LeftButton, {}, grabbed->mapFrom(column, at));
    }
    // Until the release, the pressed widget gets every mouse event.
    void moveTo(QPoint at) { QTest::mouseMove(grabbed, grabbed->mapFrom(column, at)); }
    void releaseAt(QPoint at)
    {
        QTest::mouseRelease(grabbed, Qt::LeftButton, {}, grabbed->mapFrom(column, at));
    }

    // Press on `row`, hold until it is picked up, and move in steps to `to`.
    void pickUpAndMove(int row, QPoint to)
    {
        const QPoint from = middleOf(row);
        pressAt(from);
        // Three times the delay leaves the long press timer room to fire on a slow machine.
        QTest::qWait(kDelay * 3);
        ASSERT_TRUE(column->isDragging());
        // Moves in four equal steps, so the column sees a path and not one jump: a distance of 120
        // is covered at 30, 60, 90 and 120.
        for (int step = 1; step <= 4; ++step) {
            moveTo(from + (to - from) * step / 4);
        }
    }

    static constexpr int kDelay = 20;
    ReorderColumn* column = nullptr;
    std::vector<Button*> buttons;
    // Set by pressAt and used by moveTo and releaseAt, so a press has to come first.
    QPointer<QWidget> grabbed;
};

TEST_F(ReorderColumnTest, DragFirstOntoThirdAndThirdOntoFirst)
{
    QSignalSpy moves(column, &ReorderColumn::moveRequested);

    pickUpAndMove(0, middleOf(2));
    // The fade is an effect put on the dragged row for the length of the drag; after the release
    // it has to be gone again.
    auto* faded = qobject_cast<QGraphicsOpacityEffect*>(column->row(0)->graphicsEffect());
    ASSERT_NE(faded, nullptr);
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.3);
    EXPECT_EQ(column->dropTarget(), 2);
    releaseAt(middleOf(2));
    EXPECT_FALSE(column->isDragging());
    EXPECT_EQ(column->row(0)->graphicsEffect(), nullptr);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 0);
    EXPECT_EQ(moves.at(0).at(1).toInt(), 2);
    // The pair that was sent, 0 and 2, puts the first row in second place, because it lands above
    // the row it was dropped on.
    EXPECT_EQ(reorderIds({1, 2, 3}, 0, 2), (std::vector<int>{2, 1, 3}));

    pickUpAndMove(2, middleOf(0));
    EXPECT_EQ(column->dropTarget(), 0);
    releaseAt(middleOf(0));
    ASSERT_EQ(moves.size(), 2);
    EXPECT_EQ(moves.at(1).at(0).toInt(), 2);
    EXPECT_EQ(moves.at(1).at(1).toInt(), 0);
}

TEST_F(ReorderColumnTest, DragFromAButtonNeverClicksIt)
{
    QSignalSpy moves(column, &ReorderColumn::moveRequested);
    QSignalSpy clicked(buttons[1], &QAbstractButton::clicked);
    // The centre of the second row's button, so the press lands on the button and not on the row
    // around it.
    const QPoint onButton = buttons[1]->mapTo(column, buttons[1]->rect().center());

    pressAt(onButton);
    QTest::qWait(kDelay * 3);
    ASSERT_TRUE(column->isDragging());
    moveTo(middleOf(0));
    releaseAt(middleOf(0));

    // The button received the press, but once the drag has begun the release must not count as a
    // click.
    EXPECT_EQ(clicked.size(), 0);
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 1);
    EXPECT_EQ(moves.at(0).at(1).toInt(), 0);
}

TEST_F(ReorderColumnTest, AShortClickIsAClickAndNoDrag)
{
    QSignalSpy moves(column, &ReorderColumn::moveRequested);
    QSignalSpy dragging(column, &ReorderColumn::draggingChanged);
    QSignalSpy clicked(buttons[0], &QAbstractButton::clicked);

    QTest::mouseClick(buttons[0], Qt::LeftButton);
    // Waits past the long press delay, so a timer left running after the release would be noticed
    // as a drag.
    QTest::qWait(kDelay * 3);
    EXPECT_EQ(clicked.size(), 1);
    EXPECT_FALSE(column->isDragging());

    // A press that moves away before the time is up is no long press either.
    pressAt(middleOf(0));
    // Moves a whole row away before the delay is over, which has to cancel the long press.
    moveTo(middleOf(1));
    QTest::qWait(kDelay * 3);
    EXPECT_FALSE(column->isDragging());
    releaseAt(middleOf(1));
    EXPECT_EQ(dragging.size(), 0);
    EXPECT_EQ(moves.size(), 0);
}

TEST_F(ReorderColumnTest, NoTargetOrEscapeMovesNothing)
{
    QSignalSpy moves(column, &ReorderColumn::moveRequested);

    // Over itself: a row does not accept itself.
    pickUpAndMove(1, middleOf(1) + QPoint(0, 10));
    // -1 means there is no target. Ten pixels below its middle the pointer is still on the row
    // itself, which is 60 high.
    EXPECT_EQ(column->dropTarget(), -1);
    releaseAt(middleOf(1) + QPoint(0, 10));

    // Below the last row, outside the column.
    const QPoint below = middleOf(2) + QPoint(0, 200);
    pickUpAndMove(0, below);
    EXPECT_EQ(column->dropTarget(), -1);
    // The pressed widget still gets the release although the pointer is outside the column;
    // without a target no move is requested.
    releaseAt(below);

    // Escape while over a target.
    pickUpAndMove(0, middleOf(2));
    EXPECT_EQ(column->dropTarget(), 2);
    // The key goes to the navigator and not to the column, so a drag has to notice Escape wherever
    // it is pressed.
    QTest::keyClick(navigator, Qt::Key_Escape);
    EXPECT_FALSE(column->isDragging());
    // The mouse button was still down when Escape ended the drag, so this late release must not
    // complete the move.
    releaseAt(middleOf(2));

    EXPECT_EQ(moves.size(), 0);
    EXPECT_EQ(column->row(0)->graphicsEffect(), nullptr);
}

TEST_F(ReorderColumnTest, AltUpAndDownMoveTheFocusedRowOnePlace)
{
    QSignalSpy moves(column, &ReorderColumn::moveRequested);
    // Focuses the button inside the row and sends the key there, so the column has to work out
    // which row the focus is in.
    auto chord = [&](int row, Qt::Key key) {
        buttons[size_t(row)]->setFocus();
        QTest::keyClick(buttons[size_t(row)], key, Qt::AltModifier);
    };

    chord(1, Qt::Key_Up);
    chord(1, Qt::Key_Down);
    chord(0, Qt::Key_Down);
    chord(0, Qt::Key_Up);    // already first
    chord(2, Qt::Key_Down);  // already last
    // Five chords but three moves: the two at the ends have nowhere to go and send nothing.
    ASSERT_EQ(moves.size(), 3);
    const std::vector<int> ids{1, 2, 3};
    // Each pair is applied to the same starting ids, since the column leaves its own order as it
    // was between the chords.
    auto moved = [&](int i) {
        return reorderIds(ids, moves.at(i).at(0).toInt(), moves.at(i).at(1).toInt());
    };
    EXPECT_EQ(moved(0), (std::vector<int>{2, 1, 3}));
    // Moving down one place takes a target two further on, as rows land above their target: from 1
    // that is 3, the end. A target of 2 would change nothing.
    EXPECT_EQ(moved(1), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(moved(2), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(column->row(1)->accessibleDescription().contains(QStringLiteral("Alt+Up")));
}

TEST_F(ReorderColumnTest, SetRowsKeepsReturningRowsAndHandsBackTheRest)
{
    QPointer<QWidget> first = column->row(0);
    QPointer<QWidget> second = column->row(1);
    QPointer<QWidget> third = column->row(2);
    buttons[2]->setFocus();
    // Passes the third row before the first and leaves out the second, so one call both reorders
    // and removes.
    const std::vector<QWidget*> left = column->setRows({third.data(), first.data()});
    settle();
    EXPECT_EQ(left, std::vector<QWidget*>{second.data()});
    // The row that was left out is hidden but still alive, because it now belongs to the caller.
    EXPECT_TRUE(second->isHidden());
    ASSERT_EQ(column->count(), 2);
    EXPECT_EQ(column->row(0), third.data());
    EXPECT_EQ(column->row(1), first.data());
    // An index past the last row gives null.
    EXPECT_EQ(column->row(2), nullptr);
    EXPECT_LT(third->y(), first->y());
    // The row moved to the top with the focus inside it, so it has to be moved without losing the
    // focus.
    EXPECT_TRUE(buttons[2]->hasFocus());
}

TEST_F(ReorderColumnTest, AFocusedRowThatLeavesHandsTheFocusToTheNextRowThatStays)
{
    QWidget* first = column->row(0);
    QWidget* third = column->row(2);
    buttons[1]->setFocus();
    const std::vector<QWidget*> left = column->setRows({first, third});
    // Checked without settling first: the focus is handed over within setRows itself, to the
    // button in the next row that stays.
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    // The rows handed back are the caller's to delete.
    for (QWidget* row : left) {
        row->deleteLater();
    }
}

}  // namespace
}  // namespace vorn::test
