// Walk-ins against the Core simulator on loopback. At the desk: "+ Walk-In" opens
// the sheet the event's configuration builds; the guest is registered, checked in
// and given a package with an add-on; a walk-in with a booked guest's e-mail meets
// the booking-found prompt and checks the booking in instead. At the camera: the
// station's own "+ Walk-In" registers and starts the guest.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/action_button.h"
#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/kit_timings.h"
#include "kit/navigator.h"
#include "kit/overlay_layer.h"
#include "kit/text_field.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "screens/walkin/open_walk_in.h"
#include "screens/walkin/package_card.h"
#include "screens/walkin/package_select_sheet.h"
#include "screens/walkin/walk_in_opt_ins.h"
#include "screens/walkin/walk_in_sheet.h"
#include "services/api_service.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "stations/camera_station.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// Two tests take the walk-in sheet through a running app, one at a desk and one at a camera.
// setUpStation() pairs and fills the fakes and must come before the AppRoot; waitForStation() then
// holds the test until the app has data. The sheet goes from the form to the opt-ins and on to a
// package page, unless the e-mail belongs to a booking, when a prompt comes instead. openSheet()
// and openDialog() find whatever is on top of the overlay, and outcomes are read from the
// simulator's registrations and bookings.
const QString pairingCode = QStringLiteral("12345678");

class WalkInEndToEnd : public ::testing::Test {
protected:
    // The current timings are copied before the body replaces them with instant ones for the whole
    // process.
    WalkInEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    // The destructor also runs after a failed ASSERT, so the instant timings never reach another
    // test.
    ~WalkInEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // Port 0 asks the system for any free port, so the stored address and token key must be
        // taken from the running server.
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        // A fatal failure here keeps the test body from running against a server that is not
        // there.
        ASSERT_TRUE(server->start());
    }

    // A station of `type` set up and paired before.
    void setUpStation(const QString& type)
    {
        ApiService pairing(server->coreUrl(), std::nullopt, clock);
        // This client has no token yet; the one it gets is stored below under the host and port of
        // this server, where the app looks for it.
        const QString token = runTask(pairing.pair(pairingCode, type));
        fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
        fakes.preferences.setText(QStringLiteral("station_type"), type);
        fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), token);
    }

    // The station frame once the first poll and the catalog are in.
    StationScreen* waitForStation(AppRoot& root)
    {
        StationScreen* frame = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
                // All four conditions are needed: the sheet is built from the configuration and
                // catalog, and the tests compare against loaded registrations.
                return frame && frame->station() && root.state().catalogAvailable() &&
                       !root.state().registrations().isEmpty();
            },
            10000));
        return frame;
    }

    // The last modal is the topmost one. A sheet that is still loading does not count, because its
    // fields may not exist yet. `within` can be any widget below the navigator.
    static WalkInSheet* openSheet(QWidget* within)
    {
        WalkInSheet* sheet = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<Modal*> modals = Navigator::of(within)->overlay()->modals();
                auto* bottom = modals.isEmpty() ? nullptr : qobject_cast<BottomSheet*>(modals.last());
                sheet = bottom ? qobject_cast<WalkInSheet*>(bottom->content()) : nullptr;
                return sheet && !sheet->isLoading();
            },
            10000));
        return sheet;
    }

    // Looks only at the last modal, since a dialog can lie above a sheet that is still open. A
    // timeout is recorded and null returned, so callers check the result.
    static Dialog* openDialog(QWidget* within)
    {
        Dialog* dialog = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<Modal*> modals = Navigator::of(within)->overlay()->modals();
                dialog = modals.isEmpty() ? nullptr : qobject_cast<Dialog*>(modals.last());
                return dialog != nullptr;
            },
            10000));
        return dialog;
    }

    static void type(WalkInSheet* sheet, const char* key, const QString& text)
    {
        // Inputs are found by their key, such as "first" or "email". An input of another kind
        // gives null as well, and the failure then prints the key.
        auto* field = qobject_cast<TextField*>(sheet->input(QLatin1String(key)));
        ASSERT_NE(field, nullptr) << key;
        QTest::keyClicks(field, text);
    }

    // The simulator's registration with this e-mail, or null.
    Json registrationWithEmail(const QString& email)
    {
        return server->withCore([&](sim::CoreApi& api) {
            for (const Json& r : api.event().registrations(std::nullopt)) {
                // The null default covers registrations without an e-mail. If nothing matches,
                // callers see a null value, which is why they check is_object() first.
                if (r.value("email", Json()) == json::toStd(email)) {
                    return r;
                }
            }
            return Json();
        });
    }

    // Built from top to bottom, each from the ones before, and destroyed the other way round, so
    // the server ends before the core it was given.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;

