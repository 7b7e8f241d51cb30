/*
 * Decides from connection and cloud facts which banners, pulse and icon show, and with what text.
 * The functions keep no state and draw nothing, so equal facts give equal answers under one
 * language.
 */
#include "widgets/status_banner_model.h"

#include "theme/icons.h"

#include <QCoreApplication>

namespace vorn {

namespace {

QString tr(const char* text)
{
    // Free functions have no tr() of their own, so the translation context is named here.
    return QCoreApplication::translate("OfflineBanner", text);
}

}  // namespace

std::optional<OfflineBannerView> offlineBannerView(const ConnectionFacts& f)
{
    if (!f.serverSet || !f.stationSet || f.connected || f.needsPairing) {
        return std::nullopt;
    }
    OfflineBannerView view;
    // The first match wins, so a relaunch error hides the other messages.
    if (f.relaunchError) {
        view.text = *f.relaunchError;
    } else if (f.relaunching) {
        view.text = tr("Starting the Core \u2014 reconnecting\u2026");
    } else if (f.coreNotAnswering) {
        // A Core that answers badly or slowly is running: never tell staff otherwise.
        view.text = tr("The Core isn\u2019t answering properly \u2014 retrying\u2026");
    } else if (f.watchdogReachable) {
        view.text = tr("The Core app isn\u2019t running on its computer");
    } else {
        view.text = tr("Lost connection to the Core \u2014 reconnecting\u2026");
    }
    // Chosen apart from the text: an error with a reachable watchdog still offers the relaunch
    // button.
    if (f.relaunching) {
        view.trailing = OfflineTrailing::spinner;
    } else if (f.watchdogReachable) {
        view.trailing = OfflineTrailing::relaunchButton;
    }
    return view;
}

bool connectionPulseOn(const ConnectionFacts& f)
{
    // Unlike the banner, this ignores needsPairing, so a station waiting to be paired pulses
    // without a banner.
    return f.serverSet && f.stationSet && !f.connected;
}

bool showsCloudBanner(std::optional<StationType> station, const std::optional<CloudStatus>& warning)
{
    if (!warning || !station) {
        return false;
    }
    switch (*station) {
        case StationType::host:
        case StationType::camera:
        case StationType::preview:
        case StationType::checkout:
        case StationType::overview:
            return true;
        // A station type not listed above gets no banner.
        default:
            return false;
    }
}

bool showsKioskCloudNotice(const std::optional<CloudStatus>& warning)
{
    return warning && warning->state == CloudState::offline;
}

char16_t cloudBannerIcon(CloudState state)
{
    return state == CloudState::offline ? icons::warning : icons::sync;
}

}  // namespace vorn
