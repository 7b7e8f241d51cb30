/*
 * Runs the start screen on a real AppState, with a fake platform and a fake Core that answers
 * requests over loopback. The fixture's open builds the state, loads preferences, applies a test's
 * own setup and builds the screen last, so the first view already reflects that setup. Tests then
 * announce servers, type or click, and wait for a phase, because connections finish in the event
 * loop. PairingTest adds a start from a connected Core that demands a code. Shortened timings keep
 * the waits brief, and request counts show that nothing is sent twice.
 */
#include "screens/start/start_screen.h"
#include "fake_core.h"
#include "run_task.h"
#include "state_shapes.h"
#include "fake_platform.h"
#include "kit/button.h"
#include "kit/kit_timings.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "screens/shell/mode_card.h"
#include "services/app_state.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// Waits that a test sits through are cut to milliseconds and the fades to zero, while limits on
// requests stay at seconds so that a slow machine does not trip them.
Timings quick()
{
    Timings t;
    t.notFoundAfter = 150ms;
    t.startRetry = 1h;  // the tests retry by hand
    t.startPhaseChange = 0ms;
    t.manualEntryFade = 0ms;
    t.requestLimit = 3s;
    // Long enough to see the starting state right after the click, and short enough to run out
    // inside the three seconds that the relaunch test allows.
    t.relaunchWait = 300ms;
    t.watchdogStatusLimit = 3s;
    t.watchdogRelaunchLimit = 3s;
    return t;
}

class StartScreenTest : public ::testing::Test {
protected:
    // Only prepares the status answer. The Core does not listen until a test calls start, so a
    // test can also run without one.
    StartScreenTest()
    {
        core.answer("GET", "/api/status", FakeAnswer::json(Json{{"event_name", "Winter Fair"}}));
    }

    // The screen was built on the state, so it has to go first; the state follows while the
    // platform it took its services from still exists.
    ~StartScreenTest() override
    {
        screen.reset();
        state.reset();
    }

    // Call it once per test: a second call would replace the state while the old screen still
    // refers to it.
    StartScreen& open(std::function<void(AppState&)> shape = {}, Timings timings = quick())
    {
        state = std::make_unique<AppState>(platform.services(), timings);
        // Loaded before the mode and the test's own changes are set, so that loading cannot
        // overwrite them.
        runTask(state->loadPreferences());
        state->settings().setAppMode(AppMode::coordinated);
        if (shape) {
            shape(*state);
        }
        screen = std::make_unique<StartScreen>(*state);
        screen->resize(800, 1000);
        screen->show();
        screen->flush();
        return *screen;
    }

    // Each scan adds a browser to the list, so the last one is the current one. The result is null
    // when none was made.
    FakeServiceBrowser* browser() const
    {
        return platform.browsers.isEmpty() ? nullptr : platform.browsers.constLast().data();
    }

    // Plays both steps of a discovery, the name first and then the host and port. A failed
    // assertion returns from this helper only, not from the test that called it.
    void announce(const QString& name, const QString& host, int port)
    {
        ASSERT_NE(browser(), nullptr);
        Q_EMIT browser()->serviceFound(name);
        Q_EMIT browser()->serviceResolved(ResolvedService{name, host, {}, port});
    }

    // Flushes before each look, since the phase may lag behind the state. On a timeout it returns
    // false, which callers have to check.
    bool waitForPhase(StartPhase phase, int ms = 3000)
    {
        return QTest::qWaitFor(
            [&] {
                screen->flush();
                return screen->phase() == phase;
            },
            ms);
    }

    // The shown button with this text, or null.
    Button* button(const QString& text) const
    {
        screen->flush();
        for (Button* b : screen->findChildren<Button*>()) {
            // Hidden buttons are children of the screen too, so matching text alone would not
            // prove that the user can see one.
            if (b->text() == text && b->isVisibleTo(screen.get())) {
                return b;
            }
        }
        return nullptr;
    }

    bool shows(const QString& text) const
    {
        screen->flush();
        for (ThemedLabel* label : screen->findChildren<ThemedLabel*>()) {
            // The whole text must match, down to the ellipsis and the curly quotes.
            if (label->text() == text && label->isVisibleTo(screen.get())) {
                return true;
            }
        }
        return false;
    }

