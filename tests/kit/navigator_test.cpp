/*
 * Checks a stack of pages above a base widget: pushing covers what lies below, and popping
 * uncovers it and deletes the page. Depth counts the pushed pages only, so it is 0 when the base
 * is current. A presented page works like a modal with a result, giving a value if it finishes and
 * nullopt if it is left. Further tests look up the navigator from any depth of widgets, change the
 * base while it is covered and pop a page that is still sliding in.
 */
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/overlay_layer.h"
#include "kit_fixture.h"

#include <QCoroTask>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn::test {
namespace {

// A page with a bar whose Back pops it and a "Save" that finishes it with true.
class EditPage : public Sheet {
public:
    EditPage()
    {
        auto* layout = new QVBoxLayout(this);
        bar = new NavigationBar(QStringLiteral("Edit Registration"));
        back = bar->addBackButton();
        save = bar->addTrailingText(QStringLiteral("Save"));
        layout->addWidget(bar);
        layout->addStretch(1);
        connect(save, &QAbstractButton::clicked, this, [this] { finish(true); });
    }
    NavigationBar* bar;
    QAbstractButton* back;
    QAbstractButton* save;
};

class NavigatorTest : public KitTest {
protected:
    NavigatorTest()
    {
        openWindow();
        auto* layout = new QVBoxLayout(base);
        inBase = new Button(QStringLiteral("Settings"));
        layout->addWidget(inBase);
        settle();
        // The first page takes the focus from this button, and returning to the base must give it
        // back.
        inBase->setFocus();
    }
    Button* inBase = nullptr;
};

TEST_F(NavigatorTest, PushCoversAndPopUncoversAndDeletes)
{
    // The navigator deletes popped pages; QPointer turns null when that happens and so shows it.
    QPointer<QWidget> first = new QWidget;
    QPointer<QWidget> second = new QWidget;
    navigator->push(first);
    navigator->push(second);
    settle();
    EXPECT_EQ(navigator->depth(), 2);
    EXPECT_EQ(navigator->current(), second);
    EXPECT_EQ(second->geometry(), navigator->rect());
    EXPECT_FALSE(base->isVisible());  // fully covered: not painted
    EXPECT_FALSE(first->isVisible());

    navigator->pop();
    settle();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(navigator->current(), first);
    EXPECT_TRUE(first->isVisible());

    navigator->popToBase();
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(navigator->current(), base);
    EXPECT_TRUE(base->isVisible());
    EXPECT_TRUE(inBase->hasFocus());  // the focus returns where it was
}

TEST_F(NavigatorTest, EveryWidgetFindsItsNavigator)
{
    auto* page = new EditPage;
    navigator->push(page);
    // The sheet lies on the overlay and not inside the page, yet its content must find the same
    // navigator.
    auto task = BottomSheet::show<int>(page, new Sheet);
    auto* sheet = qobject_cast<BottomSheet*>(navigator->overlay()->top());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(Navigator::of(page->save), navigator);
    EXPECT_EQ(Navigator::of(inBase), navigator);
    EXPECT_EQ(Navigator::of(sheet->content()), navigator);
    EXPECT_EQ(Navigator::of(navigator), navigator);
    QWidget stray;
    // A widget with no navigator above it gives null.
    EXPECT_EQ(Navigator::of(&stray), nullptr);
    sheet->dismiss();
    QCoro::waitFor(task);
}

TEST_F(NavigatorTest, APresentedPageGivesItsResultOrNothingWhenLeft)
{
    // Any widget inside the navigator will do as the starting point; here it is a button on the
    // base.
    auto saved = Navigator::present<bool>(inBase, new EditPage);
    auto* page = static_cast<EditPage*>(navigator->current());
    QTest::mouseClick(page->save, Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(saved), true);
    settle();
    EXPECT_EQ(navigator->depth(), 0);

    auto backed = Navigator::present<bool>(inBase, new EditPage);
    QTest::mouseClick(static_cast<EditPage*>(navigator->current())->back, Qt::LeftButton);
    // Leaving gives nullopt and not false, so a page could still finish with false as an answer.
    EXPECT_EQ(QCoro::waitFor(backed), std::nullopt);

    auto escaped = Navigator::present<bool>(inBase, new EditPage);
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(escaped), std::nullopt);
    settle();
    EXPECT_EQ(navigator->depth(), 0);
}

TEST_F(NavigatorTest, TheBaseMayChangeWhatItShowsWhileAPageIsOpen)
{
    navigator->push(new QWidget);
    // This button had the focus when the page covered it, so the pop finds the widget to return to
    // already deleted.
    delete inBase;
    auto* replacement = new Button(QStringLiteral("Station"));
    base->layout()->addWidget(replacement);
    navigator->pop();
    settle();
    EXPECT_TRUE(replacement->isVisible());
    EXPECT_EQ(navigator->current(), base);
}

TEST_F(NavigatorTest, PoppingDuringTheSlideInLeavesAConsistentStack)
{
    KitTimings::current().pageSlide = std::chrono::milliseconds(200);
    QPointer<QWidget> page = new QWidget;
    navigator->push(page);
    // Follows the push with no event loop between them, so the 200 ms slide has hardly started.
    // The depth and the base must be right at once, while the page itself may live on for a while.
    navigator->pop();
    EXPECT_EQ(navigator->depth(), 0);
    EXPECT_TRUE(base->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.isNull(); }, 2000));
    // Checked again once the page is gone, since the end of the slide must not hide the base it
    // was about to cover.
    EXPECT_TRUE(base->isVisible());
}

}  // namespace
}  // namespace vorn::test