private:
    KitTimings saved_;
};

// Both walk-ins happen at the same running desk. The second starts only after the package page of
// the first has closed, so the overlay holds nothing left over when the next sheet is looked up.
TEST_F(WalkInEndToEnd, AtTheDeskAWalkInIsCheckedInWithAPackageAndABookingIsFound)
{
    server->withCore([](sim::CoreApi& api) {
        // Set before the app starts, because the test expects the new guest to end up checked in
        // without a further step at the desk.
        api.event().documents().stations["autoCheckinWalkins"] = true;
    });
    setUpStation(QStringLiteral("host"));
    PlatformServices services = fakes.services();
    services.clock = &clock;
    AppRoot root(services);
    root.resize(1280, 800);
    root.show();
    AppState& state = root.state();
    StationScreen* desk = waitForStation(root);
    ASSERT_NE(desk, nullptr);
    // The setting reaches the app with its configuration, so the sheet is not opened until the app
    // has seen it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.config().autoCheckinWalkins; }, 10000));

    // What the desk's "+ Walk-In" does.
    detach(openWalkInSheet(state, desk, WalkInMode::host), "a walk-in at the desk");
    WalkInSheet* sheet = openSheet(desk);
    ASSERT_NE(sheet, nullptr);
    // The form is not the last step, so its button leads on instead of registering.
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Continue"));
    const QString email = QStringLiteral("pat.walkin@example.com");
    type(sheet, "first", QStringLiteral("Pat"));
    type(sheet, "last", QStringLiteral("Walker"));
    type(sheet, "email", email);
    // The same button serves both steps: this click leads to the opt-ins, and the one after the
    // boxes registers the guest.
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->showsOptIns(); }, 5000));
    for (QCheckBox* box : sheet->optInStep()->boxes()) {
        // click() toggles, so this ticks boxes that start unticked. All of them are ticked, which
        // leaves no required one open.
        box->click();
    }
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);

    // The package page follows.
    PackageSelectSheet* page = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The package page is a page of the navigator and not a modal, so it is looked for
            // with current() and not in the overlay.
            page = qobject_cast<PackageSelectSheet*>(Navigator::of(desk)->current());
            return page != nullptr;
        },
        10000));
    ASSERT_NE(page->cardFor(1), nullptr);
    QTest::mouseClick(page->cardFor(1), Qt::LeftButton);
    ASSERT_NE(page->addonRowFor(101), nullptr);
    QTest::mouseClick(page->addonRowFor(101)->moreButton(), Qt::LeftButton);
    // The button shows the total of package 1 and one unit of add-on 101, so a change to the
    // seeded prices changes this text.
    EXPECT_EQ(page->saveButton()->text(), QStringLiteral("Save — $41.00"));
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    Dialog* nudge = openDialog(desk);  // the ornament is chosen: the cards are offered
    ASSERT_NE(nudge, nullptr);
    QTest::mouseClick(nudge->buttons().at(0), Qt::LeftButton);  // "No Thanks"
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::of(desk)->depth() == 0; }, 10000));

    // Read from the simulator itself, so the result does not depend on what the app believes it
    // has sent.
    const Json created = registrationWithEmail(email);
    ASSERT_TRUE(created.is_object());
    EXPECT_EQ(created["status"], "checked_in");
    const qint64 id = created["id"].get<qint64>();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const Registration& r : state.registrations()) {
                if (r.id == id) {
                    // The package and its add-on are separate entries, hence at least 2. The app
                    // sees them only with a later poll, so this is waited for.
                    return r.status == u"checked_in" && r.addedPackages.size() >= 2;
                }
            }
            return false;
        },
        10000))
        << "the desk's lists show the guest checked in with the package";

    // A walk-in with the e-mail of a booking of today.
    const sim::Booking booked = server->withCore([](sim::CoreApi& api) {
        for (const sim::Booking& b : api.event().bookings()) {
            // Skips bookings that already have a registration, are cancelled or lack an e-mail:
            // none of these could lead to the prompt with an address to type.
            if (!b.registrationId && !b.cancelled && !b.email.isEmpty()) {
                return b;
            }
        }
        // Stands for "none found"; its empty e-mail fails the check that follows.
        return sim::Booking{};
    });
    ASSERT_FALSE(booked.email.isEmpty());
    detach(openWalkInSheet(state, desk, WalkInMode::host), "a walk-in at the desk");
    sheet = openSheet(desk);
    ASSERT_NE(sheet, nullptr);
    type(sheet, "first", booked.firstName);
    type(sheet, "last", booked.lastName);
    type(sheet, "email", booked.email);
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->showsOptIns(); }, 5000));
    for (QCheckBox* box : sheet->optInStep()->boxes()) {
        box->click();
    }
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    // With a booked e-mail the second submit brings up a dialog, where the first walk-in went on
    // to the package page.
    Dialog* prompt = openDialog(desk);
    ASSERT_NE(prompt, nullptr);
    // Checked before first() is used, which needs a list that is not empty.
    ASSERT_GE(prompt->buttons().size(), 3);
    EXPECT_EQ(prompt->buttons().first()->text(), QStringLiteral("Check in their booking"));
    QTest::mouseClick(prompt->buttons().first(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server->withCore([&](sim::CoreApi& api) {
                for (const sim::Booking& b : api.event().bookings()) {
                    // The copy taken earlier does not change, so the booking is looked up again by
                    // its code; a registration id appears on it once it is checked in.
                    if (b.confirmationCode == booked.confirmationCode && b.registrationId) {
                        return api.event().registration(*b.registrationId).value()["status"] ==
                               "checked_in";
                    }
                }
                return false;
            });
        },
        10000))
        << "the booking is checked in on the Core";
    // An empty overlay means that both the prompt and the sheet beneath it are gone.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return Navigator::of(desk)->overlay()->modals().isEmpty(); }, 10000))
        << "the sheet closed";
}

