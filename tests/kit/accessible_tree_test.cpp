// The accessibility tree lists only what is shown: a hidden child of a container is
// left out, in the order Qt lists children, and comes back when shown. A reader that
// counted a scroll area's children before its scroll bar went away gets nothing for
// the index that no longer exists (Qt's own interface read past its list).

#include "kit/accessible_tree.h"
#include "kit/button.h"
#include "kit/tappable.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace vorn;

namespace {

// Goes through the accessibility interface, as a screen reader does, and not through QObject
// children. A null child within the count would crash here.
QStringList namesOfChildren(QWidget& widget)
{
    QStringList names;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&widget);
    for (int i = 0; i < iface->childCount(); ++i) {
        names.append(iface->child(i)->text(QAccessible::Name));
    }
    return names;
}

TEST(AccessibleTree, HiddenChildrenAreNotListed)
{
    // Comes before the first interface is asked for, since Qt caches the interface it makes for an
    // object. Each test calls it, so that it can run alone.
    listOnlyShownWidgets();
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* phase = new QWidget;
    (new QVBoxLayout(phase))->addWidget(new QPushButton(QStringLiteral("Pair")));
    auto* waiting = new QLabel(QStringLiteral("Connecting"));
    auto* retry = new QPushButton(QStringLiteral("Retry"));
    layout->addWidget(waiting);
    layout->addWidget(phase);
    layout->addWidget(retry);
    // A child hidden explicitly stays hidden when its parent is shown, so showing the page does
    // not bring this one back.
    phase->hide();
    page.show();

    EXPECT_EQ(namesOfChildren(page), (QStringList{"Connecting", "Retry"}));
    QAccessibleInterface* pageIface = QAccessible::queryAccessibleInterface(&page);
    // Third in the layout but second in the tree: the hidden widget leaves no gap in the
    // numbering.
    EXPECT_EQ(pageIface->indexOfChild(QAccessible::queryAccessibleInterface(retry)), 1);
    EXPECT_EQ(pageIface->indexOfChild(QAccessible::queryAccessibleInterface(phase)), -1);

    phase->show();
    waiting->hide();
    // Asks the interface obtained before the change, so the count has to follow the widgets'
    // present state.
    EXPECT_EQ(pageIface->childCount(), 2);
    QAccessibleInterface* shownPhase = pageIface->child(0);
    ASSERT_NE(shownPhase, nullptr);
    EXPECT_EQ(shownPhase->object(), phase);
    ASSERT_EQ(shownPhase->childCount(), 1);
    EXPECT_EQ(shownPhase->child(0)->text(QAccessible::Name), QStringLiteral("Pair"));
    EXPECT_EQ(pageIface->indexOfChild(QAccessible::queryAccessibleInterface(retry)), 1);
}

TEST(AccessibleTree, AScrollBarGoneBetweenCountAndReadIsNoCrash)
{
    listOnlyShownWidgets();
    QScrollArea scroll;
    scroll.setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(1000);
    // The content is at least 1000 high in an area of 200, which brings up the vertical scroll
    // bar.
    scroll.setWidget(content);
    scroll.resize(300, 200);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&scroll);
    // Kept across the change, as a reader would that counts first and fetches the children later.
    const int counted = iface->childCount();
    ASSERT_EQ(counted, 2) << "the viewport and the vertical scroll bar";
    content->setMinimumHeight(10);
    // The bar goes only once the layout has handled the new height, so the event loop has to run
    // first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scroll.verticalScrollBar()->isVisible(); }));

    EXPECT_EQ(iface->childCount(), 1);
    // Index 1 was the scroll bar; it must now give null and not read past the end.
    EXPECT_EQ(iface->child(counted - 1), nullptr);
    EXPECT_EQ(iface->child(0)->object(), scroll.viewport());
}

// Paints nothing, as these checks concern only what the button tells accessibility clients.
class Card : public Tappable {
protected:
    void paintEvent(QPaintEvent*) override {}
};

TEST(AccessibleTree, AKitButtonIsOneControlWithTheControlsInIt)
{
    listOnlyShownWidgets();
    Card card;
    card.setAccessibleName(QStringLiteral("1. Ada Berg, Retake"));
    auto* badge = new QLabel(QStringLiteral("RETAKE"), &card);
    auto* action = new Button(QStringLiteral("Start"), Button::Kind::filled, &card);
    action->setAccessibleName(QStringLiteral("Start for Ada Berg"));
    auto* busy = new QLabel(QStringLiteral("\ue8b5"), &card);
    busy->hide();
    card.show();
    QSignalSpy clicked(&card, &QAbstractButton::clicked);

    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&card);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("1. Ada Berg, Retake"));
    ASSERT_EQ(iface->childCount(), 1) << "the badge is in the name; the hidden label is gone";
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Start for Ada Berg"));
    // The badge is visible and still not listed, so being shown is not enough for a label inside a
    // button.
    EXPECT_EQ(iface->indexOfChild(QAccessible::queryAccessibleInterface(badge)), -1);

    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_FALSE(actions->actionNames().isEmpty());
    EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::pressAction());
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Waits, as the click may arrive only after events have been handled.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.size() == 1; }));

    // Reuses the interface and its actions from before, so the role and the action name must
    // follow the button's current state.
    card.setCheckable(true);
    EXPECT_EQ(iface->role(), QAccessible::CheckBox);
    EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::toggleAction());
}

}  // namespace
