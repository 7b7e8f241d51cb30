#pragma once

// Where the station screen, the queue stations and the detail page take pieces
// that are built elsewhere. Each function stands in for one piece until it
// exists and is then changed to build it, in one line; callers need no change.

#include "models/registration.h"

#include <QString>

class QWidget;

namespace vorn {

class AppState;

namespace seams {

// Above the station, in this order (null: no banner yet).
QWidget* offlineBanner(AppState& state);  // → new OfflineBanner(state)
QWidget* cloudBanner(AppState& state);    // → new CloudBanner(state)

// The frame's page goes into the idle screensaver, and that into the connection
// pulse border; each answers the widget to show (the page itself for now).
QWidget* withIdleScreensaver(AppState& state, QWidget* page);  // → new IdleScreensaver(state, page)
QWidget* withConnectionPulse(AppState& state, QWidget* page);  // → new ConnectionPulseBorder(state, page)

// The page the settings gear pushes.
QWidget* settingsPage(AppState& state);  // → new SettingsScreen(state)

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
