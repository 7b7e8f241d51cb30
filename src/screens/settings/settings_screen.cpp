/*
 * Assembles the settings list from its sections and keeps it in step with AppState. A change of
 * the state reaches render() through the RenderScheduler; render() then computes one model and
 * passes it to the sections in turn, so they all show the same moment of the state.
 */
#include "screens/settings/settings_screen.h"

#include "kit/button.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "screens/settings/settings_general_section.h"
#include "screens/settings/settings_operations_section.h"
#include "screens/settings/settings_standalone_section.h"
#include "screens/settings/settings_workflow_section.h"
#include "services/app_state.h"

namespace vorn {

SettingsScreen::SettingsScreen(AppState& state, StandaloneStore& standalone, QWidget* parent)
    : SettingsPage(tr("Settings"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    done_ = bar()->addTrailingText(tr("Done"));
    connect(done_, &QAbstractButton::clicked, this, [this] {
        // Outside a navigator the lookup gives null and the click does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->popTo(this);
        }
    });

    // The sections in the order of the list.
    const SettingsContext context{state, standalone};
    add(new GeneralSettingsSection(context));
    add(new CoordinatedWorkflowSection(context));
    add(new OperationsSection(context));
    add(new StandaloneQueueSettingsSection(context));

    renderer_->follow(&state_, &AppState::changed);
    // The sections have no values yet, so the first render does not wait for a change.
    render();
}

void SettingsScreen::add(SettingsSection* section)
{
    // Both lists are needed: the column shows the section, while sections_ is what render() walks.
    sections_.append(section);
    addSection(section);
}

void SettingsScreen::flush()
{
    renderer_->flush();
}

void SettingsScreen::render()
{
    const SettingsListModel list = settingsListModel(state_);
    for (SettingsSection* section : std::as_const(sections_)) {
        section->render(list);
    }
}

}  // namespace vorn
