/*
 * Offers the station types as rows and stores the clicked one in AppState. The constructor builds
 * the rows and decides which can be chosen; render() later updates icons, colours and check marks
 * from the current station and palette. Both walk allStationTypes(), whose order links a type to
 * its row.
 */
#include "screens/settings/pages/station_settings_page.h"

#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/themed_list_section.h"
#include "screens/station/station_registry.h"
#include "services/app_state.h"
#include "theme/app_theme.h"

namespace vorn {

StationSettingsPage::StationSettingsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Station"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    bar()->addBackButton();
    auto* section = new ThemedListSection(tr("Station Type"),
                                          tr("Choose which station this device will operate as."));
    for (const StationType type : allStationTypes()) {
        auto* row = new ListRow(stationLabel(type));
        row->setSubtitle(stationDescription(type));
        // A type without a factory has no screen to open. Its row gets no click handler, and its
        // interactive flag later tells render() that it is unavailable.
        if (stationFactory(type)) {
            connect(row, &QAbstractButton::clicked, this,
                    [this, type] { state_.setStationType(type); });
        } else {
            row->setInteractive(false);
            row->setValue(tr("Not available yet"));
        }
        // Append a row for unavailable types too: row() finds rows by position, and a gap would
        // shift those after it.
        rows_.append(row);
        section->addRow(row);
    }
    addSection(section);

    renderer_->follow(&state_, &AppState::changed);
    renderer_->follow(&AppPalette::instance(), &AppPalette::changed);
    render();
}

ListRow* StationSettingsPage::row(StationType type) const
{
    // A type outside the list gives index -1, for which value() returns a null pointer.
    return rows_.value(allStationTypes().indexOf(type));
}

void StationSettingsPage::flush()
{
    renderer_->flush();
}

void StationSettingsPage::render()
{
    const std::optional<StationType> current = state_.stationType();
    const Palette& palette = AppPalette::current();
    for (const StationType type : allStationTypes()) {
        ListRow* row = this->row(type);
        // With no station set, the comparison is false for each type and no row is checked.
        const bool chosen = type == current;
        const bool available = row->isInteractive();
        row->setIcon(stationIcon(type), chosen ? std::optional(palette.accent) : std::nullopt);
        row->setAccessory(chosen ? ListRow::Accessory::checkmark : ListRow::Accessory::none);
        row->setTitleColor(available ? std::nullopt : std::optional(palette.textSecondary));
        QStringList description;
        if (chosen) {
            description.append(tr("Selected"));
        }
        if (!available) {
            description.append(tr("Not available yet"));
        }
        // The parts run from state to explanation: an available, chosen station reads "Selected. "
        // and then its description.
        description.append(stationDescription(type));
        row->setAccessibleDescription(description.join(QStringLiteral(". ")));
    }
}

}  // namespace vorn
