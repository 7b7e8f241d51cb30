// The schedule strip and the reservation sheet in the running app. Against the
// Core simulator on loopback, the camera station shows the day's slots and checks
// a booked guest in from the strip; in Local Mode the reservation sheet adds a
// guest who then shows in the slot of the chosen time.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/time_picker.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/schedule/reservation_sheet.h"
#include "screens/schedule/schedule_strip_panel.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "services/api_service.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "services/local_api_service.h"
#include "stations/camera_station.h"
#include "widgets/schedule_strip.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

const QString pairingCode = QStringLiteral("12345678");

class ScheduleEndToEnd : public ::testing::Test {
protected:
    ScheduleEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    ~ScheduleEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
    }

    // A camera station set up and paired before; in Local Mode when asked.
    void setUpCamera(bool localMode)
    {
        ApiService pairing(server->coreUrl(), std::nullopt, clock);
        const QString token = runTask(pairing.pair(pairingCode, QStringLiteral("camera")));
        fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
        fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
        fakes.preferences.setBoolean(QStringLiteral("lan_sync_enabled"), !localMode);
        fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), token);
    }

    // The camera station once the schedule is loaded and, when asked, shown.
    static CameraStation* waitForCamera(AppRoot& root, bool stripShown = true)
    {
        CameraStation* camera = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                auto* frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
                camera = frame ? qobject_cast<CameraStation*>(frame->station()) : nullptr;
                return camera && root.state().schedule() &&
                       (!stripShown || camera->schedule()->isVisible());
            },
            10000));
        return camera;
    }

    // The row of the reservation `match` picks in the strip, or null.
    static ReservationRow* rowWhere(ScheduleStrip* strip,
                                    const std::function<bool(const SlotReservation&)>& match,
                                    qint64* slotId = nullptr)
    {
        for (SlotCard* card : strip->cards()) {
            for (ReservationRow* row : card->rows()) {
                if (match(row->view().reservation)) {
                    if (slotId) {
                        *slotId = card->view().slotId;
                    }
                    return row;
                }
            }
        }
        return nullptr;
    }

    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;

private:
    KitTimings saved_;
};

TEST_F(ScheduleEndToEnd, TheCameraShowsTheDaysSlotsAndChecksABookingIn)
{
    setUpCamera(false);
    PlatformServices services = fakes.services();
    services.clock = &clock;
    AppRoot root(services);
    root.resize(1280, 800);
    root.show();
    CameraStation* camera = waitForCamera(root);
    ASSERT_NE(camera, nullptr);
    ScheduleStrip* strip = camera->schedule()->strip();
    AppState& state = root.state();

    // The cards are the slots the Core sent that are still to come or still busy.
    QList<qint64> expected;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QTime now = clock.now().time();
            expected.clear();
            for (const TimeSlot& s :
                 visibleSlots(*state.schedule(), false, QTime(now.hour(), now.minute()))) {
                expected.append(s.slotId);
            }
            camera->schedule()->renderNow();
            QList<qint64> shown;
            for (SlotCard* card : strip->cards()) {
                shown.append(card->view().slotId);
            }
            return !expected.isEmpty() && shown == expected;
        },
        10000));
    // Two services in the seeded day: every card names its own.
    EXPECT_TRUE(strip->cards().first()->serviceLabel()->isVisibleTo(strip));

    // A booked guest who has not arrived: select the slot, "Check In".
    qint64 slotId = 0;
    ReservationRow* row = rowWhere(
        strip, [](const SlotReservation& r) { return !r.isLocal && r.confirmationCode; }, &slotId);
    ASSERT_NE(row, nullptr) << "the seed has an online booking still to come";
    const QString code = *row->view().reservation.confirmationCode;
    QTest::mouseClick(strip->cardFor(slotId), Qt::LeftButton);
    row = rowWhere(strip, [&](const SlotReservation& r) { return r.confirmationCode == code; });
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->chip(ScheduleAction::checkIn), nullptr);
    QTest::mouseClick(row->chip(ScheduleAction::checkIn), Qt::LeftButton);

    // The Core makes the guest a registration of the event, checked in; the strip
    // shows its progress once the slot is selected again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            camera->schedule()->renderNow();
            const ReservationRow* now =
                rowWhere(strip, [&](const SlotReservation& r) { return r.confirmationCode == code; });
            return now && now->view().reservation.isLocal &&
                   now->view().reservation.status == QStringLiteral("checked_in");
        },
        10000));
    QTest::mouseClick(strip->cardFor(slotId), Qt::LeftButton);
    row = rowWhere(strip, [&](const SlotReservation& r) { return r.confirmationCode == code; });
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->progressLabel(), nullptr);
    EXPECT_EQ(row->progressLabel()->text(), "checked in");
}

TEST_F(ScheduleEndToEnd, InLocalModeTheSheetAddsAReservationToItsSlot)
{
    setUpCamera(true);
    PlatformServices services = fakes.services();
    services.clock = &clock;
    AppRoot root(services);
    root.resize(1280, 800);
    root.show();
    // Late in the day every slot of the device's schedule is past and empty, and
    // the strip shows nothing until a reservation is added.
    CameraStation* camera = waitForCamera(root, false);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(dynamic_cast<LocalApiService*>(root.state().api().get()), nullptr);
    ScheduleStrip* strip = camera->schedule()->strip();

    detach(openReservationSheet(root.state(), camera), "the reservation sheet");
    ScheduleReservationSheet* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<Modal*> modals = Navigator::of(camera)->overlay()->modals();
            auto* bottom = modals.isEmpty() ? nullptr : qobject_cast<BottomSheet*>(modals.last());
            sheet = bottom ? qobject_cast<ScheduleReservationSheet*>(bottom->content()) : nullptr;
            return sheet != nullptr;
        },
        10000));
    QTest::keyClicks(sheet->firstNameInput(), QStringLiteral("grace"));
    QTest::keyClicks(sheet->lastNameInput(), QStringLiteral("hopper"));
    QTest::mouseClick(sheet->largerButton(), Qt::LeftButton);
    sheet->timePicker()->setTime(QTime(15, 20));
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Navigator::of(camera)->overlay()->modals().isEmpty(); }, 10000));

    // The device's own schedule has her in the 3:20 PM slot.
    qint64 slotId = 0;
    ReservationRow* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            camera->schedule()->renderNow();
            row = rowWhere(
                strip,
                [](const SlotReservation& r) { return r.fullName() == QStringLiteral("Grace Hopper"); },
                &slotId);
            return row != nullptr;
        },
        10000));
    EXPECT_EQ(strip->cardFor(slotId)->view().time, "3:20 PM");
    EXPECT_EQ(row->view().name, "Grace Hopper +1");
    EXPECT_TRUE(row->view().reservation.isLocal);
}

}  // namespace

#endif
