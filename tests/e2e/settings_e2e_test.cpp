// A camera station paired with the Core simulator on loopback changes its settings
// as staff do: it becomes the preview station, runs on local data and comes back to
// the Core, switches on the emergency operations with the station PIN, and turns on
// the idle screensaver, which then covers the station after the idle time. A station
// the Core stops accepting says why on the pairing screen.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/action_button.h"
#include "kit/action_sheet.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/kit_timings.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/switch_row.h"
#include "kit/text_field.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/settings/pages/screensaver_settings_page.h"
#include "screens/settings/pages/station_settings_page.h"
#include "screens/settings/settings_nav_row.h"
#include "screens/settings/settings_operations_section.h"
#include "screens/settings/settings_screen.h"
#include "screens/settings/settings_workflow_section.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/start/start_screen.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"
#include "stations/camera_station.h"
#include "stations/preview_station.h"
#include "widgets/idle_screensaver.h"
#include "widgets/pin_entry_sheet.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Drives the whole app with mouse clicks and typed keys against a simulator server. Each test
// first pairs a device straight in the simulator's registry and writes mode, address, station type
// and token into the fake preferences and credentials; the AppRoot built afterwards starts from
// these. From then on the app is observed from two sides: through its state and widgets, and
// through the simulator's data and request log. Nearly every effect arrives with the event loop,
// so steps are joined by timed waits, not by fixed sleeps.
const QString pairingCode = QStringLiteral("12345678");
const QString stationPin = QStringLiteral("2468");

class SettingsEndToEnd : public ::testing::Test {
protected:
    // The member initialiser copies the shared timings before the body overwrites them; swapped
    // round, the fixture would save the instant ones.
    SettingsEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    // Runs even when an ASSERT ends the test early, so later tests in the same process get the
    // normal timings back.
    ~SettingsEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // Port 0 lets the system pick a free port, so a busy port cannot fail the test. The real
        // number is read back later from corePort() and coreUrl().
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
    }

    qint64 queueSize(const QString& station)
    {
        // The queue is read inside withCore() and only a number leaves it. The result is
        // dereferenced unchecked, so `station` must name a queue the simulator has.
        return server->withCore([&station](sim::CoreApi& api) {
            return static_cast<qint64>(api.event().queue(station)->size());
        });
    }

    // How many requests for `path` the simulator answered after `since`.
    qint64 requestsFor(const std::string& path, qint64 since)
    {
        qint64 count = 0;
        const Json log = server->log(since);
        for (const Json& entry : log.at("entries")) {
            // The comparison adds 1 for an exact match and 0 otherwise; a longer path with the
            // same beginning does not count.
            count += entry["path"].get<std::string>() == path;
        }
        return count;
    }
    // Taken before an action, this number is the `since` mark that keeps earlier requests out of
    // requestsFor().
    qint64 lastLogSeq() { return server->log().at("last").get<qint64>(); }

    static void click(QWidget* widget)
    {
        // An ASSERT in a helper leaves only the helper, and the test goes on. Callers therefore
        // check the pointers they use again themselves.
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isVisible());
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    template <typename T>
    static T* sectionOf(SettingsScreen* settings)
    {
        // Searching by type keeps the tests independent of the order of the sections. The result
        // is null when the screen has no such section.
        for (SettingsSection* s : settings->sections()) {
            if (auto* found = qobject_cast<T*>(s)) {
                return found;
            }
        }
        return nullptr;
    }

    // Polls the current page while the event loop runs, for up to 10 seconds. A function that
    // returns a value cannot use ASSERT, so a timeout is recorded by EXPECT and null comes back;
    // the caller has to stop the test.
    template <typename T>
    static T* waitForTop(Navigator* navigator)
    {
        T* top = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                top = qobject_cast<T*>(navigator->current());
                return top != nullptr;
            },
            10000));
        return top;
    }

    // The order of these members matters: devices is built from clock, and core from both.
    // Destruction runs backwards, so the server goes first, while the core it was given still
    // exists.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, stationPin, true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;

private:
    KitTimings saved_;
};

