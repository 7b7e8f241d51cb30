/*
 * Clicks through the settings list and its pages in Standalone mode, and checks what the rows show
 * against the state, the store and the saved preferences. The fixture tests put a screen or page
 * under the shared navigator, and `settings` must be set before the section helpers are used. The
 * last test stands apart: it starts a whole AppRoot on its own fake platform, to watch the shell
 * change beneath an open page.
 */
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/list_row.h"
#include "kit/switch_row.h"
#include "qt_printers.h"
#include "screens/settings/pages/mode_settings_page.h"
#include "screens/settings/pages/standalone_fields_page.h"
#include "screens/settings/settings_general_section.h"
#include "screens/settings/settings_nav_row.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/settings_standalone_section.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/standalone/standalone_screen.h"
#include "standalone_fixture.h"

namespace vorn::test {
namespace {

class SettingsScreenTest : public StandaloneTest {
protected:
    // Makes the list the navigator's base screen. A test that needs something beneath it sets
    // `settings` and pushes it instead.
    SettingsScreen* openSettings()
    {
        settings = open(new SettingsScreen(state, store));
        return settings;
    }

    // Returns the first section whose type is T or derives from it, and null when there is none.
    template <typename T>
    T* section() const
    {
        for (SettingsSection* s : settings->sections()) {
            if (auto* found = qobject_cast<T*>(s)) {
                return found;
            }
        }
        return nullptr;
    }

    QStringList shownSections() const
    {
        // Applies pending updates first, so a test can change the state and read the result at
        // once. Visibility also depends on the parents, so the screen has to be in a shown window.
        settings->flush();
        QStringList out;
        for (SettingsSection* s : settings->sections()) {
            if (s->isVisible()) {
                out.append(QString::fromLatin1(s->metaObject()->className()));
            }
        }
        return out;
    }

