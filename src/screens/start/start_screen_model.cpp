/*
 * Turns the connection state into what the start screen shows, with no widgets involved.
 * StartFacts::of takes a snapshot of AppState plus the screen's own discovery list and timeout
 * flag; startPhase reduces that to one phase; startView adds the colour, icon and texts for it.
 * The view depends on the facts alone, so equal facts give equal views and the screen can compare
 * or rebuild them freely. The remaining functions clean up what the user types: a server address,
 * and an eight-digit pairing code.
 */
#include "screens/start/start_screen_model.h"

#include "services/app_state.h"
#include "theme/icons.h"

#include <QCoreApplication>

namespace vorn {

namespace {

// These are free functions without QObject::tr, so the context is given by hand. Translations must
// be filed under "StartScreen" to be found; without one the English source text is shown.
QString tr(const char* text)
{
    return QCoreApplication::translate("StartScreen", text);
}

// “host”, in the typographic quotes of the texts around it.
QString quoted(const QString& host)
{
    return QStringLiteral("\u201C") + host + QStringLiteral("\u201D");
}

// Fills the connectFailed part of the view: the failure's cause picks the title and subtitle,
// while the relaunch offer is worked out separately below. A cause added to the enum needs a case
// here, or the title stays empty.
void describeFailure(const StartFacts& f, StartView& view)
{
    // The best name available: host name, then URL, then "the Core". With no host name and the URL
    // "desk:8585", the hostDown title ends in “desk:8585”.
    const QString host = f.serverHostName.value_or(f.serverUrl.value_or(tr("the Core")));
    switch (f.failureCause) {
        // startPhase gives connectFailed only while not connected, so here watchdogReachable alone
        // decides between "start it right from here" and "start it on that computer". It is the
        // same condition that offers the relaunch button, which keeps text and button in step.
        case CoreFailureCause::coreDown:
            view.title = tr("The Core app isn\u2019t running");
            view.subtitle =
                quoted(host) +
                (f.watchdogReachable && !f.connected
                     ? tr(" is on the network, but VORN Registration Core isn\u2019t running on "
                          "it. You can start it right from here \u2014 this screen connects on "
                          "its own once it\u2019s up.")
                     : tr(" is on the network, but VORN Registration Core isn\u2019t running on "
                          "it. Start the Core app on that computer \u2014 this screen connects on "
                          "its own once it\u2019s up."));
            break;
        case CoreFailureCause::hostDown:
            view.title = tr("Can\u2019t find ") + quoted(host);
            view.subtitle = tr("That computer isn\u2019t answering. Check that it\u2019s turned "
                               "on, awake, and connected to the same network \u2014 this screen "
                               "keeps watching and reconnects on its own.");
            break;
        case CoreFailureCause::notAnswering:
        case CoreFailureCause::unknown:
            view.title = tr("Can\u2019t reach the Core");
            view.subtitle = quoted(host) +
                            tr(" isn\u2019t responding. Watching the network \u2014 this "
                               "reconnects on its own the moment the Core appears.");
            break;
    }
    view.detail = f.relaunchError;
    // A relaunch under way wins over a new offer, even if the watchdog has stopped answering
    // meanwhile, so the button stays on "starting" instead of vanishing.
    if (f.relaunching) {
        view.relaunch = RelaunchOffer::starting;
    } else if (!f.connected && f.watchdogReachable) {
        view.relaunch = RelaunchOffer::offered;
    }
}

}  // namespace

StartFacts StartFacts::of(const AppState& state, QList<DiscoveredServer> discovered,
                          bool notFoundElapsed)
{
    // Designated initialisers must follow the order of the fields in StartFacts. The error text is
    // reduced to whether there is one, so its wording cannot affect the phase or the view.
    return {.needsPairing = state.needsPairing(),
            .serverUrl = state.serverUrl(),
            .connected = state.connected(),
            .hasError = state.errorText().has_value(),
            .autoConnect = state.autoConnect(),
            .discovered = std::move(discovered),
            .notFoundElapsed = notFoundElapsed,
            .serverHostName = state.serverHostName(),
            .failureCause = state.failureCause(),
            .watchdogReachable = state.watchdogReachable(),
            .relaunching = state.relaunching(),
            .relaunchError = state.relaunchError(),
            .displayEventName = state.displayEventName()};
}

// The order of the tests is the priority. Pairing comes first, even with a server set and
// connected. A chosen server comes next, so discovery results count only while there is none. With
// a URL, no connection and an error the result is connectFailed; the same without the error is
// connecting.
StartPhase startPhase(const StartFacts& f)
{
    if (f.needsPairing) {
        return StartPhase::pairing;
    }
    if (f.serverUrl) {
        if (f.connected) {
            return StartPhase::pickStation;
        }
        return f.hasError ? StartPhase::connectFailed : StartPhase::connecting;
    }
    // Without auto-connect the user chooses, so this phase holds whether or not servers were
    // found, and the timeout flag is not looked at.
    if (!f.autoConnect) {
        return StartPhase::pickServer;
    }
    if (!f.discovered.isEmpty()) {
        return StartPhase::connecting;  // auto-connect is about to take it
    }
    // Reached only with an empty discovery list, so a server that turns up after the timeout moves
    // the screen from notFound to connecting although the flag is still set.
    return f.notFoundElapsed ? StartPhase::notFound : StartPhase::scanning;
}

QColor startPhaseColor(StartPhase phase)
{
    // A new phase falls into the blue default. The screen's primaryTint compares against that blue
    // to choose a darker button colour, so both follow a change made here.
    switch (phase) {
        case StartPhase::notFound:
        case StartPhase::connectFailed:
            return QColor(0xFF, 0x45, 0x3A);
        case StartPhase::pickStation:
            return QColor(0x30, 0xD1, 0x58);
        default:
            return QColor(0x38, 0xBD, 0xF8);
    }
}

StartView startView(const StartFacts& f)
{
    StartView view;
    view.phase = startPhase(f);
    view.color = startPhaseColor(view.phase);
    view.icon = icons::wifiTethering;
    // Each case overrides only what differs from the defaults in StartView and the icon set above.
    // There is no default case: a new phase needs its own, or it shows empty texts.
    switch (view.phase) {
        case StartPhase::scanning:
            view.title = tr("Looking for the Registration Core");
            view.subtitle = tr("Scanning this network. The Core is found and connected "
                               "automatically as soon as it appears.");
            view.manualEntry = true;
            break;
        case StartPhase::notFound:
            view.icon = icons::wifiNoInternet;
            view.title = tr("No Registration Core on this network");
            view.subtitle = tr("We can\u2019t find a VORN Registration Core here yet. Check that "
                               "the Core app is running on a computer connected to this same "
                               "network \u2014 scanning continues automatically.");
            view.manualEntry = true;
            break;
        case StartPhase::pickServer:
            view.title = tr("Choose a server");
            view.subtitle =
                f.discovered.isEmpty()
                    ? tr("Scanning this network for Registration Core servers\u2026")
                    : tr("Tap the Registration Core this device should connect to.");
            view.manualEntry = true;
            break;
        case StartPhase::connecting: {
            view.title = tr("Core found");
            // The URL is named if one is set, otherwise the first discovered server: with no URL
            // and a list starting with "Desk", the subtitle reads "Connecting to Desk…". The list
            // is checked first because constFirst must not be called on an empty one.
            std::optional<QString> target = f.serverUrl;
            if (!target && !f.discovered.isEmpty()) {
                target = f.discovered.constFirst().name;
            }
            view.subtitle = target ? tr("Connecting to ") + *target + QStringLiteral("\u2026")
                                   : tr("Connecting\u2026");
            break;
        }
        case StartPhase::connectFailed:
            view.icon = icons::wifiNoInternet;
            describeFailure(f, view);
            break;
        case StartPhase::pairing:
            view.icon = icons::security;
            view.title = tr("Pair with the Core");
            view.subtitle = tr("On the Core computer, open VORN Registration Core, go to "
                               "Devices, and tap Generate Pairing Code. Enter the 8-digit code "
                               "here.");
            break;
        case StartPhase::pickStation:
            view.icon = icons::checkCircle;
            view.title = tr("What is this station?");
            view.subtitle = tr("Choose the job this device will do.");
            view.connectedTo = f.displayEventName.value_or(f.serverUrl.value_or(QString()));
            break;
    }
    return view;
}

std::optional<QString> manualServerUrl(const QString& typed)
{
    const QString address = typed.trimmed();
    if (address.isEmpty()) {
        return std::nullopt;
    }
    if (address.contains(QLatin1String("://"))) {
        return address;
    }
    return QStringLiteral("http://") + address;
}

QString pairingCodeInput(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // Compared with ASCII '0' to '9', so digits of other scripts are dropped too. Digits past
        // the eighth are ignored: "1234-56789" gives "12345678".
        if (c >= u'0' && c <= u'9' && digits.size() < 8) {
            digits.append(c);
        }
    }
    return digits;
}

std::optional<QString> pairingCode(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        }
    }
    // Unlike pairingCodeInput this does not cut: nine digits give no code. Text that went through
    // pairingCodeInput first has at most eight, so there only a short entry is refused.
    if (digits.size() != 8) {
        return std::nullopt;
    }
    return digits;
}

}  // namespace vorn
