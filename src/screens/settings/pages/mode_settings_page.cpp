/*
 * Lets the user switch between standalone and coordinated mode. A click hands the mode to AppState
 * as a detached task and leaves the rows alone. The check mark moves when render() next reads the
 * mode back, which AppState's change signal requests through the render scheduler.
 */
#include "screens/settings/pages/mode_settings_page.h"

#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/themed_list_section.h"
#include "services/detached.h"
#include "services/app_state.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

namespace vorn {

ModeSettingsPage::ModeSettingsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("App Mode"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      standalone_(new ListRow(tr("Standalone"))),
      coordinated_(new ListRow(tr("Coordinated")))
{
    bar()->addBackButton();
    auto* section = new ThemedListSection(
        {}, tr("Standalone runs a simple walk-in queue that lives entirely on this device and "
               "works offline.") +
                QStringLiteral("\n\n") +
                tr("Coordinated connects to VORN Registration Core for a multi-station workflow "
                   "\u2014 check-in, camera, preview, and checkout working together across "
                   "devices."));
    standalone_->setSubtitle(tr("Local walk-in queue, works offline"));
    coordinated_->setSubtitle(tr("Multi-station"));
    section->addRow(standalone_);
    section->addRow(coordinated_);
    addSection(section);

    // Also when the mode is already the current one: setting it again is harmless
    // and starts the connection if one is due.
    connect(standalone_, &QAbstractButton::clicked, this,
            [this] { detach(state_.setAppMode(AppMode::standalone), "switching the mode"); });
    connect(coordinated_, &QAbstractButton::clicked, this,
            [this] { detach(state_.setAppMode(AppMode::coordinated), "switching the mode"); });
    renderer_->follow(&state_, &AppState::changed);
    // The check mark's colour is looked up inside render(), so a palette change has to bring a new
    // render too.
    renderer_->follow(&AppPalette::instance(), &AppPalette::changed);
    // The first render sets the check mark and the accessible texts, which the constructor leaves
    // out.
    render();
}

void ModeSettingsPage::flush()
{
    renderer_->flush();
}

void ModeSettingsPage::render()
{
    // Whatever is not standalone counts as coordinated, so exactly one of the two rows is checked.
    const bool standalone = state_.appMode() == AppMode::standalone;
    const QColor blue = systemColor(SystemColor::blue);
    // The first element names std::pair so that the list's type can be deduced; the second can
    // then be a plain brace list.
    for (const auto& [row, current] : {std::pair{standalone_, standalone},
                                       {coordinated_, !standalone}}) {
        row->setAccessory(current ? ListRow::Accessory::checkmark : ListRow::Accessory::none);
        row->setAccessoryColor(blue);
        row->setAccessibleName(row->title());
        // The current row is described as "Selected" in place of its subtitle, so that the choice
        // does not rest on the check mark alone.
        row->setAccessibleDescription(current ? tr("Selected") : row->subtitle());
    }
}

}  // namespace vorn