    SettingsScreen* settings = nullptr;
};

TEST_F(SettingsScreenTest, StandaloneModeShowsGeneralAndTheQueueFields)
{
    openSettings();
    EXPECT_EQ(shownSections(), (QStringList{"vorn::GeneralSettingsSection",
                                            "vorn::StandaloneQueueSettingsSection"}));
    EXPECT_EQ(section<GeneralSettingsSection>()->appModeRow()->value(), "Standalone");

    state.settings().setAppMode(AppMode::coordinated);
    EXPECT_EQ(shownSections(), QStringList{"vorn::GeneralSettingsSection"});
    EXPECT_EQ(section<GeneralSettingsSection>()->appModeRow()->value(), "Coordinated");

    // A device that has not chosen yet counts as Coordinated.
    platform.preferences.remove(QStringLiteral("app_mode"));
    // load() reads the preferences again now that the key is gone, and the signal is raised by
    // hand to tell the open screen before the flush.
    state.settings().load();
    Q_EMIT state.changed();
    settings->flush();
    EXPECT_EQ(section<GeneralSettingsSection>()->appModeRow()->value(), "Coordinated");
}

TEST_F(SettingsScreenTest, RowsOpenTheirPagesAndDoneCloses)
{
    // A plain widget lies at the bottom, so that Done has a screen to return to and the last check
    // can recognise it by its pointer.
    auto* base = new QWidget;
    open(base);
    settings = new SettingsScreen(state, store);
    navigator->push(settings);
    settle();

    click(section<GeneralSettingsSection>()->appModeRow());
    EXPECT_NE(qobject_cast<ModeSettingsPage*>(navigator->current()), nullptr);
    navigator->pop();
    settle();
    click(section<StandaloneQueueSettingsSection>()->fieldsRow());
    EXPECT_NE(qobject_cast<StandaloneFieldsPage*>(navigator->current()), nullptr);
    navigator->pop();
    settle();

    click(settings->doneButton());
    EXPECT_EQ(navigator->current(), base);
}

TEST_F(SettingsScreenTest, FieldSwitchesSaveTheFieldsAndFollowTheStore)
{
    auto* page = open(new StandaloneFieldsPage(store));
    EXPECT_FALSE(page->nameRow()->isInteractive());
    EXPECT_EQ(page->nameRow()->value(), "Always on");
    EXPECT_FALSE(page->emailRow()->isOn());
    EXPECT_TRUE(page->groupSizeRow()->isOn());

    // Email goes from off to on and group size from on to off. The fields are saved as one JSON
    // text that names the four of them, so the untouched phone and notes appear as false.
    click(page->emailRow());
    click(page->groupSizeRow());
    EXPECT_TRUE(store.fields().email);
    EXPECT_FALSE(store.fields().groupSize);
    EXPECT_EQ(platform.preferences.text(StandaloneStore::fieldsKey),
              R"({"email":true,"phone":false,"group_size":false,"notes":false})");

    // This change bypasses the page's switches, so the row can turn on only by following the
    // store.
    store.fields().notes = true;
    runTask(store.saveFields());
    page->flush();
    EXPECT_TRUE(page->notesRow()->isOn());
}

// The mode page over the real shell: each choice sets the mode, the shell
// beneath changes its screen, and the page stays open.
TEST(ModeSettingsPageTest, SwitchesTheAppModeBothWaysWhileTheShellFollows)
{
    // There is no fixture here, so the test itself swaps the global timings and puts them back at
    // the end.
    const KitTimings saved = KitTimings::current();
    KitTimings::current() = KitTimings::instant();
    FakePlatform platform;
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("standalone"));
    Timings quick;
    quick.splashFullRun = 100ms;
    quick.splashFinish = 10ms;
    quick.splashLinger = 10ms;
    quick.shellCrossFade = 10ms;
    {
        // The root lives in an inner block, so it is gone before the timings are restored, and the
        // platform, declared outside, outlives it.
        AppRoot root(platform.services(), quick);
        root.resize(900, 700);
        root.show();
        AppShell* shell = root.shell();
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shell->route() == ShellRoute::standalone; }, 3000));
        auto* standalone = qobject_cast<StandaloneScreen*>(shell->currentScreen());
        ASSERT_NE(standalone, nullptr);

        QTest::mouseClick(standalone->settingsButton(), Qt::LeftButton);
        auto* settings = qobject_cast<SettingsScreen*>(root.navigator()->current());
        ASSERT_NE(settings, nullptr);
        GeneralSettingsSection* general = nullptr;
        for (SettingsSection* s : settings->sections()) {
            general = general ? general : qobject_cast<GeneralSettingsSection*>(s);
        }
        ASSERT_NE(general, nullptr);
        QTest::mouseClick(general->appModeRow(), Qt::LeftButton);
        auto* page = qobject_cast<ModeSettingsPage*>(root.navigator()->current());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->standaloneRow()->accessory(), ListRow::Accessory::checkmark);
        EXPECT_EQ(page->coordinatedRow()->accessory(), ListRow::Accessory::none);

        QTest::mouseClick(page->coordinatedRow(), Qt::LeftButton);
        EXPECT_EQ(root.state().appMode(), AppMode::coordinated);
        EXPECT_EQ(platform.preferences.text(QStringLiteral("app_mode")), "coordinated");
        // Mode, preference and route are checked with no event processing after the click, so they
        // must change within it. The checkmarks are read after a flush.
        EXPECT_EQ(shell->route(), ShellRoute::start);
        QCoreApplication::processEvents();
        page->flush();
        EXPECT_EQ(root.navigator()->current(), page);
        EXPECT_EQ(page->coordinatedRow()->accessory(), ListRow::Accessory::checkmark);
        EXPECT_EQ(page->standaloneRow()->accessory(), ListRow::Accessory::none);

        QTest::mouseClick(page->standaloneRow(), Qt::LeftButton);
        EXPECT_EQ(root.state().appMode(), AppMode::standalone);
        EXPECT_EQ(platform.preferences.text(QStringLiteral("app_mode")), "standalone");
        EXPECT_EQ(shell->route(), ShellRoute::standalone);
        EXPECT_NE(qobject_cast<StandaloneScreen*>(shell->currentScreen()), nullptr);
        EXPECT_EQ(root.navigator()->current(), page);
        // The settings list and the mode page make up the two; switching modes twice must neither
        // close nor stack a screen.
        EXPECT_EQ(root.navigator()->depth(), 2);
    }
    KitTimings::current() = saved;
}

}  // namespace
}  // namespace vorn::test
