#pragma once

namespace vorn {

class AppState;

enum class ShellRoute { splash, modeSelect, standalone, start, station };

// The one top-level screen the state calls for.
ShellRoute routeFor(const AppState& state, bool splashDone);

}  // namespace vorn
