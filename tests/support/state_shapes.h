#pragma once

// Puts an AppState in shape for tests and the gallery through its parts' own
// operations: each part shows a whole value struct of facts, edited here in place.
//
//   editStatus(state, [](ConnectionStatus& c) { c.connected = false; });

#include "services/app_state.h"
#include "services/connection.h"
#include "services/station_feed.h"
#include "services/theme_state.h"

#include <utility>

namespace vorn::test {

template <typename Edit>
void editStatus(AppState& state, Edit&& edit)
{
    ConnectionStatus status = state.connection().status();
    std::forward<Edit>(edit)(status);
    state.connection().setStatus(std::move(status));
}

template <typename Edit>
void editData(AppState& state, Edit&& edit)
{
    StationData data = state.feed().data();
    std::forward<Edit>(edit)(data);
    state.feed().setData(std::move(data));
}

template <typename Edit>
void editTheme(AppState& state, Edit&& edit)
{
    ThemeData data = state.themeState().data();
    std::forward<Edit>(edit)(data);
    state.themeState().setData(std::move(data));
}

// A coordinated device, its preferences loaded (nothing stored), set up for the Core
// at `serverUrl` and, when given, a station; nothing is connected or polled.
void setUpCoordinated(AppState& state, const QString& serverUrl,
                      std::optional<StationType> station = std::nullopt);

}  // namespace vorn::test
