/*
 * Builds the "General" rows: the app mode, which opens its own page, and a full screen switch tied
 * to the window control. The mode's value arrives through render(), while the switch follows the
 * window's signal directly.
 */
#include "screens/settings/settings_general_section.h"

#include "kit/switch_row.h"
#include "platform/window_control.h"
#include "screens/settings/pages/mode_settings_page.h"
#include "screens/settings/settings_nav_row.h"
#include "services/app_state.h"
#include "theme/icons.h"

namespace vorn {

GeneralSettingsSection::GeneralSettingsSection(SettingsContext context, QWidget* parent)
    : SettingsSection(context, tr("General"), {}, parent)
{
    appMode_ = addNavRow(icons::swapHoriz, SystemColor::indigo, tr("App Mode"),
                         [this] { return new ModeSettingsPage(state()); });

    // The same switch as F11 and the window menu: it follows them, and they it.
    if (WindowControl* window = state().platform().window) {
        fullScreen_ = new SwitchRow(tr("Full Screen"));
        setSettingsTile(fullScreen_, icons::fullscreen, SystemColor::gray);
        // The signal below reports later changes, so the starting state has to be read once here.
        fullScreen_->setOn(window->isFullScreen());
        addRow(fullScreen_);
        // The receiver is also the context object in both connections, so Qt drops them when
        // either the row or the window control is destroyed.
        connect(fullScreen_, &SwitchRow::switched, window,
                [window](bool on) { window->setFullScreen(on); });
        connect(window, &WindowControl::fullScreenChanged, fullScreen_,
                [row = fullScreen_](bool on) { row->setOn(on); });
    }
}

void GeneralSettingsSection::render(const SettingsListModel& list)
{
    appMode_->setValue(list.appModeValue);
}

}  // namespace vorn
