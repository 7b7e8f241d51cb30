/*
 * Edits the idle screensaver's switch, start time and transition. User input goes straight to
 * AppState, and render() brings the rows in line with its overrides and configuration when
 * AppState reports a change. The start time takes a detour through an action sheet, run as a
 * detached coroutine that may outlive the page.
 */
#include "screens/settings/pages/screensaver_settings_page.h"

#include "kit/action_sheet.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/segmented_control.h"
#include "kit/segmented_row.h"
#include "kit/switch_row.h"
#include "kit/themed_list_section.h"
#include "screens/settings/pages/display_settings_model.h"
#include "services/app_state.h"
#include "services/detached.h"

#include <QPointer>

namespace vorn {

// The transition labels must keep the order of idleTransitionNames(), because the segment index is
// used as an index into that list, and render() maps the stored name back the same way.
ScreensaverSettingsPage::ScreensaverSettingsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Idle Screensaver"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      section_(new ThemedListSection),
      enabled_(new SwitchRow(tr("Show When Idle"))),
      startAfter_(new ListRow(tr("Start After"))),
      transition_(new SegmentedRow(tr("Transition"), {tr("Fade"), tr("Slide"), tr("Zoom")}))
{
    bar()->addBackButton();
    section_->addRow(enabled_);
    section_->addRow(startAfter_);
    section_->addRow(transition_);
    addSection(section_);

    connect(enabled_, &SwitchRow::switched, this, [this](bool on) { state_.setIdleEnabled(on); });
    connect(startAfter_, &QAbstractButton::clicked, this,
            [this] { detach(pickIdleTimeout(), "the idle timeout picker"); });
    connect(transition_->control(), &SegmentedControl::activated, this, [this](int segment) {
        // Indexing the list needs a valid position, here 0 to 2; other segments are ignored.
        if (segment >= 0 && segment < idleTransitionNames().size()) {
            state_.setIdleTransition(idleTransitionNames()[segment]);
        }
    });

    renderer_->follow(&state_, &AppState::changed);
    render();
}

void ScreensaverSettingsPage::flush()
{
    renderer_->flush();
}

void ScreensaverSettingsPage::render()
{
    const LocalOverrides& overrides = state_.overrides();
    section_->setFooter(idleFooter(state_.idleImages().size()));
    enabled_->setOn(overrides.idleEnabled);
    // The two rows are just hidden while the screensaver is off. Their stored values are not
    // touched, so they reappear as they were.
    startAfter_->setVisible(overrides.idleEnabled);
    transition_->setVisible(overrides.idleEnabled);

    const std::optional<QString> subtitle = startAfterSubtitle(overrides, state_.config());
    const QString value = startAfterValue(overrides, state_.config());
    startAfter_->setSubtitle(subtitle.value_or(QString()));
    startAfter_->setValue(value);
    // With a Core default of 5 minutes and no timeout on the device this reads "5 min. Core
    // default (5 min)"; with an own timeout of 10 it is "10 min".
    startAfter_->setAccessibleDescription(subtitle ? value + QStringLiteral(". ") + *subtitle
                                                   : value);
    transition_->control()->setCurrentIndex(idleTransitionSegment(overrides.idleTransition));
}

QCoro::Task<> ScreensaverSettingsPage::pickIdleTimeout()
{
    // A second click while the sheet is open ends here, so the sheets do not stack.
    if (picking_) {
        co_return;
    }
    // The list is kept in the coroutine for the whole wait. The picked index therefore still fits
    // the entries that were shown, even if the configuration changes meanwhile.
    const QList<PickerChoice<qint64>> choices =
        idleTimeoutChoices(state_.overrides(), state_.config());
    QList<ModalAction> actions;
    for (const PickerChoice<qint64>& choice : choices) {
        actions.append({.label = choice.label, .isDefault = choice.current});
    }
    picking_ = true;
    QPointer self(this);
    const std::optional<int> picked =
        co_await ActionSheet::show(this, tr("Start Screensaver After"), QString(), actions);
    // The page can be destroyed while the sheet is open. No member, state_ included, may be
    // touched before this check.
    if (!self) {
        co_return;
    }
    // Reset before looking at the result, so that a sheet closed without a choice can be opened
    // again.
    picking_ = false;
    if (picked && *picked >= 0 && *picked < choices.size()) {
        // Index 0 carries no value and clears the device's timeout; index 4, for example, sets 5
        // minutes.
        state_.setIdleTimeoutOverride(choices[*picked].value);
    }
}

}  // namespace vorn
