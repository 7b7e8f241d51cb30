/*
 * Puts two switches in the settings list, each followed by the row to its page, and carries a flip
 * of a switch into AppState. Switching off goes from toggle() straight to apply(), while switching
 * on goes through a PIN sheet first and reaches apply() on a confirmed PIN. render() works in the
 * other direction: it sets switches and page rows from the list model, so the stored setting
 * decides what they show.
 */
#include "screens/settings/settings_operations_section.h"

#include "kit/switch_row.h"
#include "screens/operations/operations_pages.h"
#include "screens/settings/settings_nav_row.h"
#include "services/backend.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/icons.h"
#include "widgets/pin_entry_sheet.h"

#include <QPointer>

namespace vorn {

OperationsSection::OperationsSection(SettingsContext context, QWidget* parent)
    : SettingsSection(context, tr("Operations"),
                      tr("Operations features require a valid station PIN. Turning off a "
                         "feature does not require the PIN."),
                      parent),
      emergency_(new SwitchRow(tr("Emergency Ops"))),
      messaging_(new SwitchRow(tr("Messaging Ops")))
{
    emergency_->setSubtitle(tr("Close schedule blocks, notify customers"));
    setSettingsTile(emergency_, icons::emergency, SystemColor::orange);
    addRow(emergency_);
    emergencyPage_ = addNavRow(icons::eventBusy, SystemColor::red, tr("Emergency Operations"),
                               [this] { return emergencyOperationsPage(state()); });

    messaging_->setSubtitle(tr("Text a customer about their appointment"));
    setSettingsTile(messaging_, icons::chat, SystemColor::green);
    addRow(messaging_);
    messagingPage_ = addNavRow(icons::sms, SystemColor::blue, tr("Messaging Operations"),
                               [this] { return messagingOperationsPage(state()); });

    // toggle() is a coroutine that may wait long for the PIN, so the signal handler starts it
    // detached and returns at once.
    connect(emergency_, &SwitchRow::switched, this,
            [this](bool on) { detach(toggle(Feature::emergency, on), "switching Emergency Ops"); });
    connect(messaging_, &SwitchRow::switched, this,
            [this](bool on) { detach(toggle(Feature::messaging, on), "switching Messaging Ops"); });
}

void OperationsSection::render(const SettingsListModel& list)
{
    setVisible(list.showsOperations);
    emergency_->setOn(list.emergencyOpsOn);
    emergencyPage_->setVisible(list.emergencyOpsOn);
    messaging_->setOn(list.messagingOpsOn);
    messagingPage_->setVisible(list.messagingOpsOn);
}

QCoro::Task<> OperationsSection::toggle(Feature feature, bool on)
{
    if (!on) {
        apply(feature, false);
        co_return;
    }
    // The switch shows the setting, and that stays off until the PIN is confirmed.
    SwitchRow* row = feature == Feature::emergency ? emergency_ : messaging_;
    row->setOn(false);
    const auto api = state().api();
    // Without an api there is nothing to check the PIN against. asking_ is shared by both
    // switches: flipping Messaging Ops while the sheet for Emergency Ops is open ends here, with
    // the Messaging switch back off.
    if (!api || asking_) {
        co_return;
    }
    const bool emergency = feature == Feature::emergency;
    const QString title = emergency ? tr("Enable Emergency Ops") : tr("Enable Messaging Ops");
    const QString message =
        emergency ? tr("Enter the station PIN to enable Emergency Operations.")
                  : tr("Enter the station PIN to enable Messaging Operations.");
    // The check holds its own copy of `api` and does not capture `this`, so it needs nothing from
    // the section while the sheet is open.
    PinCheck check = [api](QString pin) { return api->verifyStationPIN(std::move(pin)); };
    asking_ = true;
    // The section can be destroyed while the coroutine is suspended. The QPointer is null then,
    // and no member may be touched after the co_await before it is tested.
    QPointer self(this);
    QCoro::Task<bool> asking = PinEntrySheet::show(this, std::move(check), title, message);
    const bool confirmed = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    // Cleared whether or not the PIN was confirmed, otherwise later flips would stop at the test
    // above. A refusal needs nothing more, because the switch was set back to off before the sheet
    // opened.
    asking_ = false;
    if (confirmed) {
        apply(feature, true);
    }
}

// Writes only the setting. The switch and its page row catch up when render() gets a model made
// from the changed state.
void OperationsSection::apply(Feature feature, bool on)
{
    if (feature == Feature::emergency) {
        state().setEmergencyOpsEnabled(on);
    } else {
        state().setMessagingOpsEnabled(on);
    }
}

}  // namespace vorn
