#pragma once

#include "widgets/idle_screensaver_model.h"
#include "widgets/status_banner_model.h"

#include <QString>

namespace vorn {

class AppState;

// What the station screen's frame shows around the station.
struct StationFrame {
    // The kiosk stands alone: no bar, banners, background, screensaver or pulse.
    bool bare = false;
    QString title;              // the station's label, or "Station"
    bool offlineIcon = false;   // red crossed-out Wi-Fi while not connected
    bool showLogo = false;      // the theme has a logo and the Core's address is known
    bool showBackground = false;
    // Not connected and nothing to show: the disconnected panel stands in for
    // the station. A station with data keeps showing it.
    bool disconnectedPanel = false;

    bool operator==(const StationFrame&) const = default;
};
StationFrame stationFrame(const AppState& state);

// The disconnected panel's message and its one action besides "Retry".
struct DisconnectedPanelView {
    QString message;        // errorText, or "Disconnected"
    bool relaunching = false;  // an activity indicator in place of "Relaunch Core"
    bool offerRelaunch = false;

    bool operator==(const DisconnectedPanelView&) const = default;
};
DisconnectedPanelView disconnectedPanelView(const AppState& state);

// The facts the frame hands to the status pieces around the station: the offline
// banner and the connection pulse, the cloud banner, the idle screensaver.
ConnectionFacts connectionFacts(const AppState& state);
CloudFacts cloudFacts(const AppState& state);
IdleFacts idleFacts(const AppState& state);

}  // namespace vorn
