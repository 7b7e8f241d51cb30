/*
 * Checks that KeyedList turns a list of items into a column of rows while keeping the row of each
 * key that stays. The show() helper hands the list three callbacks, for the key, for making a row
 * and for updating one, then settles. The evidence comes from three counters: created counts rows
 * made, Row::updates counts how often a row was asked to update, and Watcher counts the events
 * that reached the widgets. shownOrder() reads the order back and checks the placement on the way.
 * Counts build up through a test, so tests compare with an earlier value or expect the running
 * total.
 */
#include "kit/keyed_list.h"
#include "kit/scroll_view.h"
#include "kit_fixture.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <map>

namespace vorn::test {
namespace {

// The id is the key; value stands for a change that only needs a repaint, height for one that also
// moves other rows.
struct Item {
    qint64 id;
    int value = 0;
    int height = 40;
};

// A row that holds its record and reports whether an update changed it.
class Row : public QWidget {
public:
    // Strong focus lets a row be reached by Tab, which the focus tests depend on.
    explicit Row(const Item& item) : item_(item) { setFocusPolicy(Qt::StrongFocus); }

    // Takes over a new record and returns whether it differed from the one held. An equal record
    // returns early, with no repaint and no layout request; a new value repaints, and only a new
    // height also calls updateGeometry.
    bool set(const Item& item)
    {
        // Counted before the comparison, so it tells how often the row was asked, not how often it
        // changed.
        ++updates;
        if (item.value == item_.value && item.height == item_.height) {
            return false;
        }
        // Has to be worked out before item_ is overwritten, or the heights would always be equal.
        const bool resized = item.height != item_.height;
        item_ = item;
        if (resized) {
            updateGeometry();
        }
        update();
        return true;
    }
    qint64 id() const { return item_.id; }
    QSize sizeHint() const override { return {200, item_.height}; }

    int updates = 0;

private:
    Item item_;
};

// Counts what happens to a set of widgets: paints, moves, resizes, relayouts.
class Watcher : public QObject {
public:
    void watch(QWidget* w) { w->installEventFilter(this); }
    // Counts the four kinds of event that mean visible or layout work, and returns false so that
    // each still reaches its widget.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        switch (e->type()) {
            case QEvent::Paint:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::LayoutRequest:
                ++events[o][e->type()];
                break;
            default:
                break;
        }
        return false;
    }
    int total() const
    {
        int n = 0;
        for (const auto& [object, byType] : events) {
            for (const auto& [type, count] : byType) {
                n += count;
            }
        }
        return n;
    }
    // Looks up without inserting, so an object or event type that was never seen counts as 0.
    int count(QObject* o, QEvent::Type type) const
    {
        const auto found = events.find(o);
        return found == events.end() ? 0 : found->second.count(type) ? found->second.at(type) : 0;
    }
    // The pointers serve only as keys and are never followed.
    std::map<QObject*, std::map<QEvent::Type, int>> events;
};

QList<Item> itemsOf(const std::vector<qint64>& ids, int value = 0)
{
    QList<Item> items;
    for (const qint64 id : ids) {
        items.append({id, value});
    }
    return items;
}

class KeyedListTest : public KitTest {
protected:
    KeyedListTest()
    {
        openWindow({300, 400});
        list = new KeyedList<qint64>;
        // With the default height of 40, a spacing of 4 puts the rows at 0, 44, 88 and so on.
        list->setSpacing(4);
        scroll = new ScrollView(list);
        auto* layout = new QVBoxLayout(base);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        settle();
    }

    // Can be called again with a new list to update the rows in place. The last callback passes on
    // what Row::set returned, which tells the list whether the row changed.
    void show(const QList<Item>& items)
    {
        list->setItems(
            items, [](const Item& i) { return i.id; },
            [this](const Item& i) {
                ++created;
                return new Row(i);
            },
            [](Row* row, const Item& i) { return row->set(i); });
        settle();
    }

    // The cast holds because the create callback in show() makes nothing but Row.
    Row* row(qint64 id) const { return static_cast<Row*>(list->rowFor(id)); }

    // Keys top to bottom as placed on screen, checking the rows touch with the spacing between.
    std::vector<qint64> shownOrder() const
    {
        std::vector<qint64> ids;
        int expectedTop = 0;
        for (QWidget* w : list->rows()) {
            EXPECT_EQ(w->y(), expectedTop);
            EXPECT_EQ(w->width(), list->width());
            EXPECT_TRUE(w->isVisible());
            // QRect::bottom() is the last pixel inside the row, hence the + 1: a row of 40 at the
            // top has bottom 39, so the next is expected at 39 + 1 + 4 = 44.
            expectedTop = w->geometry().bottom() + 1 + list->spacing();
            ids.push_back(static_cast<Row*>(w)->id());
        }
        return ids;
    }

