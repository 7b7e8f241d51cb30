/*
 * Maps the app mode to its stored name and back; only the two exact lower-case spellings are
 * accepted, and other text gives none rather than a default.
 */
#include "services/app_mode.h"

namespace vorn {

QString appModeName(AppMode mode)
{
    return mode == AppMode::standalone ? QStringLiteral("standalone")
                                       : QStringLiteral("coordinated");
}

std::optional<AppMode> appModeFromName(const QString& name)
{
    if (name == QLatin1String("standalone")) {
        return AppMode::standalone;
    }
    if (name == QLatin1String("coordinated")) {
        return AppMode::coordinated;
    }
    return std::nullopt;
}

}  // namespace vorn
