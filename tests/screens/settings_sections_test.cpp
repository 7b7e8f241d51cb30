// The coordinated rows of the settings list: LAN Sync switching Local Mode, and the
// operations switches that need the station PIN to turn on but not to turn off.

#include "kit/action_button.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/navigation_bar.h"
#include "kit/overlay_layer.h"
#include "kit/switch_row.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/operations/emergency_ops_page.h"
#include "screens/settings/settings_nav_row.h"
#include "screens/settings/settings_operations_section.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/settings_workflow_section.h"
#include "station_fixture.h"
#include "widgets/pin_entry_sheet.h"

#include <QAccessible>

namespace vorn::test {
namespace {

// A Core that knows the station PIN "2468" and counts how often it was asked.
class PinApi : public RecordingApi {
public:
    using RecordingApi::RecordingApi;
    // Counts calls rather than results, so a test can tell a PIN that was refused from one that
    // was never sent.
    int pinChecks = 0;
    QCoro::Task<bool> verifyStationPIN(QString pin) override
    {
        ++pinChecks;
        co_return pin == QStringLiteral("2468");
    }
};

// A camera station whose Core is a PinApi, with the settings list pushed over a plain widget. The
// helpers look through the sections and the navigator's overlay afresh on each call, so they give
// the present state, not the one at set-up.
class SettingsSectionsTest : public StationTest {
protected:
    SettingsSectionsTest()
    {
        pinApi = std::make_shared<PinApi>(platform.clock);
        // The station type and the backend are set before the screen is built, so it opens with
        // them in place. The test keeps its own share of `pinApi` to read the counter later.
        state->settings().setStationType(StationType::camera);
        state->connection().useBackend(pinApi);
        base = open(new QWidget);
        settings = new SettingsScreen(*state, standalone);
        navigator->push(settings);
        settle();
    }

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
    OperationsSection* operations() const { return section<OperationsSection>(); }
    CoordinatedWorkflowSection* workflow() const { return section<CoordinatedWorkflowSection>(); }

    // Runs queued work and then flushes the list, so rows can be read right after a click.
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        settle();
        settings->flush();
    }

    // Null both when nothing is open and when the top modal holds something other than a PIN
    // sheet, so tests use it to tell whether the PIN is being asked for.
    PinEntrySheet* pinSheet() const
    {
        auto* modal = qobject_cast<BottomSheet*>(navigator->overlay()->top());
        return modal ? qobject_cast<PinEntrySheet*>(modal->content()) : nullptr;
    }

    std::shared_ptr<PinApi> pinApi;
    QWidget* base = nullptr;
    SettingsScreen* settings = nullptr;
};

TEST_F(SettingsSectionsTest, EmergencyOpsTurnOnOnlyWithTheStationPin)
{
    SwitchRow* emergency = operations()->emergencyRow();
    ASSERT_TRUE(operations()->isVisible());
    EXPECT_FALSE(emergency->isOn());
    EXPECT_FALSE(operations()->emergencyPageRow()->isVisible());

    // Cancelled: the switch stays off and nothing leads to the page.
    click(emergency);
    ASSERT_NE(pinSheet(), nullptr);
    EXPECT_FALSE(emergency->isOn()) << "off until the PIN is confirmed";
    click(pinSheet()->cancelButton());
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_FALSE(emergency->isOn());
    EXPECT_FALSE(state->overrides().emergencyOpsEnabled);
    EXPECT_FALSE(operations()->emergencyPageRow()->isVisible());
    // Cancelling must not reach the Core; the zero here also makes the later count of one exact.
    EXPECT_EQ(pinApi->pinChecks, 0);

    // The right PIN: on, stored, and the page's row appears.
    click(emergency);
    // Typing goes to the field itself and Return submits it. The PIN matches the one PinApi knows,
    // so a single check is enough.
    QTest::keyClicks(pinSheet()->pinField(), QStringLiteral("2468"));
    QTest::keyClick(pinSheet()->pinField(), Qt::Key_Return);
    settle();
    settings->flush();
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_EQ(pinApi->pinChecks, 1);
    EXPECT_TRUE(emergency->isOn());
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("emergency_ops_enabled")), true);
    // The two operations switches are separate: confirming one must leave the other off.
    EXPECT_FALSE(state->overrides().messagingOpsEnabled);
    ASSERT_TRUE(operations()->emergencyPageRow()->isVisible());

    // The page's row leads somewhere with a way back.
    click(operations()->emergencyPageRow());
    auto* page = qobject_cast<EmergencyOpsPage*>(navigator->current());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->bar()->title(), "Emergency Ops");
    navigator->pop();
    settle();

    // Off needs no PIN.
    click(emergency);
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_FALSE(emergency->isOn());
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("emergency_ops_enabled")), false);
    EXPECT_FALSE(operations()->emergencyPageRow()->isVisible());
    EXPECT_EQ(pinApi->pinChecks, 1);
}

TEST_F(SettingsSectionsTest, MessagingOpsAskWithTheirOwnTextsAndAWrongPinLeavesThemOff)
{
    click(operations()->messagingRow());
    ASSERT_NE(pinSheet(), nullptr);
    QStringList texts;
    for (ThemedLabel* label : pinSheet()->findChildren<ThemedLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("Enable Messaging Ops"));
    EXPECT_TRUE(texts.contains("Enter the station PIN to enable Messaging Operations."));
    // "1357" differs from the known PIN, so verifyStationPIN() answers false and the sheet must
    // remain for another try.
    QTest::keyClicks(pinSheet()->pinField(), QStringLiteral("1357"));
    QTest::keyClick(pinSheet()->pinField(), Qt::Key_Return);
    settle();
    ASSERT_NE(pinSheet(), nullptr) << "a refused PIN keeps the sheet";
    // Sent to whichever widget has the focus, so closing does not rely on the field still holding
    // it after the refusal.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settle();
    settings->flush();
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_FALSE(operations()->messagingRow()->isOn());
    EXPECT_FALSE(state->overrides().messagingOpsEnabled);
}

