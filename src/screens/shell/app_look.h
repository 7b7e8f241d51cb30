#pragma once

#include "models/server_theme.h"

namespace vorn {

class AppState;

// The palette the state calls for: the effective theme resolved for the system's
// brightness, or the built-in palette of that brightness.
ThemePalette paletteFor(const AppState& state);

// Makes the look the state and the system's brightness call for the app-wide
// style; changes nothing when it is already in force.
void applyAppLook(const AppState& state);

}  // namespace vorn
