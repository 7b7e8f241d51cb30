#pragma once

// Where the station screen, the queue stations and the detail page take pieces
// that are built elsewhere. A function marked "(null: none yet)" stands in for a
// piece that does not exist yet and is then changed to build it, in one line;
// callers need no change.

#include "models/registration.h"

#include <QString>

class QWidget;

namespace vorn {

class AppState;
class StandaloneStore;

namespace seams {

// Above the station, in this order.
QWidget* offlineBanner(AppState& state);
QWidget* cloudBanner(AppState& state);

// The frame's page goes into the idle screensaver, and that into the connection
// pulse border; each answers the widget to show.
QWidget* withIdleScreensaver(AppState& state, QWidget* page);
QWidget* withConnectionPulse(AppState& state, QWidget* page);

// The page the settings gear pushes.
QWidget* settingsPage(AppState& state, StandaloneStore& standalone);

// The page the overview's "Entitlements" button pushes.
QWidget* entitlementsPage(AppState& state);  // → new EntitlementsPage(state)

// The station search above the camera, preview and checkout queues (null: none yet).
QWidget* stationSearch(AppState& state, const QString& station);  // → new StationSearch(state, station)

// The schedule strip at the top of the camera station (null: none yet).
QWidget* scheduleStrip(AppState& state);  // → new ScheduleStrip(state)

// "+ Walk-In" of the camera station: the walk-in sheet in capture mode.
void openCaptureWalkIn(QWidget* context, AppState& state);  // → WalkInSheet::show(context, state, WalkInMode::capture)

// The detail page's sections under "Details" (null: none yet).
QWidget* preBookSection(AppState& state, const Registration& registration);  // → new PreBookSection(...)
QWidget* optInsSection(AppState& state, const Registration& registration);   // → new OptInsSection(...)

}  // namespace seams
}  // namespace vorn
