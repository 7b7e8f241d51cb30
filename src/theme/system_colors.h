#pragma once

#include <QColor>

namespace vorn {

// The system's named colours, each in its light and its dark variant. The
// variant follows the app's current look (AppPalette::dark()).
enum class SystemColor { red, orange, yellow, green, teal, blue, indigo, purple, pink, gray };

QColor systemColor(SystemColor color);
QColor systemColor(SystemColor color, bool dark);

}  // namespace vorn
