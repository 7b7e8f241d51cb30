/*
 * Lets this device follow or override the Core's defaults for the schedule and the walk-in button.
 * Both rows come from overrideTile(), which turns a chosen segment into an optional and passes it
 * to the row's setter. On the way back, render() builds a StationOptionsView from AppState and
 * sets the selectors from it.
 */
#include "screens/settings/pages/station_options_page.h"

#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/segmented_control.h"
#include "kit/segmented_row.h"
#include "kit/themed_list_section.h"
#include "screens/settings/pages/display_settings_model.h"
#include "services/app_state.h"
#include "services/detached.h"

#include <tuple>

namespace vorn {

StationOptionsPage::StationOptionsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Station Options"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    bar()->addBackButton();
    auto* section = new ThemedListSection(
        {}, tr("Defaults come from the Core server settings. Override them for this device "
               "only."));
    schedule_ = overrideTile(tr("Daily Schedule"), [this](std::optional<bool> value) {
        detach(state_.setShowScheduleOverride(value), "the schedule override");
    });
    walkIn_ = overrideTile(tr("Walk-In Button"), [this](std::optional<bool> value) {
        state_.setShowWalkInOverride(value);
    });
    section->addRow(schedule_);
    section->addRow(walkIn_);
    addSection(section);

    renderer_->follow(&state_, &AppState::changed);
    render();
}

SegmentedRow* StationOptionsPage::overrideTile(const QString& title,
                                               std::function<void(std::optional<bool>)> setter)
{
    // The order of the labels must match overrideSegment() and overrideForSegment(): 0 is
    // "Default", 1 "On", 2 "Off".
    auto* row = new SegmentedRow(title, {tr("Default"), tr("On"), tr("Off")});
    // The setter moves into the connected lambda, which keeps it for as long as the connection
    // exists.
    connect(row->control(), &SegmentedControl::activated, this,
            [setter = std::move(setter)](int segment) { setter(overrideForSegment(segment)); });
    return row;
}

void StationOptionsPage::flush()
{
    renderer_->flush();
}

void StationOptionsPage::render()
{
    const StationOptionsView view =
        stationOptionsView(state_.stationType(), state_.config(), state_.overrides());
    // Pairs each row with its default and its override, so both go through the same steps.
    for (const auto& [row, coreDefault, value] :
         {std::tuple{schedule_, view.scheduleDefault, view.schedule},
          std::tuple{walkIn_, view.walkInDefault, view.walkIn}}) {
        // Shown with an override as well, so the user sees what "Default" would bring back.
        const QString subtitle = coreDefaultText(coreDefault);
        row->setSubtitle(subtitle);
        SegmentedControl* selector = row->control();
        // Has to come before the description, which reads the current index back. An override of
        // true over a default of off gives "On. Core default: Off".
        selector->setCurrentIndex(overrideSegment(value));
        // The selector takes the focus: it reads its choice, then the default it
        // overrides.
        selector->setAccessibleDescription(selector->segments().value(selector->currentIndex()) +
                                           QStringLiteral(". ") + subtitle);
    }
}

}  // namespace vorn
