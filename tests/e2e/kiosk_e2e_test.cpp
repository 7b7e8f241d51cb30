// The self check-in kiosk against the Core simulator on loopback, as guests and
// staff use it: a guest finds their online booking by e-mail and checks in; a
// guest without a booking signs up from the kiosk; staff tap the corner seven
// times, give the station PIN and reach the settings.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/settings/settings_screen.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "screens/walkin/walk_in_opt_ins.h"
#include "screens/walkin/walk_in_sheet.h"
#include "services/api_service.h"
#include "services/app_state.h"
#include "stations/kiosk_pieces.h"
#include "stations/kiosk_station.h"
#include "widgets/pin_entry_sheet.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// Drives a whole AppRoot with mouse and key events and checks the outcome on both sides: what the
// widgets show and what the simulator's Core holds. The fixture starts a server, pairs a device
// with it and puts the token and station settings into the fakes, so the app comes up as a kiosk
// that is already paired. Each test calls waitForKiosk before it touches a widget, then waits for
// a phase, sheet or page wherever the app has to hear from the Core first. Tests reach the running
// Core's data through withCore.
const QString pairingCode = QStringLiteral("12345678");
const QString stationPin = QStringLiteral("2468");

class KioskEndToEnd : public ::testing::Test {
protected:
    KioskEndToEnd() : saved_(KitTimings::current())
    {
        // The timings are shared by the whole process. saved_ has its copy before this body runs,
        // and the destructor puts that copy back for the tests that follow.
        KitTimings::current() = KitTimings::instant();
    }
    ~KioskEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // Port 0 lets the system pick a free port, so the address is known only after start(). The
        // settings below therefore ask the server for it.
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());

        // Pairing goes through a client of its own, before the app exists. The app then finds the
        // token as if an earlier run had stored it.
        ApiService pairing(server->coreUrl(), std::nullopt, clock);
        const QString token = runTask(pairing.pair(pairingCode, QStringLiteral("Kiosk")));
        fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
        fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("kiosk"));
        fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), token);
        PlatformServices services = fakes.services();
        // The app and the simulator share one clock, so both agree on the time of day.
        services.clock = &clock;
        root = std::make_unique<AppRoot>(services);
        root->resize(1280, 800);
        root->show();
    }

    // Ends the app while the server, the fakes and the clock still exist and the instant timings
    // still apply. After a failed SetUp root may be null, which reset() accepts.
    void TearDown() override { root.reset(); }

    // The kiosk once the day's registrations are in.
    KioskStation* waitForKiosk()
    {
        KioskStation* kiosk = nullptr;
        // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
        // returns a value. Callers check the pointer themselves.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Looked up afresh on each poll, since the current screen may not be the station
                // yet; the cast then gives null and the wait goes on.
                auto* frame = qobject_cast<StationScreen*>(root->shell()->currentScreen());
                kiosk = frame ? frame->findChild<KioskStation*>() : nullptr;
                return kiosk && kiosk->isVisible() && root->state().connected() &&
                       !root->state().registrations().isEmpty();
            },
            10000));
        return kiosk;
    }

    // Gives null when no modal is open, when the topmost one is not a bottom sheet or when its
    // content is of another type, so it can be polled until the sheet appears.
    template <typename T>
    T* sheetContent() const
    {
        const QList<Modal*> modals = root->navigator()->overlay()->modals();
        auto* bottom = modals.isEmpty() ? nullptr : qobject_cast<BottomSheet*>(modals.last());
        return bottom ? qobject_cast<T*>(bottom->content()) : nullptr;
    }

    // The simulator's registration with this e-mail, or null.
    Json registrationWithEmail(const QString& email)
    {
        return server->withCore([&](sim::CoreApi& api) {
            for (const Json& r : api.event().registrations(std::nullopt)) {
                // A registration without an e-mail yields a null value here, which equals no
                // string, so it is passed over.
                if (r.value("email", Json()) == json::toStd(email)) {
                    return r;
                }
            }
            return Json();
        });
    }

    // Order matters: devices and core are built from the clock, and SetUp builds the server from
    // core. Destruction runs the other way round.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, stationPin, true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;
    std::unique_ptr<AppRoot> root;

private:
    KitTimings saved_;
};

