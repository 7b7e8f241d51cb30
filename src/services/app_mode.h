#pragma once

#include <QString>

#include <optional>

namespace vorn {

enum class AppMode { standalone, coordinated };

// Stored by value name.
QString appModeName(AppMode mode);
std::optional<AppMode> appModeFromName(const QString& name);

}  // namespace vorn
