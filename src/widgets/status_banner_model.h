#pragma once

#include "models/cloud_status.h"
#include "models/station_type.h"

#include <QString>

#include <optional>

namespace vorn {

// What the offline banner and the connection pulse show; their owner fills it
// from the state on every render.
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

    bool operator==(const ConnectionFacts&) const = default;
};

// What the cloud banner and the kiosk's notice show: the station they stand on
// and the Core's word about the online booking service (none: all is well, or the
// Core is not connected and its word is stale).
struct CloudFacts {
    std::optional<StationType> station;
    std::optional<CloudStatus> warning;

    bool operator==(const CloudFacts&) const = default;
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
