// The station search at a preview station against the Core simulator on loopback:
// part of a waiting guest's name and "Start Here" bring the guest to the preview
// queue; a booked guest's e-mail finds the booking in the cloud and "Check In"
// checks it in on the Core.

#if __has_include("sim_server.h")

#include "core_api.h"
#include "sim_server.h"

#include "fake_platform.h"
#include "kit/button.h"
#include "kit/kit_timings.h"
#include "kit/text_field.h"
#include "qt_printers.h"
#include "run_task.h"
#include "screens/shell/app_root.h"
#include "screens/shell/app_shell.h"
#include "screens/station/station_screen.h"
#include "services/api_service.h"
#include "services/app_state.h"
#include "stations/preview_station.h"
#include "stations/search_result_tile.h"
#include "stations/station_search.h"
#include "widgets/queue_card.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vorn;
using namespace vorn::test;

namespace {

// Runs the full app as a paired preview station and follows two searches from the typed text to
// the result. SetUp() pairs through the API client and fills the fakes, which has to happen before
// the test builds its AppRoot. The test takes its guests from the seeded data by their properties
// instead of fixed names: the first from the app's own registrations, the second from the
// simulator's bookings. Results are checked at the station for the first and on the simulator for
// the second.
const QString pairingCode = QStringLiteral("12345678");

class StationSearchEndToEnd : public ::testing::Test {
protected:
    StationSearchEndToEnd() : saved_(KitTimings::current())
    {
        KitTimings::current() = KitTimings::instant();
    }
    // Puts the shared timings back even if the test stops at an ASSERT.
    ~StationSearchEndToEnd() override { KitTimings::current() = saved_; }

    void SetUp() override
    {
        sim::ServerOptions options;
        // With port 0 the system picks a free port; the address and the token key below are built
        // from the real one.
        options.corePort = 0;
        options.watchdogPort = 0;
        server = std::make_unique<sim::SimServer>(core, options);
        ASSERT_TRUE(server->start());
        // A preview station set up and paired before.
        ApiService pairing(server->coreUrl(), std::nullopt, clock);
        // The client was created without a token, since pairing is what provides one. runTask()
        // hands back the finished result.
        const QString token = runTask(pairing.pair(pairingCode, QStringLiteral("Preview")));
        fakes.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        fakes.preferences.setText(QStringLiteral("server_url"), server->coreUrl());
        fakes.preferences.setText(QStringLiteral("station_type"), QStringLiteral("preview"));
        fakes.credentials.entries.insert(
            QStringLiteral("device_token::127.0.0.1:%1").arg(server->corePort()), token);
    }

    // Each of the next members is built from those above it, and the server, destroyed before
    // them, never outlives its core.
    Clock clock;
    sim::DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    sim::CoreApi core{clock, devices, sim::SeedOptions{1, false}};
    std::unique_ptr<sim::SimServer> server;
    FakePlatform fakes;

private:
    KitTimings saved_;
};

TEST_F(StationSearchEndToEnd, StartHereAndCheckInFromTheSearch)
{
    PlatformServices services = fakes.services();
    services.clock = &clock;
    // No timings are passed, so splash and polling run at their default pace and the 10-second
    // waits have to cover them.
    AppRoot root(services);
    root.resize(1280, 800);
    root.show();
    AppState& state = root.state();

    PreviewStation* preview = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto* frame = qobject_cast<StationScreen*>(root.shell()->currentScreen());
            preview = frame ? qobject_cast<PreviewStation*>(frame->station()) : nullptr;
            // The next step picks a guest from the registrations, so an empty list is not enough
            // to go on.
            return preview && !state.registrations().isEmpty();
        },
        10000));
    StationSearch* search = preview->search();
    ASSERT_NE(search, nullptr);

    // A guest of today still waiting to be checked in or photographed.
    const auto waiting = std::find_if(
        state.registrations().cbegin(), state.registrations().cend(), [](const Registration& r) {
            // At least four letters, because the first four of the last name are typed: "Wilson"
            // would be searched as "Wils".
            return (r.status == u"registered" || r.status == u"checked_in") && !r.isTest() &&
                   r.lastName.size() >= 4;
        });
    ASSERT_NE(waiting, state.registrations().cend());
    // The id is copied because the iterator points into a list that a later poll may replace.
    const qint64 id = waiting->id;
    // Were the guest in the queue already, finding the card later would prove nothing.
    ASSERT_EQ(preview->cardFor(id), nullptr);

    QTest::keyClicks(search->field(), waiting->lastName.left(4));
    SearchResultTile* tile = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search->renderNow();
            // Several guests can share the four letters, so the tile is looked up by id and not by
            // position.
            return (tile = search->todayTile(id)) != nullptr;
        },
        10000));
    QTest::mouseClick(tile->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            preview->renderNow();
            return preview->cardFor(id) != nullptr;
        },
        10000))
        << "in the preview queue after the next poll";
    // The second search depends on this too: typed keys are added to whatever text the field still
    // holds.
    EXPECT_TRUE(search->field()->text().isEmpty());

    // A booking made online whose guest has not arrived: no registration has it yet.
    const sim::Booking booked = server->withCore([](sim::CoreApi& api) {
        const Json all = api.event().registrations(std::nullopt);
        for (const sim::Booking& b : api.event().bookings()) {
            const bool known = std::any_of(all.begin(), all.end(), [&](const Json& r) {
                // A registration without an e-mail yields null here, which equals no address, so
                // it neither throws nor matches.
                return r.value("email", Json()) == json::toStd(b.email);
            });
            if (!b.registrationId && !b.cancelled && !b.email.isEmpty() && !known) {
                return b;
            }
        }
        // An empty booking means that none fitted; the check of its e-mail below then stops the
        // test.
        return sim::Booking{};
    });
    ASSERT_FALSE(booked.email.isEmpty());

    QTest::keyClicks(search->field(), booked.email);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            search->renderNow();
            return !search->cloudTiles().isEmpty();
        },
        10000))
        << "the cloud tile appears after the short pause";
    EXPECT_EQ(search->results().cloudHeader, QStringLiteral("FOUND IN THE CLOUD"));
    SearchResultTile* cloudTile = search->cloudTiles().first();
    EXPECT_EQ(cloudTile->title(), booked.firstName + u' ' + booked.lastName);
    QTest::mouseClick(cloudTile->actionButton(), Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server->withCore([&](sim::CoreApi& api) {
                for (const sim::Booking& b : api.event().bookings()) {
                    // `booked` is a copy from before the check-in, so the simulator's current
                    // record is found again by its confirmation code. It has a registration only
                    // once the booking is checked in.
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
    EXPECT_TRUE(search->field()->text().isEmpty());
}

}  // namespace

#endif
