/*
 * Drives the kit's controls with simulated mouse and key events, then compares the state they end
 * in with the signals they sent. The fixture opens one window with a vertical layout, and a test
 * puts its widget there through add(), which settles before returning so that sizes can be used to
 * aim a click. Signal spies are set up before the input they count. Several tests turn on the
 * split between what the user did and what code set, which is why setters are called next to the
 * clicks.
 */
#include "kit/button.h"
#include "kit/kit_style.h"
#include "kit/list_row.h"
#include "kit/segmented_control.h"
#include "kit/switch_row.h"
#include "kit/themed_list_section.h"
#include "kit/toggle_switch.h"
#include "kit_fixture.h"
#include "theme/app_theme.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vorn::test {
namespace {

class ControlsTest : public KitTest {
protected:
    ControlsTest()
    {
        openWindow({500, 400});
        layout = new QVBoxLayout(base);
    }
    // Appends the widget to the column, which makes base its parent and owner, and returns it
    // typed so that a test can create and keep it in one line.
    template <typename W>
    W* add(W* widget)
    {
        layout->addWidget(widget);
        settle();
        return widget;
    }
    QVBoxLayout* layout = nullptr;
};

TEST_F(ControlsTest, SwitchFlipsByClickAndSpaceAndTellsUserChangesApart)
{
    auto* toggle = add(new ToggleSwitch);
    // A QAbstractButton sends toggled for every change of state but clicked only for a press by
    // the user, so the two spies can tell them apart.
    QSignalSpy toggled(toggle, &QAbstractButton::toggled);
    QSignalSpy clicked(toggle, &QAbstractButton::clicked);

    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle->isChecked());
    toggle->setFocus();
    QTest::keyClick(toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle->isChecked());
    ASSERT_EQ(clicked.size(), 2);
    // The argument of clicked is the state after the flip: the mouse turned the switch on, so
    // Space, the second click, reports false.
    EXPECT_EQ(clicked.at(1).at(0).toBool(), false);

    toggle->setChecked(true);  // shown from state: not the user's doing
    // Three changes came from the mouse, Space and setChecked; only the first two are clicks.
    EXPECT_EQ(toggled.size(), 3);
    EXPECT_EQ(clicked.size(), 2);
}

TEST_F(ControlsTest, SwitchRowFlipsFromAnywhereOnTheRow)
{
    auto* row = add(new SwitchRow(QStringLiteral("LAN Sync")));
    QSignalSpy switched(row, &SwitchRow::switched);
    // x = 20 is near the left edge, so the press is aimed at the row and not at its toggle.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
    EXPECT_TRUE(row->isOn());
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    EXPECT_FALSE(row->isOn());
    row->setOn(true);
    // The click and Return make two signals; setOn(true) changes the state without sending
    // switched.
    ASSERT_EQ(switched.size(), 2);
    EXPECT_EQ(switched.at(0).at(0).toBool(), true);
    EXPECT_EQ(switched.at(1).at(0).toBool(), false);
    EXPECT_EQ(row->toggle()->focusPolicy(), Qt::NoFocus);  // one Tab stop per row

    // The row that takes the focus says it is a switch, and how it stands.
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(row);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->text(QAccessible::Name), "LAN Sync");
    EXPECT_TRUE(told->state().checkable);
    EXPECT_TRUE(told->state().checked);
    // The same interface is asked again without a new query, so it has to read the row's present
    // state and not a copy taken earlier.
    row->setOn(false);
    EXPECT_FALSE(told->state().checked);
}

TEST_F(ControlsTest, SegmentedControlChoosesByMouseAndArrowKeys)
{
    auto* control = add(new SegmentedControl(
        {QStringLiteral("Default"), QStringLiteral("On"), QStringLiteral("Off")}));
    QSignalSpy activated(control, &SegmentedControl::activated);
    QSignalSpy changed(control, &SegmentedControl::currentIndexChanged);
    EXPECT_EQ(control->currentIndex(), -1);

    // With three equal segments, 5/6 of the width is the middle of the last one: at a width of 300
    // that is 250, between 200 and 300.
    const int third = control->width() * 5 / 6;
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(third, control->height() / 2));
    EXPECT_EQ(control->currentIndex(), 2);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Right);  // already last: stays
    EXPECT_EQ(control->currentIndex(), 2);
    // From 2 the three presses give 1, 0 and 0 again; the last stops at the first segment instead
    // of wrapping round.
    QTest::keyClick(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Left);
    QTest::keyClick(control, Qt::Key_Left);
    EXPECT_EQ(control->currentIndex(), 0);
    QTest::keyClick(control, Qt::Key_End);
    EXPECT_EQ(control->currentIndex(), 2);

    control->setCurrentIndex(-1);  // a stored value outside the choices
    EXPECT_EQ(control->currentIndex(), -1);
    QList<int> chosen;
    for (const QList<QVariant>& args : activated) {
        chosen.append(args.at(0).toInt());
    }
    // Only user choices that changed something are here: the click (2), two Lefts (1, 0) and End
    // (2). The presses at either end sent nothing.
    EXPECT_EQ(chosen, (QList<int>{2, 1, 0, 2}));
    // The four user choices plus the setCurrentIndex(-1), which changes the index without counting
    // as an activation.
    EXPECT_EQ(changed.size(), 5);
}

