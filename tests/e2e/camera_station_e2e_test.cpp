// A fresh device against the Core simulator on loopback, with the app's real
// preference file and, where a Secret Service runs, the real keychain: it chooses
// Coordinated, gets the Core's address, pairs with the printed code, becomes the
// camera station, starts and finishes the first waiting customer, and every
// request after pairing carries the device token but the theme's two pictures.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "reply_wait.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/action_button.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "platform/adapters/json_file_preferences.h"
#include "platform/adapters/keychain_credential_store.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/shell/mode_card.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/start/start_screen.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"
#include "services/network_util.h"
#include "stations/camera_station.h"
#include "widgets/queue_card.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

const QString pairingCode = QStringLiteral("12345678");

// The keychain where a Secret Service runs (scripts/with-test-services), else the
// in-memory stand-in.
std::unique_ptr<CredentialStore> credentialStore()
{
    if (qEnvironmentVariable("VORN_TEST_KEYRING") == QLatin1String("1")) {
        std::cout << "[ keychain ] the real Secret Service\n";
        return std::make_unique<KeychainCredentialStore>();
    }
    std::cout << "[ keychain ] no Secret Service: the fake credential store\n";
    return std::make_unique<FakeCredentialStore>();
}

Json fetchJson(const QString& url)
{
    QNetworkAccessManager network;
    ReplyPtr reply(network.get(freshRequest(QUrl(url))));
    EXPECT_TRUE(waitForReply(reply.get()));
    EXPECT_EQ(answerStatus(*reply), 200) << url.toStdString();
    return json::parse(reply->readAll());
}

Button* visibleButton(QWidget* screen, const QString& text)
{
    for (Button* b : screen->findChildren<Button*>()) {
        if (b->text() == text && b->isVisibleTo(screen)) {
            return b;
        }
    }
    return nullptr;
}

class CameraStationEndToEnd : public ::testing::Test {
protected:
    CameraStationEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    ~CameraStationEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
    }

    // The simulator's request log, oldest first.
    Json simLog() const { return fetchJson(server->watchdogUrl() + "/sim/log").at("entries"); }

    template <typename T>
    T* shown(AppRoot& root) const
    {
        return qobject_cast<T*>(root.shell()->currentScreen());
    }

    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;

private:
    KitTimings saved_;
};

TEST_F(CameraStationEndToEnd, FreshDevicePairsAndMovesTheFirstWaitingCustomerOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    JsonFilePreferences preferences(dir.filePath(QStringLiteral("preferences.json")));
    const std::unique_ptr<CredentialStore> credentials = credentialStore();
    FakePlatform fakes;
    PlatformServices services = fakes.services();
    services.preferences = &preferences;
    services.credentials = credentials.get();
    services.clock = &clock;

    Timings timings;
    timings.splashFullRun = 200ms;
    timings.splashFinish = 20ms;
    timings.splashLinger = 10ms;
    timings.shellCrossFade = 10ms;
    AppRoot root(services, timings);
    root.resize(1280, 800);
    root.show();
    AppState& state = root.state();

    // A fresh device asks how it is used: Coordinated.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<ModeSelectScreen>(root) != nullptr; }, 10000));
    QTest::mouseClick(shown<ModeSelectScreen>(root)->coordinatedCard(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.appMode() == AppMode::coordinated; }, 10000));

    // The start screen: the simulator's address typed by hand.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<StartScreen>(root) != nullptr; }, 10000));
    StartScreen* start = shown<StartScreen>(root);
    Button* manual = visibleButton(start, QStringLiteral("Enter the address manually"));
    ASSERT_NE(manual, nullptr);
    QTest::mouseClick(manual, Qt::LeftButton);
    const QString typed = server->coreUrl().mid(QStringLiteral("http://").size());
    QTest::keyClicks(start->addressField(), typed);
    QTest::keyClick(start->addressField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.needsPairing(); }, 10000))
        << "the Core wants this device paired";
    EXPECT_EQ(preferences.text(QStringLiteral("server_url")), server->coreUrl());

    // The printed code, typed as people do, sends itself at the eighth digit.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            start->flush();
            return start->phase() == StartPhase::pairing;
        },
        10000));
    start->deviceNameField()->clear();
    QTest::keyClicks(start->deviceNameField(), QStringLiteral("Camera"));
    QTest::keyClicks(start->codeField(), pairingCode.left(4) + u'-' + pairingCode.mid(4));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.connected() && !state.needsPairing(); }, 10000));
    const qint64 pairedAt = fetchJson(server->watchdogUrl() + "/sim/log").at("last").get<qint64>();

    // "What is this station?" Camera Station.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            start->flush();
            return start->phase() == StartPhase::pickStation;
        },
        10000));
    QTest::mouseClick(start->stationRow(StationType::camera), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<StationScreen>(root) != nullptr; }, 10000));
    EXPECT_EQ(state.stationType(), StationType::camera);
    auto* frame = shown<StationScreen>(root);

    // The seeded camera queue shows, as the Core lists it.
    CameraStation* camera = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            camera = qobject_cast<CameraStation*>(frame->station());
            return camera && camera->cardCount() > 0 && camera->cardCount() == state.queue().size();
        },
        10000));
    EXPECT_EQ(state.queue().size(), server->withCore([](sim::CoreApi& api) {
        return static_cast<qsizetype>(api.event().queue(QStringLiteral("camera"))->size());
    }));

    const auto waiting =
        std::find_if(state.queue().cbegin(), state.queue().cend(),
                     [](const Registration& r) { return r.isQueueActive == false; });
    ASSERT_NE(waiting, state.queue().cend()) << "the seed has someone waiting at the camera";
    const qint64 id = waiting->id;
    QueueCard* card = camera->cardFor(id);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->actionLabel(), QStringLiteral("Start"));

    // "Start", then "Confirm" in the dialog.
    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    Dialog* dialog = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<Modal*> modals = root.navigator()->overlay()->modals();
            dialog = modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
            return dialog != nullptr;
        },
        10000));
    ASSERT_EQ(dialog->buttons().size(), 2);
    QTest::mouseClick(dialog->buttons()[1], Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QueueCard* now = camera->cardFor(id);
            return now && now->actionLabel() == QStringLiteral("Done");
        },
        10000));

    // "Done": the customer leaves the camera's queue (the station reloads after
    // the move; the bound only allows for a busy machine).
    QTest::mouseClick(camera->cardFor(id)->actionButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera->cardFor(id) == nullptr; }, 10000));

    // Every request to the Core since pairing carried the token, but the theme's
    // pictures, which went without it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            int pictures = 0;
            for (const Json& entry : simLog()) {
                const std::string path = entry["path"].get<std::string>();
                pictures += path == "/api/theme/logo" || path == "/api/theme/background";
            }
            return pictures >= 2;
        },
        10000));
    int checked = 0;
    for (const Json& entry : simLog()) {
        if (entry["seq"].get<qint64>() <= pairedAt || entry["listener"] != "core") {
            continue;
        }
        const std::string path = entry["path"].get<std::string>();
        const bool picture = path == "/api/theme/logo" || path == "/api/theme/background";
        EXPECT_EQ(entry["token"].get<std::string>(), picture ? "absent" : "valid") << path;
        ++checked;
    }
    EXPECT_GT(checked, 5);

    // Leave the keyring as it was.
    runTask(
        credentials->remove(QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort())));
}

}  // namespace

#endif
