#pragma once

#include "models/cloud_status.h"
#include "models/station_type.h"

#include <QString>

#include <optional>

namespace vorn {

class AppState;

// What the offline banner and the connection pulse read from the state.
struct ConnectionFacts {
    bool serverSet = false;
    bool stationSet = false;
    bool connected = false;
    bool needsPairing = false;
    bool relaunching = false;
    bool watchdogReachable = false;
    // The Core's port accepts connections, yet its answers fail or come too late:
    // it runs, but does not answer properly.
    bool coreNotAnswering = false;
    std::optional<QString> relaunchError;

    static ConnectionFacts of(const AppState& state);
};

// What stands at the right end of the offline banner.
enum class OfflineTrailing { none, spinner, relaunchButton };

struct OfflineBannerView {
    QString text;
    OfflineTrailing trailing = OfflineTrailing::none;

    bool operator==(const OfflineBannerView&) const = default;
};

// The offline banner of a set-up station that lost its Core; none when it is hidden.
std::optional<OfflineBannerView> offlineBannerView(const ConnectionFacts& facts);

// The red pulse around a set-up station while it is not connected (pairing aside).
bool connectionPulseOn(const ConnectionFacts& facts);

// The cloud banner shows on the stations whose staff deal with online bookings.
bool showsCloudBanner(std::optional<StationType> station, const std::optional<CloudStatus>& warning);

// The kiosk's notice shows only once the cloud is offline, not while it reconnects.
bool showsKioskCloudNotice(const std::optional<CloudStatus>& warning);

// The banner's glyph: a warning triangle when offline, circling arrows otherwise.
char16_t cloudBannerIcon(CloudState state);

}  // namespace vorn
