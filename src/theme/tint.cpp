/*
 * Resolves a tint at the moment of the call: text and accent come from the palette in force, the
 * rest from the system colours for the current look. Nothing is cached, so a colour kept by a
 * caller goes stale when the look changes.
 */
#include "theme/tint.h"

#include "theme/app_theme.h"
#include "theme/system_colors.h"

namespace vorn {

QColor tintColor(Tint tint)
{
    switch (tint) {
        case Tint::text:
            return AppPalette::current().text;
        case Tint::accent:
            return AppPalette::current().accent;
        case Tint::gray:
            return systemColor(SystemColor::gray);
        case Tint::blue:
            return systemColor(SystemColor::blue);
        case Tint::purple:
            return systemColor(SystemColor::purple);
        case Tint::teal:
            return systemColor(SystemColor::teal);
        case Tint::indigo:
            return systemColor(SystemColor::indigo);
        case Tint::orange:
            return systemColor(SystemColor::orange);
        case Tint::green:
            return systemColor(SystemColor::green);
        case Tint::red:
            return systemColor(SystemColor::red);
    }
    // Only a value outside the enum gets here, and it is drawn like body text.
    return AppPalette::current().text;
}

}  // namespace vorn
