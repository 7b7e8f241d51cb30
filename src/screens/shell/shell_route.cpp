/*
 * Tests the state in a fixed order, first match wins; the mode is dereferenced only after it is
 * known to be set, and station needs every earlier check passed.
 */
#include "screens/shell/shell_route.h"

#include "services/app_state.h"

namespace vorn {

ShellRoute routeFor(const AppState& state, bool splashDone)
{
    if (!splashDone) {
        return ShellRoute::splash;
    }
    if (!state.appMode()) {
        return ShellRoute::modeSelect;
    }
    if (*state.appMode() == AppMode::standalone) {
        return ShellRoute::standalone;
    }
    if (!state.serverUrl() || !state.stationType() || state.needsPairing()) {
        return ShellRoute::start;
    }
    return ShellRoute::station;
}

}  // namespace vorn
