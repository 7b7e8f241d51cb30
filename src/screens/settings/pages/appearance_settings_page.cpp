/*
 * Shows the theme in effect on this device and lets the user choose another. Changes of AppState,
 * the palette or the system appearance lead to render(), which shows either a spinner or the theme
 * row. A click on the row runs pickTheme(), which waits for an action sheet and stores the choice
 * in AppState as this device's override.
 */
#include "screens/settings/pages/appearance_settings_page.h"

#include "kit/action_sheet.h"
#include "kit/list_row.h"
#include "kit/navigation_bar.h"
#include "kit/render_scheduler.h"
#include "kit/spinner.h"
#include "kit/themed_list_section.h"
#include "platform/appearance.h"
#include "screens/settings/pages/display_settings_model.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"

#include <QPointer>

namespace vorn {

AppearanceSettingsPage::AppearanceSettingsPage(AppState& state, QWidget* parent)
    : SettingsPage(tr("Appearance"), parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      spinner_(new Spinner(28)),
      section_(new ThemedListSection(tr("Theme"),
                                     tr("The Core sets the default theme, logo, and background. "
                                        "This device can override the theme with its own."))),
      themeRow_(new ListRow)
{
    bar()->addBackButton();
    spinner_->setAccessibleName(tr("Loading"));
    addSection(spinner_);
    section_->addRow(themeRow_);
    addSection(section_);
    connect(themeRow_, &QAbstractButton::clicked, this,
            [this] { detach(pickTheme(), "the theme picker"); });

    renderer_->follow(&state_, &AppState::changed);
    renderer_->follow(&AppPalette::instance(), &AppPalette::changed);
    // The platform may provide no Appearance, so the pointer is tested here and again in render().
    if (Appearance* appearance = state_.platform().appearance) {
        renderer_->follow(appearance, &Appearance::changed);
    }
    // Rendered directly, not through the scheduler, so the page has its content as soon as it is
    // built.
    render();
}

void AppearanceSettingsPage::flush()
{
    renderer_->flush();
}

// Without a theme the spinner stands alone, and the return comes before the optional is
// dereferenced.
void AppearanceSettingsPage::render()
{
    const std::optional<ServerTheme> theme = state_.effectiveTheme();
    spinner_->setVisible(!theme);
    section_->setVisible(theme.has_value());
    if (!theme) {
        return;
    }
    const Appearance* appearance = state_.platform().appearance;
    // Without a system appearance to ask, the palette's own brightness decides which variant of
    // the accent is shown.
    const bool systemDark = appearance ? appearance->isDark() : AppPalette::dark();
    // A swatch of the theme's accent, as it looks in the system's brightness now.
    themeRow_->setIconTile(0, theme->resolve(systemDark).accent);
    themeRow_->setTitle(theme->name);
    themeRow_->setAccessibleName(theme->name);
    themeRow_->setSubtitle(themeSubtitle(state_.overrides().themeId, state_.theme()));
}

// Offers the themes and applies the one picked. The sheet answers with an index, so `actions` must
// keep the same order and length as `choices`.
QCoro::Task<> AppearanceSettingsPage::pickTheme()
{
    // A second call while the sheet is open returns at once, so two pickers are never stacked.
    if (picking_) {
        co_return;
    }
    // The themes as they are now: a poll while the sheet is open changes nothing in it.
    const QList<PickerChoice<QString>> choices =
        themeChoices(state_.theme(), state_.themeCatalog(), state_.overrides().themeId);
    QList<ModalAction> actions;
    for (const PickerChoice<QString>& choice : choices) {
        actions.append({.label = choice.label, .isDefault = choice.current});
    }
    picking_ = true;
    QPointer self(this);
    const std::optional<int> picked = co_await ActionSheet::show(
        this, tr("Station Theme"), tr("Applies to this device only."), actions);
    // The page may have been closed while the sheet was up; picking_ and state_ are members, so
    // neither is touched then.
    if (!self) {
        co_return;
    }
    picking_ = false;
    // An empty answer leaves the theme as it was, and the range check keeps the lookup inside the
    // list: with three choices, 0 to 2 are accepted.
    if (picked && *picked >= 0 && *picked < choices.size()) {
        state_.setThemeOverride(choices[*picked].value);
    }
}

}  // namespace vorn