// Here the guest is registered and started in one go, so the check is for an active place in the
// queue and not for a status.
TEST_F(WalkInEndToEnd, TheCamerasWalkInRegistersAndStarts)
{
    setUpStation(QStringLiteral("camera"));
    PlatformServices services = fakes.services();
    services.clock = &clock;
    AppRoot root(services);
    root.resize(1280, 800);
    root.show();
    StationScreen* frame = waitForStation(root);
    ASSERT_NE(frame, nullptr);
    auto* camera = qobject_cast<CameraStation*>(frame->station());
    ASSERT_NE(camera, nullptr);
    // The button can appear later than the station itself, and a click is only meaningful once it
    // is visible.
    ASSERT_TRUE(QTest::qWaitFor([&] { return camera->walkInButton()->isVisible(); }, 10000));

    QTest::mouseClick(camera->walkInButton(), Qt::LeftButton);
    // The station widget serves as the starting point here; the navigator above it is the one that
    // holds the sheet.
    WalkInSheet* sheet = openSheet(camera);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Register + Capture"));
    const QString email = QStringLiteral("sam.camera@example.com");
    type(sheet, "first", QStringLiteral("Sam"));
    type(sheet, "last", QStringLiteral("Shutter"));
    type(sheet, "email", email);
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->showsOptIns(); }, 5000));
    for (QCheckBox* box : sheet->optInStep()->boxes()) {
        box->click();
    }
    // Read after the opt-ins, because only on this last step does the button name what submitting
    // will do.
    EXPECT_EQ(sheet->submitButton()->text(), QStringLiteral("Register + Start"));
    QTest::mouseClick(sheet->submitButton(), Qt::LeftButton);

    PackageSelectSheet* page = nullptr;
    // The lambda assigns and tests in one expression, so `page` is set as soon as the wait
    // succeeds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (page = qobject_cast<PackageSelectSheet*>(Navigator::of(camera)->current())); },
        10000));
    // Skipping must still leave the guest registered and started, which the checks below confirm
    // without any package.
    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Navigator::of(camera)->depth() == 0; }, 10000));

    // Looked up by e-mail, as the id given by the Core is not known to the test.
    const Json created = registrationWithEmail(email);
    ASSERT_TRUE(created.is_object());
    EXPECT_EQ(created["is_queue_active"], true) << "started at the camera";
    EXPECT_EQ(created["first_name"], "Sam");
}

}  // namespace

#endif
