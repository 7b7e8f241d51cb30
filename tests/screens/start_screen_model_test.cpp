/*
 * Checks the start screen's decisions as plain function calls, without building a widget. Facts
 * about discovery, connection and pairing go in, startPhase picks the phase, startPhaseColor its
 * colour, and startView the wording and the relaunch offer. Two helpers start from default facts
 * and change just what a case needs, so each case reads as a difference from the untouched state.
 * The last tests cover the functions that turn typed text into a server address or a pairing code.
 */
#include "qt_printers.h"
#include "screens/start/start_screen_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorn;

namespace {

const QString kUrl = QStringLiteral("http://192.168.1.20:8585");
// The display name differs from the host name, so a text that shows the wrong one of the two is
// caught.
const DiscoveredServer kCore{QStringLiteral("Santa Core"), QStringLiteral("core-mac.local"), 8585};

struct PhaseCase {
    const char* name;
    StartFacts facts;
    StartPhase expected;
};

// Lets a case build its facts inside an initializer: shape edits a default object, which is then
// returned by value. It is called unchecked, so it must not be an empty function.
StartFacts facts(std::function<void(StartFacts&)> shape)
{
    StartFacts f;
    shape(f);
    return f;
}

// Several facts hold at once in many cases, and the expected phase shows which one wins. Pairing
// beats connected, connected beats an error, and a found Core beats the elapsed wait.
TEST(StartPhase, FirstRuleThatHoldsWins)
{
    const std::vector<PhaseCase> cases = {
        {"nothing yet", {}, StartPhase::scanning},
        {"eight seconds without a Core", facts([](auto& f) { f.notFoundElapsed = true; }),
         StartPhase::notFound},
        {"a Core found while scanning", facts([](auto& f) { f.discovered = {kCore}; }),
         StartPhase::connecting},
        {"a Core found after not finding one", facts([](auto& f) {
             // The elapsed wait alone would give notFound, but a Core that turns up late still
             // leads to connecting.
             f.notFoundElapsed = true;
             f.discovered = {kCore};
         }),
         StartPhase::connecting},
        {"auto-connect off lists the Cores", facts([](auto& f) {
             // The same two facts as in the case before, yet with auto-connect off the user has to
             // pick, so a found Core does not start a connection.
             f.autoConnect = false;
             f.discovered = {kCore};
             f.notFoundElapsed = true;
         }),
         StartPhase::pickServer},
        {"server set, no answer yet", facts([](auto& f) { f.serverUrl = kUrl; }),
         StartPhase::connecting},
        {"server set and failing", facts([](auto& f) {
             f.serverUrl = kUrl;
             f.hasError = true;
         }),
         StartPhase::connectFailed},
        {"connected", facts([](auto& f) {
             f.serverUrl = kUrl;
             f.connected = true;
             // An error that is still set must not hide a working connection.
             f.hasError = true;
         }),
         StartPhase::pickStation},
        {"pairing beats everything", facts([](auto& f) {
             f.serverUrl = kUrl;
             f.connected = true;
             f.needsPairing = true;
         }),
         StartPhase::pairing},
    };
    for (const auto& c : cases) {
        // A failed row does not stop the loop, and its name tells which one it was.
        EXPECT_EQ(startPhase(c.facts), c.expected) << c.name;
    }
}

TEST(StartPhaseColor, RedForTroubleGreenWhenConnectedBlueOtherwise)
{
    const QColor red(0xFF, 0x45, 0x3A), green(0x30, 0xD1, 0x58), blue(0x38, 0xBD, 0xF8);
    EXPECT_EQ(startPhaseColor(StartPhase::notFound), red);
    EXPECT_EQ(startPhaseColor(StartPhase::connectFailed), red);
    EXPECT_EQ(startPhaseColor(StartPhase::pickStation), green);
    // Pairing and connecting count as neither trouble nor success, so they share the colour of
    // scanning.
    for (auto p : {StartPhase::scanning, StartPhase::pickServer, StartPhase::connecting,
                   StartPhase::pairing}) {
        EXPECT_EQ(startPhaseColor(p), blue);
    }
}

TEST(StartView, ConnectingNamesTheUrlThenTheFirstCoreThenNothing)
{
    // A set address is shown in full; with none set, the next check expects the found Core's
    // display name in its place.
    EXPECT_EQ(startView(facts([](auto& f) { f.serverUrl = kUrl; })).subtitle,
              "Connecting to http://192.168.1.20:8585\u2026");
    EXPECT_EQ(startView(facts([](auto& f) { f.discovered = {kCore}; })).subtitle,
              "Connecting to Santa Core\u2026");
    EXPECT_EQ(startView(facts([](auto& f) { f.discovered = {kCore}; })).title, "Core found");
}

TEST(StartView, PickServerSubtitleSaysWhetherAnythingIsListed)
{
    EXPECT_EQ(startView(facts([](auto& f) { f.autoConnect = false; })).subtitle,
              "Scanning this network for Registration Core servers\u2026");
    EXPECT_EQ(startView(facts([](auto& f) {
                  f.autoConnect = false;
                  f.discovered = {kCore};
              })).subtitle,
              "Tap the Registration Core this device should connect to.");
}

TEST(StartView, PairingSaysWhyTheCoreAskedAndNeverNothing)
{
    // The inner lambda holds why by reference, which is fine because facts runs it before this
    // call returns.
    const auto pairing = [](std::optional<QString> why) {
        return startView(facts([&](auto& f) {
            f.serverUrl = kUrl;
            f.needsPairing = true;
            f.pairingDemand = why;
        }));
    };
    EXPECT_EQ(pairing(QStringLiteral("This device was removed on the Core.")).detail,
              "This device was removed on the Core.");
    // Without a reason from the Core a general sentence takes its place, so the detail is never
    // left empty here.
    EXPECT_EQ(pairing(std::nullopt).detail, "This device must be paired.");
    EXPECT_EQ(pairing(std::nullopt).title, "Pair with the Core");
}

// Gives facts that lead to connectFailed: a server is set and an error is present. The host name
// is the host part of kUrl. Here more may be empty, so it is tested before the call, and it runs
// last so that it can override what was set.
StartFacts failing(CoreFailureCause cause, std::function<void(StartFacts&)> more = {})
{
    StartFacts f;
    f.serverUrl = kUrl;
    f.serverHostName = QStringLiteral("192.168.1.20");
    f.hasError = true;
    f.failureCause = cause;
    if (more) {
        more(f);
    }
    return f;
}

TEST(StartView, ConnectFailedWordsTheCauseWithTheHost)
{
    struct Case {
        StartFacts facts;
        QString title;
        QString subtitle;
        RelaunchOffer relaunch;
    };
    // Both texts belong to coreDown. This one goes with a reachable watchdog, which makes a
    // relaunch from this screen possible; the next one sends the user to the other computer.
    const QString upHere =
        "\u201C192.168.1.20\u201D is on the network, but VORN Registration Core isn\u2019t running "
        "on it. You can start it right from here \u2014 this screen connects on its own once "
        "it\u2019s up.";
    const QString overThere =
        "\u201C192.168.1.20\u201D is on the network, but VORN Registration Core isn\u2019t running "
        "on it. Start the Core app on that computer \u2014 this screen connects on its own once "
        "it\u2019s up.";
    const std::vector<Case> cases = {
        {failing(CoreFailureCause::coreDown, [](auto& f) { f.watchdogReachable = true; }),
         "The Core app isn\u2019t running", upHere, RelaunchOffer::offered},
        {failing(CoreFailureCause::coreDown), "The Core app isn\u2019t running", overThere,
         RelaunchOffer::none},
        {failing(CoreFailureCause::hostDown), "Can\u2019t find \u201C192.168.1.20\u201D",
         "That computer isn\u2019t answering. Check that it\u2019s turned on, awake, and connected "
         "to the same network \u2014 this screen keeps watching and reconnects on its own.",
         RelaunchOffer::none},
        {failing(CoreFailureCause::unknown,
                 [](auto& f) {
                     // A relaunch under way shows as starting even though the watchdog is not
                     // reachable, so the progress does not vanish in the middle of it.
                     f.relaunching = true;
                     f.watchdogReachable = false;
                 }),
         "Can\u2019t reach the Core",
         "\u201C192.168.1.20\u201D isn\u2019t responding. Watching the network \u2014 this "
         "reconnects on its own the moment the Core appears.",
         RelaunchOffer::starting},
    };
    for (const auto& c : cases) {
        const StartView view = startView(c.facts);
        EXPECT_EQ(view.phase, StartPhase::connectFailed);
        EXPECT_EQ(view.title, c.title);
        EXPECT_EQ(view.subtitle, c.subtitle);
        EXPECT_EQ(view.relaunch, c.relaunch) << c.title.toStdString();
    }
}

TEST(StartView, FailedHostFallsBackToTheUrlAndShowsTheRelaunchError)
{
    const StartView view = startView(failing(CoreFailureCause::hostDown, [](auto& f) {
        // With no host name the title quotes the whole address, scheme and port included.
        f.serverHostName.reset();
        f.relaunchError = QStringLiteral("The Core's computer did not answer");
    }));
    EXPECT_EQ(view.title, "Can\u2019t find \u201Chttp://192.168.1.20:8585\u201D");
    EXPECT_EQ(view.detail, "The Core's computer did not answer");
    // The detail line belongs to the relaunch error here, so without one it has no value at all.
    EXPECT_EQ(startView(failing(CoreFailureCause::hostDown)).detail, std::nullopt);
}

TEST(StartView, PickStationSaysWhereItIsConnected)
{
    EXPECT_EQ(startView(facts([](auto& f) {
                  f.serverUrl = kUrl;
                  f.connected = true;
                  f.displayEventName = QStringLiteral("North Pole Mall");
              })).connectedTo,
              "North Pole Mall");
    const StartView view = startView(facts([](auto& f) {
        f.serverUrl = kUrl;
        f.connected = true;
    }));
    // With no event name known, the address stands in, so the user still sees which Core this is.
    EXPECT_EQ(view.connectedTo, kUrl);
    EXPECT_EQ(view.title, "What is this station?");
    EXPECT_FALSE(view.manualEntry);
}

TEST(ManualServerUrl, AddsHttpUnlessASchemeIsTyped)
{
    EXPECT_EQ(manualServerUrl(QStringLiteral("192.168.1.20:8585")), "http://192.168.1.20:8585");
    // Spaces at the ends are dropped before the scheme is added, and no port is made up when none
    // was typed.
    EXPECT_EQ(manualServerUrl(QStringLiteral("  core-mac.local  ")), "http://core-mac.local");
    EXPECT_EQ(manualServerUrl(QStringLiteral("https://x")), "https://x");
    // Blank input gives no value, where adding the scheme blindly would give an address without a
    // host.
    EXPECT_EQ(manualServerUrl(QStringLiteral("   ")), std::nullopt);
}

TEST(PairingCode, KeepsEightDigitsAndNothingElse)
{
    EXPECT_EQ(pairingCodeInput(QStringLiteral("1234-5678")), "12345678");
    // Nine digits are cut to the first eight, with the spaces not counted.
    EXPECT_EQ(pairingCodeInput(QStringLiteral("12 34 56 78 9")), "12345678");
    // The first three characters are digits in Unicode but not in ASCII, so a general digit test
    // would wrongly keep them.
    EXPECT_EQ(pairingCodeInput(QStringLiteral("١٢٣abc")), "");
    EXPECT_EQ(pairingCode(QStringLiteral("1234-5678")), "12345678");
    EXPECT_EQ(pairingCode(QStringLiteral("1234567")), std::nullopt);
    // Stricter than the input filter: nine digits are refused and not shortened, because a
    // complete code has exactly eight.
    EXPECT_EQ(pairingCode(QStringLiteral("123456789")), std::nullopt);
}

}  // namespace
