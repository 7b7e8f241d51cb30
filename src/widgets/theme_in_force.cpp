/*
 * Settles light or dark from the server's theme and the system setting, and copies a theme's
 * colours into the kit's palette.
 */
#include "widgets/theme_in_force.h"

namespace vorn {

bool decideDark(const std::optional<ServerTheme>& theme, bool platformDark)
{
    if (!theme) {
        return platformDark;
    }
    // alwaysDark wins even over a "light" mode.
    if (theme->alwaysDark || theme->appearanceMode == QLatin1String("dark")) {
        return true;
    }
    if (theme->appearanceMode == QLatin1String("light")) {
        return false;
    }
    // Any other mode text follows the system.
    return platformDark;
}

Palette kitPalette(const ThemePalette& p)
{
    return {.bg = p.bg,
            .bgSecondary = p.bgSecondary,
            .text = p.text,
            .heading = p.heading,
            .accent = p.accent,
            .panel = p.panel,
            .textSecondary = p.textSecondary,
            .separator = p.separator};
}

}  // namespace vorn
