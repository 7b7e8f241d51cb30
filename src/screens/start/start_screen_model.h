#pragma once

#include "services/discovery_service.h"
#include "services/watchdog_client.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace vorn {

class AppState;

// The start screen's steps, from finding a Core to choosing the station's job.
enum class StartPhase { scanning, notFound, pickServer, connecting, connectFailed, pairing, pickStation };

// Everything the start screen's look depends on: the state's connection fields
// and the screen's own discovery list and not-found flag.
struct StartFacts {
    bool needsPairing = false;
    std::optional<QString> pairingDemand;  // the Core's words when it asked
    std::optional<QString> serverUrl;
    bool connected = false;
    bool hasError = false;  // the state holds an error text
    bool autoConnect = true;
    QList<DiscoveredServer> discovered;
    bool notFoundElapsed = false;
    std::optional<QString> serverHostName;
    CoreFailureCause failureCause = CoreFailureCause::unknown;
    bool watchdogReachable = false;
    bool relaunching = false;
    std::optional<QString> relaunchError;
    std::optional<QString> displayEventName;

    static StartFacts of(const AppState& state, QList<DiscoveredServer> discovered,
                         bool notFoundElapsed);
};

StartPhase startPhase(const StartFacts& facts);

// Whether "not found" notes the Local Network permission and offers its settings:
// only macOS gates browsing behind it, so elsewhere the note would mean nothing.
constexpr bool notesLocalNetworkPermission()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

// The relaunch button of a failed connection.
enum class RelaunchOffer {
    none,      // only "Retry Now", as the main button
    offered,   // "Relaunch the Core", with "Retry Now" as a link
    starting,  // "Starting the Core…", disabled, with "Retry Now" as a link
};

// What the start screen shows for the facts.
struct StartView {
    StartPhase phase = StartPhase::scanning;
    QColor color;                    // rings, glows and the main buttons
    char16_t icon = 0;               // in the radar's badge
    QString title;
    QString subtitle;
    // A second subtitle: why the last relaunch failed, or why the Core wants the
    // device paired again.
    std::optional<QString> detail;
    RelaunchOffer relaunch = RelaunchOffer::none;
    bool manualEntry = false;        // the address can be typed in
    QString connectedTo;             // pickStation: the event, else the server

    bool operator==(const StartView&) const = default;
};

StartView startView(const StartFacts& facts);

// The colour of a phase: red when nothing was found or the Core is out of reach,
// green once connected, blue otherwise.
QColor startPhaseColor(StartPhase phase);

// The URL for a typed address: trimmed, with "http://" in front unless it names a
// scheme. None for a blank entry. Nothing else is checked.
std::optional<QString> manualServerUrl(const QString& typed);

// What the pairing code field keeps of an edit: its digits, at most eight.
QString pairingCodeInput(const QString& text);

// The code to send: the digits of `text` when there are exactly eight.
std::optional<QString> pairingCode(const QString& text);

}  // namespace vorn
