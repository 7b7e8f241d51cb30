#pragma once

#include <QString>

#include <optional>

namespace vorn {

class Preferences;

// This device's own overrides of the Core's defaults, one preference key each.
struct LocalOverrides {
    std::optional<bool> showSchedule;
    std::optional<bool> showWalkIn;
    std::optional<QString> themeId;
    bool idleEnabled = false;
    std::optional<qint64> idleTimeoutMinutes;
    QString idleTransition = QStringLiteral("fade");
    bool emergencyOpsEnabled = false;
    bool messagingOpsEnabled = false;

    static LocalOverrides load(const Preferences& preferences);
    // Writes all eight keys; an optional that is none removes its key.
    void save(Preferences& preferences) const;

    bool operator==(const LocalOverrides&) const = default;
};

}  // namespace vorn
