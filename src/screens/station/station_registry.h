#pragma once

#include "models/station_type.h"

class QWidget;

namespace vorn {

class AppState;

// Builds the screen of one station job over the state.
using StationFactory = QWidget* (*)(AppState& state);

// The factory of the screen a station type shows in the frame, or null for a
// type whose screen is not on this device yet: the frame then shows a page that
// says so and leads to the settings.
StationFactory stationFactory(StationType type);

}  // namespace vorn
