#pragma once

#include "models/server_theme.h"
#include "theme/palette.h"

#include <optional>

namespace vorn {

// Whether the app is dark: a theme may force one look, otherwise the system decides.
bool decideDark(const std::optional<ServerTheme>& theme, bool platformDark);

// The colours of an event theme's resolved palette, as the kit paints with them.
Palette kitPalette(const ThemePalette& palette);

}  // namespace vorn