TEST_F(SettingsSectionsTest, WithoutABackendTheSwitchStaysOffAndNothingIsAsked)
{
    // With no Core there is nobody to verify a PIN, so the click must end with the switch off and
    // no sheet.
    state->connection().useBackend(nullptr);
    settings->flush();
    click(operations()->emergencyRow());
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_FALSE(operations()->emergencyRow()->isOn());
}

TEST_F(SettingsSectionsTest, LanSyncOffRunsOnLocalDataAndKeepsOnlyTheStationRows)
{
    SwitchRow* lanSync = workflow()->lanSyncRow();
    EXPECT_TRUE(lanSync->isOn());
    EXPECT_TRUE(lanSync->subtitle().isEmpty());

    click(lanSync);
    // The change to local data may finish some time after the click, so the test waits up to 5
    // seconds for the event name before it reads the rows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state->eventName() == "Local Mode"; }, 5000));
    settle();
    settings->flush();
    EXPECT_FALSE(state->lanSyncEnabled());
    EXPECT_EQ(platform.preferences.boolean(QStringLiteral("lan_sync_enabled")), false);
    EXPECT_FALSE(lanSync->isOn());
    EXPECT_EQ(lanSync->subtitle(), "Running on local data");
    // The connection, appearance and idle rows go, and so does the whole operations section, while
    // the station rows stay. "Camera Station" comes from the type set in the fixture's
    // constructor.
    EXPECT_FALSE(workflow()->connectionRow()->isVisible());
    EXPECT_FALSE(workflow()->appearanceRow()->isVisible());
    EXPECT_FALSE(workflow()->idleRow()->isVisible());
    EXPECT_FALSE(operations()->isVisible());
    EXPECT_TRUE(workflow()->stationRow()->isVisible());
    EXPECT_EQ(workflow()->stationRow()->value(), "Camera Station");
    EXPECT_TRUE(workflow()->stationOptionsRow()->isVisible());

    // Back on: the device goes for its Core again.
    click(lanSync);
    EXPECT_TRUE(state->lanSyncEnabled());
    EXPECT_TRUE(lanSync->isOn());
    EXPECT_TRUE(workflow()->connectionRow()->isVisible());
    EXPECT_NE(state->eventName(), "Local Mode");
}

TEST_F(SettingsSectionsTest, EveryRowIsNamedByItsTitleAndWorksFromTheKeyboard)
{
    // The theme and both overrides are prepared so that the ten rows listed below are visible
    // together. The overrides are written straight to the settings, which skips the PIN.
    ServerTheme frost;
    frost.id = QStringLiteral("frost");
    frost.name = QStringLiteral("Frost");
    editTheme(*state, [&frost](ThemeData& t) { t.theme = frost; });
    // A copy of the present overrides is changed, so that the others keep their values.
    LocalOverrides both = state->overrides();
    both.emergencyOpsEnabled = true;
    both.messagingOpsEnabled = true;
    state->settings().setOverrides(both);
    settle();
    settings->flush();

    // The order of this list matters: it is also the expected Tab order.
    const QList<QAbstractButton*> rows{
        workflow()->lanSyncRow(),         workflow()->connectionRow(),
        workflow()->stationRow(),         workflow()->stationOptionsRow(),
        workflow()->appearanceRow(),      workflow()->idleRow(),
        operations()->emergencyRow(),     operations()->emergencyPageRow(),
        operations()->messagingRow(),     operations()->messagingPageRow()};
    for (QAbstractButton* row : rows) {
        ASSERT_TRUE(row->isVisible()) << row->text().toStdString();
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(row);
        ASSERT_NE(told, nullptr);
        // Screen readers announce the accessible name, so it must be the same as the row's own
        // text.
        EXPECT_EQ(told->text(QAccessible::Name), row->text());
    }

    // Tab walks the rows in the order they are shown.
    rows.first()->setFocus(Qt::TabFocusReason);
    // The first row counts as reached because it is focused before Tab is pressed, which leaves
    // nine to find. Tab may land on other widgets, which are passed over, and the limit of 40
    // presses ends the loop if a row cannot be reached.
    QList<QAbstractButton*> reached{rows.first()};
    for (int i = 0; i < 40 && reached.size() < rows.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (auto* row = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            row && rows.contains(row) && !reached.contains(row)) {
            reached.append(row);
        }
    }
    EXPECT_EQ(reached, rows);

    // Space flips a switch: turning Emergency Ops off needs no PIN.
    operations()->emergencyRow()->setFocus(Qt::TabFocusReason);
    // The override set at the start of the test made this switch on, so Space turns it off.
    QTest::keyClick(operations()->emergencyRow(), Qt::Key_Space);
    settle();
    EXPECT_EQ(pinSheet(), nullptr);
    EXPECT_FALSE(state->overrides().emergencyOpsEnabled);

    // Return on a navigation row opens its page.
    workflow()->stationRow()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(workflow()->stationRow(), Qt::Key_Return);
    settle();
    EXPECT_NE(navigator->current(), settings);
}

}  // namespace
}  // namespace vorn::test
