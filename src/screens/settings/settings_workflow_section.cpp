/*
 * Builds the LAN Sync switch and the rows that open the workflow pages, then keeps them in line
 * with the list model. A flip of the switch goes to AppState, and what the rows show comes back
 * through render(), so no row is changed in the handler itself. The conditions for each row are
 * settled in settingsListModel(); this code only applies them.
 */
#include "screens/settings/settings_workflow_section.h"

#include "kit/switch_row.h"
#include "screens/settings/pages/appearance_settings_page.h"
#include "screens/settings/pages/connection_settings_page.h"
#include "screens/settings/pages/screensaver_settings_page.h"
#include "screens/settings/pages/station_options_page.h"
#include "screens/settings/pages/station_settings_page.h"
#include "screens/settings/settings_nav_row.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/icons.h"

namespace vorn {

CoordinatedWorkflowSection::CoordinatedWorkflowSection(SettingsContext context, QWidget* parent)
    : SettingsSection(context, tr("Coordinated Workflow"), {}, parent),
      lanSync_(new SwitchRow(tr("LAN Sync")))
{
    setSettingsTile(lanSync_, icons::lan, SystemColor::green);
    addRow(lanSync_);
    // Setting LAN sync is asynchronous, so the handler detaches the task with a label for what it
    // was doing.
    connect(lanSync_, &SwitchRow::switched, this,
            [this](bool on) { detach(state().setLanSyncEnabled(on), "switching LAN Sync"); });

    connection_ = addNavRow(icons::wifi, SystemColor::blue, tr("Connection"),
                            [this] { return new ConnectionSettingsPage(state()); });
    station_ = addNavRow(icons::devices, SystemColor::purple, tr("Station"),
                         [this] { return new StationSettingsPage(state()); });
    stationOptions_ = addNavRow(icons::tune, SystemColor::gray, tr("Station Options"),
                                [this] { return new StationOptionsPage(state()); });
    appearance_ = addNavRow(icons::palette, SystemColor::pink, tr("Appearance"),
                            [this] { return new AppearanceSettingsPage(state()); });
    idle_ = addNavRow(icons::slideshow, SystemColor::teal, tr("Idle Screensaver"),
                      [this] { return new ScreensaverSettingsPage(state()); });
}

void CoordinatedWorkflowSection::render(const SettingsListModel& list)
{
    setVisible(list.showsWorkflow);
    lanSync_->setOn(list.lanSyncOn);
    lanSync_->setSubtitle(list.lanSyncOn ? QString() : tr("Running on local data"));
    // A value of none hides the row. With LAN sync off this row goes, while the station row below
    // can stay if the device still counts as connected.
    connection_->showValue(list.connectionValue);
    station_->showValue(list.stationValue);
    // This row has no value to show, so its visibility is set from a flag of its own.
    stationOptions_->setVisible(list.showsStationOptions);
    appearance_->showValue(list.appearanceValue);
    idle_->showValue(list.idleValue);
}

}  // namespace vorn
