/*
 * Loads the preferences, unless that is already done, before changing any setting; without a
 * station the current station type is left alone.
 */
#include "state_shapes.h"

#include "run_task.h"

namespace vorn::test {

void setUpCoordinated(AppState& state, const QString& serverUrl, std::optional<StationType> station)
{
    if (!state.preferencesLoaded()) {
        runTask(state.loadPreferences());
    }
    state.settings().setAppMode(AppMode::coordinated);
    state.settings().setServerUrl(serverUrl);
    if (station) {
        state.settings().setStationType(*station);
    }
}

}  // namespace vorn::test
