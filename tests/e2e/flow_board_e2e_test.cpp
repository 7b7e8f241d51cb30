// An overview station paired with the Core simulator rehearsing a busy day
// (--flow) with a slow camera, on a clock that runs 60 times faster than real
// time for both: within minutes of the day's time the board has its figures,
// the line waiting for the camera is flagged as the bottleneck in words, and the
// arrive-now figure reads in minutes.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/kit_timings.h"
#include "kit/themed_label.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"
#include "services/flow_recorder.h"
#include "stations/flow_board.h"
#include "stations/overview_station.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

const QString pairingCode = QStringLiteral("12345678");
constexpr int kSpeedUp = 60;

// Today from ten in the morning, kSpeedUp times faster than the wall clock; read
// by the app and by the simulator's thread alike.
class FastClock : public Clock {
public:
    FastClock() { started_.start(); }
    QDateTime now() const override
    {
        return QDateTime(QDate::currentDate(), QTime(10, 0))
            .addMSecs(started_.elapsed() * kSpeedUp);
    }

private:
    QElapsedTimer started_;
};

class FlowBoardEndToEnd : public ::testing::Test {
protected:
    FlowBoardEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    ~FlowBoardEndToEnd() override { KitTimings::current() = saved_; }

    FastClock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{.seed = 1, .empty = true}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;

private:
    KitTimings saved_;
};

TEST_F(FlowBoardEndToEnd, TheSlowCameraIsFlaggedWithinMinutesOfTheDay)
{
    sim::FlowOptions flow;
    flow.arrivalsPerHour = 30;  // one every two minutes
    flow.serviceMinutes = 1.5;  // every station keeps up with that…
    flow.slowStation = QStringLiteral("camera");
    flow.slowFactor = 2.5;  // …but the camera, at 3¾ minutes a guest
    flow.speed = 1.0 / 60;  // the clock itself runs fast: simulated time = its time
    core.setFlow(flow);

    sim::ServerOptions options;
    options.corePort = 0;
    options.watchdogPort = 0;
    server = std::make_unique<sim::SimServer>(core, options);
    ASSERT_TRUE(server->start());
    const auto pairing = server->withCore([](sim::CoreApi& api) {
        return api.devices().pair(pairingCode, QStringLiteral("Overview"));
    });
    ASSERT_TRUE(pairing.token.has_value());
    fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
    fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("overview"));
    fakes.credentials.entries.insert(
        QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), *pairing.token);
    PlatformServices services = fakes.services();
    services.clock = &clock;
    Timings timings;
    timings.dataPoll = 100ms;  // 6 s of the day between polls
    timings.splashFullRun = 200ms;
    timings.splashFinish = 20ms;
    timings.splashLinger = 10ms;
    timings.shellCrossFade = 10ms;
    AppRoot root(services, timings);
    root.resize(1280, 900);
    root.show();

    OverviewStation* overview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
            overview = frame ? qobject_cast<OverviewStation*>(frame->station()) : nullptr;
            return overview != nullptr && root.state().connected();
        },
        10000));
    const QDateTime watchedFrom = clock.now();

    FlowSummary* summary = overview->flowSummary();
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary->banner()->isVisibleTo(overview); }, 120000))
        << "no bottleneck after " << watchedFrom.secsTo(clock.now()) / 60 << " minutes of the day";
    const qint64 minutes = watchedFrom.secsTo(clock.now()) / 60;
    // About 21 minutes at best: five guests through the camera, and a line longer
    // than a quarter of an hour before. Polls held up by a busy machine add some.
    EXPECT_LE(minutes, 45) << "the slow station is flagged within minutes of the day";

    EXPECT_EQ(summary->banner()->title(), "Bottleneck: the camera");
    EXPECT_TRUE(summary->banner()->detail().startsWith("Elf Done · "))
        << summary->banner()->detail().toStdString();
    const FlowFigures figures = overview->flowRecorder().figures();
    EXPECT_EQ(figures.bottleneck, FlowStage::elfDone);
    const FlowStageRow* row = overview->flowStages()->rows().at(1);
    EXPECT_TRUE(row->row().bottleneck);
    EXPECT_EQ(row->row().subtitle, "waiting for the camera");
    EXPECT_GE(row->row().figures[0].value.toInt(), 2);
    // Everyone but the camera keeps up: no other row is flagged.
    for (const FlowStageRow* other : overview->flowStages()->rows()) {
        EXPECT_EQ(other->row().bottleneck, other == row);
    }
    EXPECT_TRUE(summary->headline()->text().startsWith("Arrive now → see Santa"))
        << summary->headline()->text().toStdString();
    EXPECT_FALSE(summary->headline()->text().contains("not enough data"));
}

}  // namespace

#endif