    KeyedList<qint64>* list = nullptr;
    ScrollView* scroll = nullptr;
    int created = 0;
};

TEST_F(KeyedListTest, KeepsTheRowOfEveryKeyThatStays)
{
    show(itemsOf({1, 2, 3}));
    Row* second = row(2);
    show(itemsOf({1, 2, 3}, 7));
    EXPECT_EQ(row(2), second);
    EXPECT_EQ(created, 3);
    // The second show() updated the row once; making it in the first did not count as an update.
    EXPECT_EQ(second->updates, 1);
}

struct Change {
    std::vector<qint64> from;
    std::vector<qint64> to;
};

class KeyedListChangeTest : public KeyedListTest, public ::testing::WithParamInterface<Change> {};

TEST_P(KeyedListChangeTest, InsertsRemovesAndMovesRowsInPlace)
{
    const Change change = GetParam();
    show(itemsOf(change.from));
    // A QPointer turns null when its row is destroyed, so the removed rows can be checked below
    // without touching a dead object.
    std::map<qint64, QPointer<Row>> before;
    for (const qint64 id : change.from) {
        before[id] = row(id);
    }
    const int createdBefore = created;

    show(itemsOf(change.to));

    EXPECT_EQ(shownOrder(), change.to);
    int fresh = 0;
    for (const qint64 id : change.to) {
        if (before.count(id)) {
            EXPECT_EQ(row(id), before[id]) << "row of key " << id << " was recreated";
        } else {
            ++fresh;
        }
    }
    EXPECT_EQ(created - createdBefore, fresh);
    for (const auto& [id, widget] : before) {
        if (std::find(change.to.begin(), change.to.end(), id) == change.to.end()) {
            EXPECT_TRUE(widget.isNull()) << "row of removed key " << id << " still exists";
        }
    }
    // The height ends with the last row and adds no spacing after it: two rows of 40 make 84, and
    // an empty list makes 0.
    const int last = list->rows().empty() ? 0 : list->rows().back()->geometry().bottom() + 1;
    EXPECT_EQ(list->heightForWidth(list->width()), last);
}

// The pairs fill an empty list, reverse it, add at both ends, remove, mix all of these, and empty
// it. In the mixed one, 1, 2, 3, 4 to 5, 1, 3, 6, rows 1 and 3 are kept and two are created.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeyedListChangeTest,
    ::testing::Values(Change{{}, {1, 2, 3}}, Change{{1, 2, 3, 4}, {4, 3, 2, 1}},
                      Change{{1, 2, 3}, {0, 1, 2, 3, 4}}, Change{{1, 2, 3, 4}, {2, 4}},
                      Change{{1, 2, 3, 4}, {5, 1, 3, 6}}, Change{{1, 2, 3}, {}}));

TEST_F(KeyedListTest, IgnoresARepeatedKey)
{
    show(itemsOf({1, 2}));
    show(itemsOf({2, 1, 2}));
    // The first place of a repeated key counts: 2 comes before 1, where using its last place would
    // give 1, 2.
    EXPECT_EQ(shownOrder(), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(created, 2);
}

TEST_F(KeyedListTest, AnUnchangedUpdateTouchesNoWidget)
{
    QList<Item> items;
    for (qint64 id = 1; id <= 30; ++id) {
        items.append({id, 1});
    }
    show(items);
    // Lets the paints of the first show() finish, so the watcher counts only what the second one
    // causes.
    QTest::qWait(20);
    Watcher watcher;
    watcher.watch(list);
    for (QWidget* w : list->rows()) {
        watcher.watch(w);
    }
    const int passes = list->layoutPasses();
    const int scrollMax = scroll->verticalScrollBar()->maximum();

    show(items);
    QTest::qWait(20);

    EXPECT_EQ(watcher.total(), 0);
    EXPECT_EQ(list->layoutPasses(), passes);
    EXPECT_EQ(created, 30);
    EXPECT_EQ(row(5)->updates, 1);  // asked, and it said nothing changed
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), scrollMax);
}

