// The station, station options, appearance and idle screensaver pages: each change
// is one setting of this device, stored at once, and the pages follow the state.

#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/list_row.h"
#include "kit/overlay_layer.h"
#include "kit/segmented_control.h"
#include "kit/segmented_row.h"
#include "kit/spinner.h"
#include "kit/switch_row.h"
#include "kit/themed_label.h"
#include "kit/themed_list_section.h"
#include "qt_printers.h"
#include "screens/settings/pages/appearance_settings_page.h"
#include "screens/settings/pages/screensaver_settings_page.h"
#include "screens/settings/pages/station_options_page.h"
#include "screens/settings/pages/station_settings_page.h"
#include "station_fixture.h"

#include <QAccessible>

namespace vorn::test {
namespace {

// The dark accent is derived from the light one, so a test needs to give one colour at most.
ServerTheme theme(const QString& id, const QString& name, QColor accent = Qt::red)
{
    ServerTheme t;
    t.id = id;
    t.name = name;
    t.light.accent = accent;
    t.dark.accent = accent.darker();
    return t;
}

// Visibility is judged relative to `widget`: a label counts unless it, or something between it and
// `widget`, is hidden. Whether `widget` itself is on screen does not matter.
bool showsText(QWidget* widget, const QString& text)
{
    for (ThemedLabel* label : widget->findChildren<ThemedLabel*>()) {
        if (label->text() == text && label->isVisibleTo(widget)) {
            return true;
        }
    }
    return false;
}

// Opens one settings page at a time over an empty base widget and works it as a person would.
// Tests look at three places: the stored preference, the state derived from it, and the page after
// `flush`, which is called before changed rows are read again.
class SettingsPagesTest : public StationTest {
protected:
    // A camera station is the starting point, because the camera settings of the Core's
    // configuration then decide the defaults that the options page shows.
    SettingsPagesTest() { state->settings().setStationType(StationType::camera); }

    // Works for pages that are built from the state alone. A new base widget is opened on each
    // call, so a test that needs a second page over the same one pushes it itself.
    template <typename Page>
    Page* openPage()
    {
        open(new QWidget);
        auto* page = new Page(*state);
        navigator->push(page);
        settle();
        return page;
    }