TEST_F(KioskEndToEnd, AGuestFindsTheirBookingByEmailAndChecksIn)
{
    const sim::Booking booked = server->withCore([](sim::CoreApi& api) {
        for (const sim::Booking& b : api.event().bookings()) {
            // Without a registration so far, the guest cannot have arrived; the check at the end
            // relies on the check-in creating one.
            if (!b.registrationId && !b.cancelled && !b.email.isEmpty()) {
                return b;
            }
        }
        return sim::Booking{};
    });
    ASSERT_FALSE(booked.email.isEmpty());
    KioskStation* kiosk = waitForKiosk();
    ASSERT_NE(kiosk, nullptr);
    EXPECT_TRUE(fakes.window.isFullScreen());

    QTest::mouseClick(kiosk->idleCard(), Qt::LeftButton);
    ASSERT_EQ(kiosk->phase(), KioskPhase::entry);
    // Typed in capitals, so the lookup has to ignore case.
    QTest::keyClicks(kiosk->field(), booked.email.toUpper());
    QTest::mouseClick(kiosk->findButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return kiosk->phase() == KioskPhase::results && !kiosk->kioskState().searching; },
        10000));
    KioskMatchTile* tile = nullptr;
    for (KioskMatchTile* shown : kiosk->tiles()) {
        // One e-mail may bring up several rows; the confirmation code at the start of the detail
        // tells which is this booking.
        if (shown->match().detail.startsWith(booked.confirmationCode)) {
            tile = shown;
        }
    }
    ASSERT_NE(tile, nullptr) << "the booking is among the rows";
    EXPECT_EQ(tile->match().title, (booked.firstName + u' ' + booked.lastName).trimmed());

    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::confirm; }, 10000));
    EXPECT_EQ(kiosk->confirmTitleLabel()->text(),
              QStringLiteral("You're all set, %1!").arg(booked.firstName.split(u' ').first()));
    // booked is a copy from before the check-in and still has no registration, so the booking is
    // looked up again by its code.
    const bool checkedIn = server->withCore([&](sim::CoreApi& api) {
        for (const sim::Booking& b : api.event().bookings()) {
            if (b.confirmationCode == booked.confirmationCode && b.registrationId) {
                return api.event().registration(*b.registrationId).value()["status"] ==
                       "checked_in";
            }
        }
        return false;
    });
    EXPECT_TRUE(checkedIn) << "the booking is checked in on the Core";
}

TEST_F(KioskEndToEnd, AGuestWithoutABookingSignsUp)
{
    KioskStation* kiosk = waitForKiosk();
    ASSERT_NE(kiosk, nullptr);
    QTest::mouseClick(kiosk->idleCard(), Qt::LeftButton);
    QTest::mouseClick(kiosk->signUpButton(), Qt::LeftButton);
    WalkInSheet* sheet = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            sheet = sheetContent<WalkInSheet>();
            return sheet && !sheet->isLoading();
        },
        10000));
    const QString email = QStringLiteral("robin.kiosk@example.com");
    const auto type = [&](const char* key, const QString& text) {
        auto* field = qobject_cast<TextField*>(sheet->input(QLatin1String(key)));
        // A failed ASSERT leaves only this lambda; the test itself carries on with the next field.
        ASSERT_NE(field, nullptr) << key;
        QTest::keyClicks(field, text);
    };
    // Two words on purpose: the greeting below must use just "Robin".
    type("first", QStringLiteral("Robin Lee"));
    type("last", QStringLiteral("Holly"));
    type("email", email);
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    // The first submit only leads to the opt-ins; the second one, below, sends the form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->showsOptIns(); }, 5000));
    for (QCheckBox* box : sheet->optInStep()->boxes()) {
        box->click();
    }
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return kiosk->phase() == KioskPhase::confirm; }, 10000));
    EXPECT_EQ(kiosk->confirmTitleLabel()->text(), QStringLiteral("You're all set, Robin!"));
    EXPECT_EQ(kiosk->confirmMessageLabel()->text(),
              QStringLiteral("Thanks for signing up — please see a host to get started."));
    EXPECT_EQ(root->navigator()->depth(), 0) << "no package page at the kiosk";
    const Json created = registrationWithEmail(email);
    ASSERT_TRUE(created.is_object());
    EXPECT_EQ(created["last_name"], "Holly");
}

TEST_F(KioskEndToEnd, SevenTapsAndTheStationPinReachTheSettings)
{
    KioskStation* kiosk = waitForKiosk();
    ASSERT_NE(kiosk, nullptr);
    for (int i = 0; i < 7; ++i) {
        QTest::mouseClick(kiosk->exitArea(), Qt::LeftButton);
    }
    PinEntrySheet* pin = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pin = sheetContent<PinEntrySheet>()) != nullptr; },
                                10000));

    // A wrong PIN keeps the kiosk; the right one leads to the settings.
    QTest::keyClicks(pin->pinField(), QStringLiteral("0000"));
    QTest::keyClick(pin->pinField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return pin->errorLabel()->text() == QStringLiteral("Incorrect PIN. Try again."); },
        10000));
    // keyClicks adds to the text already there, so without clearing, the field could read
    // "00002468".
    pin->pinField()->clear();
    QTest::keyClicks(pin->pinField(), stationPin);
    QTest::keyClick(pin->pinField(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return qobject_cast<SettingsScreen*>(root->navigator()->current()) != nullptr; },
        10000));
    EXPECT_FALSE(fakes.window.holdsFullScreen()) << "staff may leave full screen";
}

}  // namespace

#endif