TEST_F(KeyedListTest, AChangedRowRepaintsAloneAndATallerOneMovesTheRowsBelow)
{
    QList<Item> items = itemsOf({1, 2, 3, 4});
    show(items);
    QTest::qWait(20);
    Watcher watcher;
    for (QWidget* w : list->rows()) {
        watcher.watch(w);
    }

    items[1].value = 9;
    show(items);
    QTest::qWait(20);
    EXPECT_GE(watcher.count(row(2), QEvent::Paint), 1);
    EXPECT_EQ(watcher.count(row(1), QEvent::Paint), 0);
    // A new value leaves the height at 40, so the row below must not move.
    EXPECT_EQ(watcher.count(row(3), QEvent::Move), 0);

    const int thirdTop = row(3)->y();
    items[1].height = 70;
    show(items);
    EXPECT_EQ(row(2)->height(), 70);
    // Row 2 grew from 40 to 70, so row 3 starts 30 lower.
    EXPECT_EQ(row(3)->y(), thirdTop + 30);
    EXPECT_EQ(row(1)->y(), 0);
    EXPECT_EQ(shownOrder(), (std::vector<qint64>{1, 2, 3, 4}));
}

TEST_F(KeyedListTest, ARowThatGrowsByItselfPushesTheOthersDown)
{
    show(itemsOf({1, 2}));
    // Changes the row directly and not through setItems, so the list can learn of it only from the
    // row's updateGeometry.
    row(1)->set({1, 0, 90});
    settle();
    // The new height of 90 plus the spacing of 4.
    EXPECT_EQ(row(2)->y(), 94);
}

TEST_F(KeyedListTest, FocusStaysOnItsRowAndTabFollowsTheNewOrder)
{
    show(itemsOf({1, 2, 3}));
    row(2)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(row(2)->hasFocus());

    // Row 2 keeps the focus while new row 0 comes in just above it and row 1 ends up below. Tab
    // and Backtab have to follow that order, not the order in which the rows were made.
    show(itemsOf({3, 0, 2, 1}));
    EXPECT_TRUE(row(2)->hasFocus());
    QTest::keyClick(row(2), Qt::Key_Tab);
    EXPECT_TRUE(row(1)->hasFocus());
    QTest::keyClick(row(1), Qt::Key_Backtab);
    QTest::keyClick(row(2), Qt::Key_Backtab);
    EXPECT_TRUE(row(0)->hasFocus());
}

TEST_F(KeyedListTest, AFocusedRowThatLeavesHandsTheFocusToItsNeighbourWithoutScrolling)
{
    std::vector<qint64> hundred;
    for (qint64 id = 1; id <= 100; ++id) {
        hundred.push_back(id);
    }
    auto* after = new QPushButton(QStringLiteral("After"), base);
    base->layout()->addWidget(after);
    QScrollBar* bar = scroll->verticalScrollBar();
    struct Case {
        const char* what;
        qint64 focused;
        std::vector<qint64> next;
        qint64 expected;  // 0: the button after the list
    };
    // A row below is preferred even when one above is closer: from 61, key 70 wins over 60. Only
    // rows that were there before can inherit the focus, so in the last case the new rows 200 and
    // 201 are passed over.
    const std::vector<Case> cases = {
        {"the row that moves up into its place", 5, {1, 2, 3, 4, 6, 7, 8}, 6},
        {"the nearest row that stays below it", 61, {1, 2, 3, 60, 70}, 70},
        {"the row above when none stays below", 61, {20, 40, 60}, 60},
        {"what follows the list when no row stays", 50, {200, 201}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        show(itemsOf(hundred));
        // Row 61 starts at 60 * 44 = 2640, far outside a window 400 high, so scrolling to the
        // focus would move the bar away from 0.
        bar->setValue(0);
        row(c.focused)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row(c.focused)->hasFocus());
        show(itemsOf(c.next));
        QWidget* expected = c.expected == 0 ? static_cast<QWidget*>(after) : row(c.expected);
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_EQ(bar->value(), 0) << "nothing scrolled after the focus";
    }
}

TEST_F(KeyedListTest, ScrollPositionSurvivesUpdates)
{
    QList<Item> items;
    for (qint64 id = 1; id <= 100; ++id) {
        items.append(Item{id});
    }
    show(items);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 1000);  // the scroll area follows the list's height
    bar->setValue(1500);

    // Key 61 starts at 2640, below the part in view from 1500, so neither this change nor the row
    // added at the end should shift what is seen.
    items[60].value = 1;
    items.append(Item{101});
    show(items);
    EXPECT_EQ(bar->value(), 1500);
    // 101 rows take 101 * 40 + 100 * 4 = 4440. With 400 in view the maximum is 4040, while 100
    // rows would give only 3996, so the added row has to be counted.
    EXPECT_GT(bar->maximum(), 4000);
}

}  // namespace
}  // namespace vorn::test