    // Null when the topmost overlay is not an action sheet, which is also how a test sees that a
    // picker has closed.
    ActionSheet* actionSheet() const
    {
        return qobject_cast<ActionSheet*>(navigator->overlay()->top());
    }
    // Needs an open action sheet, since the result of `actionSheet()` is used without a check. The
    // same holds for the two helpers below.
    QStringList actionLabels() const
    {
        QStringList labels;
        for (ActionButton* b : actionSheet()->buttons()) {
            labels.append(b->text());
        }
        return labels;
    }
    // The labels of the actions shown as the default one.
    QStringList defaultActions() const
    {
        QStringList labels;
        for (ActionButton* b : actionSheet()->buttons()) {
            if (b->action().isDefault) {
                labels.append(b->text());
            }
        }
        return labels;
    }
    // Returns right after the click, because a chosen action may close the sheet whose buttons the
    // loop is walking. A label that matches nothing is reported as a failure, so a renamed action
    // cannot pass unnoticed.
    void choose(const QString& label)
    {
        for (ActionButton* b : actionSheet()->buttons()) {
            if (b->text() == label) {
                QTest::mouseClick(b, Qt::LeftButton);
                settle();
                return;
            }
        }
        ADD_FAILURE() << "no action " << label.toStdString();
    }
    // The checks make sure that a hidden row is reported instead of being clicked without effect.
    // A failed `ASSERT` leaves this helper but not the calling test.
    static void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
    }
    // Chooses a segment as a person does, with the mouse.
    static void chooseSegment(SegmentedRow* row, int index)
    {
        SegmentedControl* control = row->control();
        // Takes the segments as equally wide and aims at the middle of one. A control 300 wide
        // with three segments gives 100 each, so index 2 is clicked at 250.
        const int width = control->width() / control->segments().size();
        QTest::mouseClick(control, Qt::LeftButton, {},
                          QPoint(width * index + width / 2, control->height() / 2));
        settle();
    }
};

TEST_F(SettingsPagesTest, StationPageOffersTheStationsThisDeviceCanRun)
{
    auto* page = openPage<StationSettingsPage>();
    // The checkmark marks the station in use, which the fixture set to camera.
    EXPECT_EQ(page->row(StationType::camera)->accessory(), ListRow::Accessory::checkmark);
    EXPECT_EQ(page->row(StationType::camera)->subtitle(),
              "Photography queue with register + capture.");
    EXPECT_EQ(page->row(StationType::preview)->accessory(), ListRow::Accessory::none);

    // Every station job has its screen on this device: each row can be chosen.
    for (const StationType type : allStationTypes()) {
        EXPECT_TRUE(page->row(type)->isInteractive()) << stationId(type).toStdString();
        EXPECT_NE(page->row(type)->value(), "Not available yet");
    }
    EXPECT_TRUE(page->row(StationType::kiosk)->isInteractive());

    click(page->row(StationType::preview));
    EXPECT_EQ(state->stationType(), StationType::preview);
    // The choice is in the preferences straight after the click, with no separate save step.
    EXPECT_EQ(platform.preferences.text(QStringLiteral("station_type")), "preview");
    EXPECT_TRUE(state->isPolling()) << "choosing a station restarts polling";
    page->flush();
    EXPECT_EQ(page->row(StationType::preview)->accessory(), ListRow::Accessory::checkmark);
    EXPECT_EQ(page->row(StationType::camera)->accessory(), ListRow::Accessory::none);
}

TEST_F(SettingsPagesTest, StationPageStillLeadsAwayFromAStationThisDeviceCannotRun)
{
    // Replaces the fixture's camera before the page is built, so the page opens with this station
    // already checked.
    state->settings().setStationType(StationType::entitlements);
    auto* page = openPage<StationSettingsPage>();
    EXPECT_EQ(page->row(StationType::entitlements)->accessory(), ListRow::Accessory::checkmark);
    click(page->row(StationType::elf));
    EXPECT_EQ(state->stationType(), StationType::elf);
}

TEST_F(SettingsPagesTest, StationOptionsShowTheCoresDefaultsAndStoreOverrides)
{
    StationConfig config;
    // The two defaults differ, so a subtitle that read the wrong setting would show up below.
    config.cameraScheduleEnabled = false;
    config.cameraWalkInEnabled = true;
    editData(*state, [&config](StationData& d) { d.config = config; });
    auto* page = openPage<StationOptionsPage>();
    EXPECT_EQ(page->scheduleRow()->subtitle(), "Core default: Off");
    EXPECT_EQ(page->walkInRow()->subtitle(), "Core default: On");
    // No override is stored yet, so "Default" is selected. The segments run Default, On, Off,
    // which makes their indices 0, 1 and 2 in the steps that follow.
    EXPECT_EQ(page->scheduleRow()->control()->currentIndex(), 0);
    EXPECT_EQ(page->walkInRow()->control()->segments(), (QStringList{"Default", "On", "Off"}));

    const QString key = QStringLiteral("override_show_walkin");
    chooseSegment(page->walkInRow(), 2);
    // "Off" is stored as an explicit false, which overrides the Core's true. That is different
    // from having no entry, which is checked after choosing "Default".
    EXPECT_EQ(platform.preferences.boolean(key), false);
    EXPECT_FALSE(state->showWalkIn());
    page->flush();
    EXPECT_EQ(page->walkInRow()->control()->currentIndex(), 2);

    // "Default" forgets the device's choice, so the Core's setting counts again.
    chooseSegment(page->walkInRow(), 0);
    EXPECT_FALSE(platform.preferences.contains(key));
    EXPECT_EQ(state->overrides().showWalkIn, std::nullopt);
    EXPECT_TRUE(state->showWalkIn());

    // Works in the other direction: the device's "On" wins over the Core's false.
    chooseSegment(page->scheduleRow(), 1);
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("override_show_schedule")), true);
    EXPECT_TRUE(state->showSchedule());

    // A host follows no camera setting: both defaults are on.
    state->settings().setStationType(StationType::host);
    // The configuration still has the schedule off, so the "On" read next comes from the station
    // type and not from the Core's value.
    page->flush();
    EXPECT_EQ(page->scheduleRow()->subtitle(), "Core default: On");
    EXPECT_EQ(page->walkInRow()->subtitle(), "Core default: On");
}