    static void click(QWidget* w)
    {
        // Catches a button that was looked up but not shown. The test itself goes on after this
        // failure.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the state and the screen, declared last, never
    // outlive the platform and the Core.
    FakePlatform platform;
    FakeCore core;
    std::unique_ptr<AppState> state;
    std::unique_ptr<StartScreen> screen;
};

TEST_F(StartScreenTest, NoCoreMeansNotFoundUntilScanningAgain)
{
    open();
    EXPECT_EQ(screen->phase(), StartPhase::scanning);
    EXPECT_TRUE(shows("Looking for the Registration Core"));
    ASSERT_EQ(platform.browsers.size(), 1);
    EXPECT_EQ(browser()->browsing, "_vorn-reg._tcp");

    ASSERT_TRUE(waitForPhase(StartPhase::notFound));
    EXPECT_TRUE(shows("No Registration Core on this network"));
    // The Local Network note and its settings link mean something on macOS only.
    EXPECT_EQ(button("Open Local Network Settings") != nullptr,
              notesLocalNetworkPermission());
    // Looks for part of the text in any visible label, then expects the same answer as for the
    // button: both on macOS, neither elsewhere.
    bool notesMacPermission = false;
    for (ThemedLabel* label : screen->findChildren<ThemedLabel*>()) {
        notesMacPermission |= label->text().contains("Local Network") && label->isVisibleTo(screen.get());
    }
    EXPECT_EQ(notesMacPermission, notesLocalNetworkPermission());

    click(button("Scan Again"));
    screen->flush();
    EXPECT_EQ(screen->phase(), StartPhase::scanning);
    // Browsing starts afresh, and the not-found wait runs again.
    ASSERT_EQ(platform.browsers.size(), 2);
    // The first browser has been destroyed, so a late find from the old scan cannot reach the
    // screen.
    EXPECT_TRUE(platform.browsers.first().isNull());
    EXPECT_EQ(browser()->browsing, "_vorn-reg._tcp");
    EXPECT_TRUE(waitForPhase(StartPhase::notFound));
}

TEST_F(StartScreenTest, ACoreAppearingWhileNotFoundIsConnectedAtOnce)
{
    core.start();
    open();
    // Waits for the failure first, so that the announcement below arrives after the search was
    // given up.
    ASSERT_TRUE(waitForPhase(StartPhase::notFound));

    announce(QStringLiteral("Santa Core"), QStringLiteral("127.0.0.1"), core.port());
    screen->flush();
    // Read before any waiting, because connecting is a passing phase that a quick answer would
    // soon replace.
    EXPECT_EQ(screen->phase(), StartPhase::connecting);

    ASSERT_TRUE(waitForPhase(StartPhase::pickStation));
    // The address is put together from the announced host and port, so it must equal the one the
    // Core really listens on.
    EXPECT_EQ(state->serverUrl(), core.baseUrl());
    EXPECT_TRUE(shows("What is this station?"));
    for (const StationType type : allStationTypes()) {
        ModeCard* row = screen->stationRow(type);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->name(), stationLabel(type));
        EXPECT_EQ(row->description(), stationDescription(type));
    }
    click(screen->stationRow(StationType::camera));
    EXPECT_EQ(state->stationType(), StationType::camera);
}

TEST_F(StartScreenTest, ChoosingADifferentServerListsTheCoresToTap)
{
    core.start();
    // Sets up a saved server that has already failed, without a real attempt: the error and its
    // cause are written straight into the status.
    open([](AppState& s) {
        s.settings().setServerUrl(QStringLiteral("http://127.0.0.1:1"));
        editStatus(s, [](ConnectionStatus& c) {
            c.errorText = QStringLiteral("Cannot reach server");
            c.failureCause = CoreFailureCause::hostDown;
        });
    });
    ASSERT_EQ(screen->phase(), StartPhase::connectFailed);
    EXPECT_TRUE(shows("Can\u2019t find \u201C127.0.0.1\u201D"));
    EXPECT_EQ(button("Relaunch the Core"), nullptr);
    ASSERT_NE(button("Retry Now"), nullptr);
    // With no relaunch on offer, retrying is the main action and gets the filled style. The
    // relaunch test expects it plain.
    EXPECT_EQ(button("Retry Now")->kind(), Button::Kind::filled);

    click(button("Choose a different server"));
    screen->flush();
    EXPECT_EQ(screen->phase(), StartPhase::pickServer);
    EXPECT_TRUE(shows("Scanning this network for Registration Core servers\u2026"));

    // Nothing is sent to the second Core: only a tapped Core is connected to.
    announce(QStringLiteral("Back Office"), QStringLiteral("127.0.0.2"), 9);
    announce(QStringLiteral("Santa Core"), QStringLiteral("127.0.0.1"), core.port());
    screen->flush();
    // Two Cores are known by now, and with auto-connect on the first would already have moved the
    // phase to connecting.
    EXPECT_EQ(screen->phase(), StartPhase::pickServer);
    EXPECT_TRUE(shows("Tap the Registration Core this device should connect to."));
    ASSERT_NE(screen->serverRow(QStringLiteral("Back Office")), nullptr);
    EXPECT_EQ(screen->serverRow(QStringLiteral("Back Office"))->description(), "127.0.0.2:9");
    EXPECT_FALSE(state->serverUrl().has_value());

    click(screen->serverRow(QStringLiteral("Santa Core")));
    EXPECT_EQ(state->serverUrl(), core.baseUrl());
    ASSERT_TRUE(waitForPhase(StartPhase::pickStation));
    // Exactly one status request: the tap connects once, and the one-hour retry interval cannot
    // add another.
    EXPECT_EQ(core.requestCount("GET", "/api/status"), 1);
}

