/*
 * Derives the app's colours and its dark setting from the effective theme and the system's
 * brightness, and applies both together to the one AppPalette instance.
 */
#include "screens/shell/app_look.h"

#include "platform/appearance.h"
#include "services/app_state.h"
#include "theme/app_theme.h"
#include "widgets/theme_in_force.h"

namespace vorn {

namespace {
bool platformDark(const AppState& state)
{
    const Appearance* appearance = state.platform().appearance;
    // A platform without an appearance service counts as light.
    return appearance && appearance->isDark();
}
}  // namespace

ThemePalette paletteFor(const AppState& state)
{
    if (const auto theme = state.effectiveTheme()) {
        return theme->resolve(platformDark(state));
    }
    return ThemePalette::builtIn(platformDark(state));
}

void applyAppLook(const AppState& state)
{
    AppPalette::instance().apply(kitPalette(paletteFor(state)),
                                 decideDark(state.effectiveTheme(), platformDark(state)));
}

}  // namespace vorn