// One app instance lives through all the steps, and each step builds on the one before: the local
// mode is measured at the preview station, the emergency row is used only after the return to the
// Core, and the screensaver needs the timeout chosen just before.
TEST_F(SettingsEndToEnd, ACameraStationChangesItsSettingsAsStaffDo)
{
    // A camera station that paired with this Core before.
    const auto pairing = server->withCore(
        [](sim::CoreApi& api) { return api.devices().pair(pairingCode, QStringLiteral("Camera")); });
    ASSERT_TRUE(pairing.token.has_value());
    FakePlatform fakes;
    fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
    fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
    fakes.credentials.entries.insert(
        QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), *pairing.token);
    PlatformServices services = fakes.services();
    // App and simulator read the same clock, so their times agree.
    services.clock = &clock;

    Timings timings;
    timings.splashFullRun = 200ms;
    timings.splashFinish = 20ms;
    timings.splashLinger = 10ms;
    timings.shellCrossFade = 10ms;
    // Shrinks the minute of the idle setting: the "1 minute" chosen below passes in 400 ms.
    timings.idleMinute = 400ms;
    AppRoot root(services, timings);
    root.resize(1280, 800);
    root.show();
    AppState& state = root.state();
    Navigator* navigator = root.navigator();

    StationScreen* frame = nullptr;
    // Showing the screen is not enough: the station must be a camera and the Core must have
    // answered. `frame` is kept for the whole test, while its station is asked for afresh after
    // the type changes.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
            return frame && qobject_cast<CameraStation*>(frame->station()) && state.connected();
        },
        10000));

    // The gear opens the settings; "Station" lists the jobs; Preview is chosen.
    IconButton* gear = nullptr;
    for (IconButton* b : frame->navigationBar()->findChildren<IconButton*>()) {
        // Keeps the button whose accessible name matches. If there is none, gear stays null and
        // click() reports it.
        gear = b->accessibleName() == QLatin1String("Settings") ? b : gear;
    }
    click(gear);
    auto* settings = waitForTop<SettingsScreen>(navigator);
    ASSERT_NE(settings, nullptr);
    // Rows are flushed before their text or visibility is checked, here and after later changes,
    // so the checks do not see an outdated row.
    settings->flush();
    auto* workflow = sectionOf<CoordinatedWorkflowSection>(settings);
    ASSERT_NE(workflow, nullptr);
    EXPECT_EQ(workflow->stationRow()->value(), "Camera Station");
    click(workflow->stationRow());
    auto* stationPage = waitForTop<StationSettingsPage>(navigator);
    ASSERT_NE(stationPage, nullptr);
    click(stationPage->row(StationType::preview));
    // Checked without a wait: the choice has to take effect within the click itself.
    EXPECT_EQ(state.stationType(), StationType::preview);
    navigator->pop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->current() == settings; }, 10000));
    click(settings->doneButton());
    // Depth 0 means that no page is left above the station.
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == 0; }, 10000));

    // The frame now shows the preview queue as the Core lists it.
    const qint64 previewCount = queueSize(QStringLiteral("preview"));
    // With an empty queue the comparison below would also hold for a station that had loaded
    // nothing.
    ASSERT_GT(previewCount, 0) << "the seed has families choosing photos";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* preview = qobject_cast<PreviewStation*>(frame->station());
            return preview && preview->cardCount() == previewCount;
        },
        10000));

    // LAN Sync off: the station runs on the device's own data, and asks the Core
    // for nothing more.
    click(gear);
    // The settings were closed in between, so the screen and its sections are looked up again
    // instead of using the earlier pointers.
    settings = waitForTop<SettingsScreen>(navigator);
    ASSERT_NE(settings, nullptr);
    settings->flush();
    workflow = sectionOf<CoordinatedWorkflowSection>(settings);
    auto* operations = sectionOf<OperationsSection>(settings);
    ASSERT_NE(operations, nullptr);
    click(workflow->lanSyncRow());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state.eventName() == QStringLiteral("Local Mode") && state.connected(); },
        10000));
    // The mark is taken only once the local mode is in force; requests sent before the switch took
    // effect must not count.
    const qint64 localSince = lastLogSeq();
    // Forces a full load. Without it, zero requests might only mean that no poll was due yet.
    runTask(state.loadData());
    EXPECT_EQ(requestsFor("/api/queue/preview", localSince), 0);
    settings->flush();
    EXPECT_EQ(workflow->lanSyncRow()->subtitle(), "Running on local data");
    EXPECT_FALSE(operations->isVisible());

    // On again: back on the Core.
    click(workflow->lanSyncRow());
    // The mark is still the one from the local mode, where the count was 0, so any queue request
    // found now was sent after the switch back.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return state.connected() && state.eventName() != QStringLiteral("Local Mode") &&
                   requestsFor("/api/queue/preview", localSince) > 0;
        },
        10000));
    const Json backOnCore = server->log(localSince);
    for (const Json& entry : backOnCore.at("entries")) {
        if (entry["path"] == "/api/queue/preview") {
            // Each queue request since the return must carry a token the simulator accepts, which
            // shows that the pairing outlived the local mode.
            EXPECT_EQ(entry["token"], "valid");
        }
    }

    // Emergency Ops take the station PIN, which the Core checks.
    settings->flush();
    ASSERT_TRUE(operations->isVisible());
    click(operations->emergencyRow());
    PinEntrySheet* pin = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The PIN sheet is the content of a bottom sheet, so two casts are needed. Both give
            // null until the sheet is up, and the wait goes on.
            auto* sheet = qobject_cast<BottomSheet*>(navigator->overlay()->top());
            pin = sheet ? qobject_cast<PinEntrySheet*>(sheet->content()) : nullptr;
            return pin != nullptr;
        },
        10000));
    QTest::keyClicks(pin->pinField(), stationPin);
    QTest::keyClick(pin->pinField(), Qt::Key_Return);
    // The answer comes from the Core, so the switch turns on some time after Return, not within
    // the key press.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.overrides().emergencyOpsEnabled; }, 10000));
    EXPECT_EQ(fakes.preferences.boolean(QStringLiteral("emergency_ops_enabled")), true);
    settings->flush();
    EXPECT_TRUE(operations->emergencyRow()->isOn());
    EXPECT_TRUE(operations->emergencyPageRow()->isVisible());
    // Counted from the start of the log: the PIN was sent exactly once in the whole run.
    EXPECT_EQ(requestsFor("/api/device/pin", 0), 1);

    // The idle screensaver, after a minute of this device's own.
    click(workflow->idleRow());
    auto* idlePage = waitForTop<ScreensaverSettingsPage>(navigator);
    ASSERT_NE(idlePage, nullptr);
    click(idlePage->enabledRow());
    // click() insists on a visible widget, so the page is brought up to date after the switch
    // before its next row is used.
    idlePage->flush();
    click(idlePage->startAfterRow());
    ActionSheet* minutes = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            minutes = qobject_cast<ActionSheet*>(navigator->overlay()->top());
            return minutes != nullptr;
        },
        10000));
    // If no button has this text, nothing is clicked and the wait below fails after 10 seconds.
    for (ActionButton* b : minutes->buttons()) {
        if (b->text() == QLatin1String("1 minute")) {
            click(b);
        }
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.overrides().idleTimeoutMinutes == 1; }, 10000));
    // Closes the screensaver page and the settings beneath it in one go.
    navigator->popToBase();
    ASSERT_TRUE(QTest::qWaitFor([&] { return navigator->depth() == 0; }, 10000));

    // It covers a station with nobody waiting.
    server->withCore([](sim::CoreApi& api) {
        // The list is copied before the loop, so cancelling guests cannot disturb the walk over
        // it.
        const Json queue = *api.event().queue(QStringLiteral("preview"));
        for (const Json& r : queue) {
            api.event().cancel(r["id"].get<qint64>());
        }
    });
    auto* idle = frame->findChild<IdleScreensaver*>();
    ASSERT_NE(idle, nullptr);
    // The wait has to cover the poll that brings the emptied queue as well as the idle time of 1 x
    // 400 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return idle->showing(); }, 15000));
}

