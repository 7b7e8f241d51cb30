/*
 * Maps a named colour to a fixed RGB value for the light or the dark look. The one-argument form
 * reads the app's current look and passes it on; the other depends on its arguments alone. The
 * result is a plain value, so it has to be asked for again after the look changes.
 */
#include "theme/system_colors.h"

#include "theme/app_theme.h"

namespace vorn {

QColor systemColor(SystemColor color)
{
    return systemColor(color, AppPalette::dark());
}

QColor systemColor(SystemColor color, bool dark)
{
    switch (color) {
        case SystemColor::red:
            return QColor(dark ? 0xFF453A : 0xFF3B30);
        case SystemColor::orange:
            return QColor(dark ? 0xFF9F0A : 0xFF9500);
        case SystemColor::yellow:
            return QColor(dark ? 0xFFD60A : 0xFFCC00);
        case SystemColor::green:
            return QColor(dark ? 0x30D158 : 0x34C759);
        case SystemColor::teal:
            return QColor(dark ? 0x40C8E0 : 0x30B0C7);
        case SystemColor::blue:
            return QColor(dark ? 0x0A84FF : 0x007AFF);
        case SystemColor::indigo:
            return QColor(dark ? 0x5E5CE6 : 0x5856D6);
        case SystemColor::purple:
            return QColor(dark ? 0xBF5AF2 : 0xAF52DE);
        case SystemColor::pink:
            return QColor(dark ? 0xFF375F : 0xFF2D55);
        case SystemColor::gray:
            return QColor(0x8E8E93);
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new colour is not handled above.
    return QColor(0x8E8E93);
}

}  // namespace vorn