TEST_F(SettingsPagesTest, AppearanceWaitsForAThemeThenPicksOneForThisDevice)
{
    auto* page = openPage<AppearanceSettingsPage>();
    // Until a theme arrives there is nothing to name, so the spinner takes the place of the row.
    EXPECT_TRUE(page->spinner()->isVisible());
    EXPECT_FALSE(page->themeRow()->isVisible());

    editTheme(*state, [](ThemeData& t) {
        // The theme in force and the catalog are separate: the first gives the name after "Core",
        // the second gives the entries of the picker.
        t.theme = theme("frost", "Frost", QColor(0x33, 0x66, 0x99));
        t.catalog = {theme("frost", "Frost"), theme("candy", "Candy Cane", Qt::green)};
    });
    page->flush();
    EXPECT_FALSE(page->spinner()->isVisible());
    EXPECT_EQ(page->themeRow()->title(), "Frost");
    EXPECT_EQ(page->themeRow()->subtitle(), "Following Core");

    click(page->themeRow());
    ASSERT_NE(actionSheet(), nullptr);
    EXPECT_EQ(actionLabels(),
              (QStringList{"Default \u2014 Core (Frost)", "Frost", "Candy Cane", "Cancel"}));
    // While the device follows the Core, the default entry is marked and not "Frost", although
    // both lead to the same theme.
    EXPECT_EQ(defaultActions(), QStringList{"Default \u2014 Core (Frost)"});
    choose("Candy Cane");
    // The id is stored, not the name; the row finds the name through the catalog.
    EXPECT_EQ(platform.preferences.text(QStringLiteral("override_theme_id")), "candy");
    page->flush();
    EXPECT_EQ(page->themeRow()->title(), "Candy Cane");
    EXPECT_EQ(page->themeRow()->subtitle(), "This device only (Core: Frost)");

    click(page->themeRow());
    // The mark has moved to the device's own choice, so the sheet opens on what is in force now.
    EXPECT_EQ(defaultActions(), QStringList{"Candy Cane"});
    choose("Cancel");
    // Cancelling leaves the earlier override in place.
    EXPECT_EQ(state->overrides().themeId, "candy");

    // The Core drops the chosen theme: the Core's own is in force, and the row says
    // the device still has a choice of its own.
    editTheme(*state, [](ThemeData& t) { t.catalog = {theme("frost", "Frost")}; });
    page->flush();
    EXPECT_EQ(page->themeRow()->title(), "Frost");
    EXPECT_EQ(page->themeRow()->subtitle(), "This device only (Core: Frost)");

    click(page->themeRow());
    choose("Default \u2014 Core (Frost)");
    // Following the Core means having no entry at all, so the key is removed and no id is written
    // in its place.
    EXPECT_FALSE(platform.preferences.contains(QStringLiteral("override_theme_id")));
}