// The same AppRoot goes from station to pairing screen and back without a restart, so this covers
// recovery in a running app.
TEST_F(SettingsEndToEnd, ARevokedStationSaysWhyAndPairsAgain)
{
    const auto pairing = server->withCore(
        [](sim::CoreApi& api) { return api.devices().pair(pairingCode, QStringLiteral("Camera")); });
    ASSERT_TRUE(pairing.token.has_value());
    FakePlatform fakes;
    fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
    fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
    // Kept in a variable because the entry is checked twice: gone after the refusal, present again
    // after the new pairing.
    const QString tokenKey = QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort());
    fakes.credentials.entries.insert(tokenKey, *pairing.token);
    PlatformServices services = fakes.services();
    services.clock = &clock;

    Timings timings;
    timings.splashFullRun = 200ms;
    timings.splashFinish = 20ms;
    timings.splashLinger = 10ms;
    timings.shellCrossFade = 10ms;
    timings.startPhaseChange = 0ms;
    // The app learns of the removal only from a refused poll, so a short interval keeps the wait
    // short.
    timings.dataPoll = 100ms;
    AppRoot root(services, timings);
    root.resize(1280, 800);
    root.show();
    AppState& state = root.state();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
            // The station must be connected before the device is removed; otherwise the refusal
            // would meet the app during its start.
            return frame && state.connected();
        },
        10000));

    // Staff remove the device on the Core: the next poll is refused, and the start
    // screen asks for a code with the Core's reason beneath.
    server->withCore([&pairing](sim::CoreApi& api) {
        return api.devices().revoke(pairing.deviceId, std::nullopt);
    });
    StartScreen* start = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            start = qobject_cast<StartScreen*>(root.shell()->currentScreen());
            return start && start->phase() == StartPhase::pairing;
        },
        10000));
    EXPECT_EQ(start->view().detail,
              "This device is not paired with this Core. Pair it again with the code shown on "
              "the Core.");
    // The refused token has to be dropped, or the app would keep offering it.
    EXPECT_FALSE(fakes.credentials.entries.contains(tokenKey));

    // A new code brings the camera station back.
    QTest::keyClicks(start->codeField(), pairingCode);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
            // Only the code was entered, so the camera type must come from the stored settings.
            return frame && qobject_cast<CameraStation*>(frame->station()) && state.connected();
        },
        10000));
    EXPECT_FALSE(state.pairingDemand());
    EXPECT_TRUE(fakes.credentials.entries.contains(tokenKey));
}

}  // namespace

#endif