TEST_F(StartScreenTest, ManualEntryTurnedRoundMidFadeEndsAsAskedLast)
{
    Timings fading = quick();
    // The other tests use a fade of zero, which could not be interrupted.
    fading.manualEntryFade = 250ms;
    open({}, fading);
    // Each toggle comes while the fade before it still runs.
    click(button("Enter the address manually"));
    click(button("Hide manual entry"));
    click(button("Enter the address manually"));
    // Outlasts the 250 ms fade, so every fade has ended. A leftover ending of the hide fade would
    // have hidden the field by now.
    QTest::qWait(400);
    EXPECT_TRUE(screen->isManualEntryOpen());
    EXPECT_TRUE(screen->addressField()->isVisibleTo(screen.get()));
    click(button("Hide manual entry"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !screen->addressField()->isVisibleTo(screen.get()); }, 2000));
}

TEST_F(StartScreenTest, TypedAddressConnectsOverHttp)
{
    core.start();
    open();
    click(button("Enter the address manually"));
    EXPECT_TRUE(screen->isManualEntryOpen());
    EXPECT_NE(button("Hide manual entry"), nullptr);
    TextField* address = screen->addressField();
    ASSERT_TRUE(address->isVisibleTo(screen.get()));
    EXPECT_EQ(address->placeholderText(), "192.168.1.x:8585");

    // A blank entry does nothing.
    QTest::keyClicks(address, QStringLiteral("   "));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_FALSE(state->serverUrl().has_value());

    address->clear();
    // Typed without a scheme; the address stored below has http in front.
    QTest::keyClicks(address, QStringLiteral("127.0.0.1:") + QString::number(core.port()));
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_EQ(state->serverUrl(), core.baseUrl());
    ASSERT_TRUE(waitForPhase(StartPhase::pickStation));
    // This name comes from the status answer set in the fixture's constructor, so the screen shows
    // the event and not the address.
    EXPECT_EQ(screen->view().connectedTo, "Winter Fair");
}

class PairingTest : public StartScreenTest {
protected:
    // A connected Core that then demands pairing.
    void openPairing()
    {
        core.start();
        open();
        // Runs the event loop until the connection attempt is finished, so the next line can read
        // the result directly.
        QCoro::waitFor(state->setServerUrl(core.baseUrl()));
        ASSERT_TRUE(state->connected());
        // Written into the status by hand, because the fake Core answers its status request
        // without asking for pairing.
        editStatus(*state, [](ConnectionStatus& c) { c.needsPairing = true; });
        ASSERT_TRUE(waitForPhase(StartPhase::pairing));
    }
};