TEST_F(ControlsTest, RowsActivateByTapSpaceAndReturnUnlessOnlyShowingAValue)
{
    auto* row = add(new ListRow(QStringLiteral("Connection")));
    auto* display = add(new ListRow(QStringLiteral("Email")));
    display->setInteractive(false);
    QSignalSpy rowClicks(row, &QAbstractButton::clicked);
    QSignalSpy displayClicks(display, &QAbstractButton::clicked);

    QTest::mouseClick(row, Qt::LeftButton);
    row->setFocus();
    QTest::keyClick(row, Qt::Key_Return);
    QTest::keyClick(row, Qt::Key_Space);
    QTest::mouseClick(display, Qt::LeftButton);
    EXPECT_EQ(rowClicks.size(), 3);
    EXPECT_EQ(displayClicks.size(), 0);
    EXPECT_EQ(display->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlsTest, ABusyButtonIgnoresPresses)
{
    auto* button = add(new Button(QStringLiteral("Save")));
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    button->setBusy(true);
    QTest::mouseClick(button, Qt::LeftButton);
    button->setFocus();
    // The keys are sent straight to the button, so it has to ignore them itself while busy.
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.size(), 0);
    button->setBusy(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ControlsTest, ASmallButtonIsAFullTouchTargetAroundItsSmallerFace)
{
    auto* small = new Button(QStringLiteral("Start"));
    small->setSize(Button::Size::small);
    auto* row = new QHBoxLayout;
    // The vertical alignment keeps the button at its own height instead of stretching it to the
    // row, so the height measured below is really the button's.
    row->addWidget(small, 0, Qt::AlignVCenter);
    row->addStretch(1);
    layout->addLayout(row);
    settle();
    EXPECT_GE(small->height(), kit::minTouch);
    EXPECT_GE(small->minimumSizeHint().height(), kit::minTouch);

    // A press at the top edge, above the painted face, still counts.
    QSignalSpy clicks(small, &QAbstractButton::clicked);
    QTest::mouseClick(small, Qt::LeftButton, {}, QPoint(small->width() / 2, 2));
    EXPECT_EQ(clicks.size(), 1);
}

TEST_F(ControlsTest, SectionMarginsFollowWhetherItHasAHeader)
{
    auto* plain = add(new ThemedListSection);
    auto* titled = add(new ThemedListSection(QStringLiteral("Operations")));
    EXPECT_EQ(plain->layout()->contentsMargins(), QMargins(20, 20, 20, 10));
    EXPECT_EQ(titled->layout()->contentsMargins(), QMargins(20, 0, 20, 10));
    // An empty header counts as none, so the margins have to be worked out again here and not only
    // in the constructor.
    titled->setHeader({});
    EXPECT_EQ(titled->layout()->contentsMargins(), QMargins(20, 20, 20, 10));
}

TEST_F(ControlsTest, WidgetsRepaintWhenThePaletteChanges)
{
    auto* row = add(new ListRow(QStringLiteral("Station")));
    // Lets the first paints go by before counting starts; otherwise they would pass for a repaint
    // caused by the palette.
    QTest::qWait(20);
    int paints = 0;
    // Adds one for each paint event and returns false, so the row still receives the event and
    // paints as usual.
    struct Counter : QObject {
        int* n;
        bool eventFilter(QObject*, QEvent* e) override
        {
            *n += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    counter.n = &paints;
    row->installEventFilter(&counter);

    const bool wasDark = AppPalette::dark();
    AppPalette::instance().apply(Palette::builtIn(!wasDark), !wasDark);
    QTest::qWait(20);
    EXPECT_GE(paints, 1);
    // The palette is shared through instance(), so the earlier one is put back for whatever runs
    // next. The check above is an EXPECT, so this line is reached even when it fails.
    AppPalette::instance().apply(Palette::builtIn(wasDark), wasDark);
}

}  // namespace
}  // namespace vorn::test
