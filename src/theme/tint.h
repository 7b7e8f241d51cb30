#pragma once

#include <QColor>

namespace vorn {

// A colour named by what it is, a palette colour or a system colour, and looked
// up when it is drawn, so that it follows the palette in force and dark mode.
enum class Tint { text, accent, gray, blue, purple, teal, indigo, orange, green, red };

QColor tintColor(Tint tint);

}  // namespace vorn