TEST_F(SettingsPagesTest, ScreensaverTurnsOnWithTheCoresMinutesUntilTheDeviceChoosesItsOwn)
{
    StationConfig config;
    // Gives the Core a timeout of its own, so the "5 min" below can be traced to it while the
    // device has none.
    config.idleTimeoutMinutes = 5;
    editData(*state, [&config](StationData& d) { d.config = config; });
    editTheme(*state, [](ThemeData& t) { t.idleImages = {QStringLiteral("/tmp/one.jpg")}; });
    auto* page = openPage<ScreensaverSettingsPage>();
    EXPECT_TRUE(showsText(page->section(),
                          "1 slideshow image synced from the Core and cached on this device."));
    EXPECT_FALSE(page->enabledRow()->isOn());
    // The details stay hidden while the screensaver is off, so they are checked for visibility
    // before they are clicked later on.
    EXPECT_FALSE(page->startAfterRow()->isVisible());
    EXPECT_FALSE(page->transitionRow()->isVisible());

    click(page->enabledRow());
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("idle_enabled")), true);
    page->flush();
    ASSERT_TRUE(page->startAfterRow()->isVisible());
    // Turning the screensaver on stores no timeout: the value shown is the Core's, and the
    // subtitle says where it comes from.
    EXPECT_EQ(page->startAfterRow()->subtitle(), "Core default (5 min)");
    EXPECT_EQ(page->startAfterRow()->value(), "5 min");
    EXPECT_EQ(page->transitionRow()->control()->currentIndex(), 0);

    click(page->startAfterRow());
    ASSERT_NE(actionSheet(), nullptr);
    EXPECT_EQ(actionLabels().first(), "Core default (5 minutes)");
    EXPECT_EQ(defaultActions(), QStringList{"Core default (5 minutes)"});
    choose("1 minute");
    EXPECT_EQ(platform.preferences.integer(QStringLiteral("idle_timeout_minutes")), 1);
    page->flush();
    // With a timeout of its own the device no longer shows the Core's as the source, so the
    // subtitle is empty and the value turns from 5 to 1 minute.
    EXPECT_TRUE(page->startAfterRow()->subtitle().isEmpty());
    EXPECT_EQ(page->startAfterRow()->value(), "1 min");

    // The third segment stands for "zoom"; the preference holds that word and not the index.
    chooseSegment(page->transitionRow(), 2);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("idle_transition")), "zoom");

    // Off hides the details and keeps them for next time.
    click(page->enabledRow());
    page->flush();
    EXPECT_FALSE(page->startAfterRow()->isVisible());
    EXPECT_FALSE(page->transitionRow()->isVisible());
    EXPECT_EQ(platform.preferences.integer(QStringLiteral("idle_timeout_minutes")), 1);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("idle_transition")), "zoom");

    // A stored transition outside the three selects none.
    LocalOverrides odd = state->overrides();
    odd.idleEnabled = true;
    odd.idleTransition = QStringLiteral("dissolve");
    state->settings().setOverrides(odd);
    page->flush();
    // An unknown name is shown as no selection and does not fall back to the first segment.
    EXPECT_EQ(page->transitionRow()->control()->currentIndex(), -1);
}

TEST_F(SettingsPagesTest, TheScreensaverAndStationOptionsWorkFromTheKeyboard)
{
    auto* idle = openPage<ScreensaverSettingsPage>();
    SwitchRow* enabled = idle->enabledRow();
    // Focus is set as if by Tab, so the Tab press that follows continues from this row.
    enabled->setFocus(Qt::TabFocusReason);
    QTest::keyClick(enabled, Qt::Key_Space);
    settle();
    idle->flush();
    EXPECT_TRUE(state->overrides().idleEnabled);

    // Tab goes on to "Start After", whose picker Return opens, then to the selector.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The row was hidden until the switch went on, so this also shows that it joined the tab order
    // once it became visible.
    ASSERT_EQ(QApplication::focusWidget(), idle->startAfterRow());
    QTest::keyClick(idle->startAfterRow(), Qt::Key_Return);
    settle();
    ASSERT_NE(actionSheet(), nullptr);
    // Sent to whatever has the focus, which is how the open picker receives it. Leaving it this
    // way stores no timeout, as the empty override below shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(actionSheet(), nullptr);
    EXPECT_EQ(state->overrides().idleTimeoutMinutes, std::nullopt);

    SegmentedControl* transition = idle->transitionRow()->control();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(transition)->text(QAccessible::Name),
              "Transition");
    transition->setFocus(Qt::TabFocusReason);
    // End moves to the last segment and selects it at once, so the preference is written without a
    // further key.
    QTest::keyClick(transition, Qt::Key_End);
    EXPECT_EQ(platform.preferences.text(QStringLiteral("idle_transition")), "zoom");
    // The first page is taken off before the options page is pushed onto the same navigator.
    navigator->pop();
    settle();

    auto* options = new StationOptionsPage(*state);
    navigator->push(options);
    settle();
    SegmentedControl* walkIn = options->walkInRow()->control();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(walkIn)->text(QAccessible::Name),
              "Walk-In Button");
    walkIn->setFocus(Qt::TabFocusReason);
    // The last segment here is "Off", so the override becomes an explicit false.
    QTest::keyClick(walkIn, Qt::Key_End);
    settle();
    options->flush();
    EXPECT_EQ(state->overrides().showWalkIn, false);
    // The description gives the current choice together with the default it replaces, so a screen
    // reader user hears both.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(walkIn)->text(QAccessible::Description),
              "Off. Core default: On");
}

}  // namespace
}  // namespace vorn::test