TEST_F(PairingTest, EightDigitsWithAHyphenAreSentOnceAsDigits)
{
    core.answer("POST", "/api/pair", FakeAnswer::json(Json{{"token", "tok-1"}}));
    openPairing();
    EXPECT_TRUE(shows("Pair with the Core"));
    EXPECT_EQ(screen->codeField()->placeholderText(),
              "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    QTest::keyClicks(screen->deviceNameField(), QStringLiteral("Front Desk"));
    // Seven digits and a hyphen make eight characters, so a count that included the hyphen would
    // send too early.
    QTest::keyClicks(screen->codeField(), QStringLiteral("1234-567"));
    EXPECT_EQ(screen->codeField()->text(), "1234567");
    EXPECT_EQ(core.requestCount("POST", "/api/pair"), 0);

    // The eighth digit sends the code by itself, without the Pair button. The busy state is read
    // before the answer can be handled.
    QTest::keyClicks(screen->codeField(), QStringLiteral("8"));
    EXPECT_TRUE(screen->isPairingBusy());
    EXPECT_FALSE(screen->codeField()->isEnabled());
    // Return while the request is out sends nothing more.
    QTest::keyClick(screen->deviceNameField(), Qt::Key_Return);

    ASSERT_TRUE(waitForPhase(StartPhase::pickStation));
    const auto sent = core.requests("POST", "/api/pair");
    // One request in all, although Return was pressed while it was out.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["code"], "12345678");
    EXPECT_EQ(sent[0].json()["name"], "Front Desk");
    EXPECT_FALSE(state->needsPairing());
}

TEST_F(PairingTest, APastedCodeWithAHyphenKeepsAllEightDigits)
{
    core.answer("POST", "/api/pair", FakeAnswer::json(Json{{"token", "tok-1"}}));
    openPairing();
    // Nine characters with the hyphen: a field limited to eight would cut the paste to 8765-432
    // and leave seven digits.
    QGuiApplication::clipboard()->setText(QStringLiteral("8765-4321"));
    QTest::keyClick(screen->codeField(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(waitForPhase(StartPhase::pickStation));
    const auto sent = core.requests("POST", "/api/pair");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].json()["code"], "87654321");
}

TEST_F(PairingTest, ARefusedCodeClearsTheFieldAndShowsTheCoresMessage)
{
    core.answer("POST", "/api/pair",
                FakeAnswer::json(Json{{"message", "That code has expired."}}, 400));
    openPairing();
    QTest::keyClicks(screen->codeField(), QStringLiteral("87654321"));
    // Waits for the busy state to end and not for a phase, since a refusal leaves the screen in
    // pairing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->isPairingBusy(); }, 3000));
    EXPECT_EQ(screen->codeField()->text(), "");
    EXPECT_TRUE(screen->codeField()->isEnabled());
    EXPECT_TRUE(shows("That code has expired."));
    EXPECT_EQ(screen->phase(), StartPhase::pairing);
    // Clearing and enabling the field must not send the code again.
    EXPECT_EQ(core.requestCount("POST", "/api/pair"), 1);

    // "Pair" with a short code sends nothing; "Not this server? Change" forgets the Core.
    QTest::keyClicks(screen->codeField(), QStringLiteral("123"));
    click(button("Pair"));
    EXPECT_EQ(core.requestCount("POST", "/api/pair"), 1);
    click(button("Not this server? Change"));
    EXPECT_FALSE(state->serverUrl().has_value());
    // Leads to the list and not to scanning, so the Core just left is not joined again without a
    // tap.
    EXPECT_TRUE(waitForPhase(StartPhase::pickServer));
}

TEST_F(StartScreenTest, RelaunchReadsStartingTheCoreUntilTheWaitEnds)
{
    // A second fake server stands in for the watchdog, which answers on a port of its own beside
    // the Core.
    FakeCore watchdog;
    watchdog.answer("GET", "/status", FakeAnswer::json(Json{{"ok", true}}));
    watchdog.answer("POST", "/relaunch", FakeAnswer::json(Json{{"ok", true}}));
    // Both have to share one host, since the watchdog is looked for on the Core's computer. An
    // unused loopback address keeps the fixed ports from clashing.
    const QString host = listenOnFreeLoopbackAddress({{&watchdog, 8586}, {&core, 8585}});
    core.stop();  // the computer answers, the Core does not
    // The probe is faked as well, so its result has to be set to agree with the stopped Core.
    platform.tcpProber.result = {TcpProbeResult::Kind::socketError, 111};
    open();
    // Not waited for, unlike in openPairing: the failed attempt and the watchdog check finish
    // while the wait below runs the event loop.
    state->setServerUrl(QStringLiteral("http://%1:8585").arg(host));

    ASSERT_TRUE(QTest::qWaitFor([&] { return button("Relaunch the Core") != nullptr; }, 5000));
    EXPECT_EQ(screen->phase(), StartPhase::connectFailed);
    EXPECT_TRUE(shows("The Core app isn\u2019t running"));
    ASSERT_NE(button("Retry Now"), nullptr);
    EXPECT_EQ(button("Retry Now")->kind(), Button::Kind::plain);

    click(button("Relaunch the Core"));
    // Fetched right after the click, because this state lasts only for the 300 ms relaunch wait.
    Button* starting = button("Starting the Core\u2026");
    ASSERT_NE(starting, nullptr);
    EXPECT_FALSE(starting->isEnabled());
    EXPECT_EQ(button("Relaunch the Core"), nullptr);

    // The Core stays stopped, so the wait must run out. The message then appears and the relaunch
    // is offered again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shows("The Core has not come back yet \u2014 check its computer."); }, 3000));
    EXPECT_NE(button("Relaunch the Core"), nullptr);
    EXPECT_EQ(watchdog.requestCount("POST", "/relaunch"), 1);
}

TEST_F(StartScreenTest, LeavingStopsDiscovery)
{
    open();
    ASSERT_NE(browser(), nullptr);
    // Destroys the screen alone. Discovery is reached through the state, which lives on, so it
    // would keep browsing if the screen did not end it.
    screen.reset();
    EXPECT_FALSE(state->discovery().isBrowsing());
}

}  // namespace
