// The simulator on real HTTP, driven by the app's own Core and watchdog clients:
// what the simulator answers is what the stations can read.

#include "sim_server.h"
#include "reply_wait.h"
#include "sim_fixture.h"

#include "models/cloud_status.h"
#include "models/server_theme.h"
#include "services/api_service.h"
#include "services/network_util.h"
#include "models/station_config.h"
#include "services/watchdog_client.h"

#include "qt_printers.h"
#include "run_task.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QTest>

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Runs the simulator as a real HTTP server on loopback and talks to it with the app's `ApiService`
// and `WatchdogClient`, so a change in either side's format shows up here. `runTask` waits for
// each asynchronous client call, which lets the tests read as plain sequences. Most tests pair
// first, since the Core refuses an unpaired queue read. Faults, cloud state and lookup behaviour
// are set through `control`, and `withCore` gives direct access to the simulated event behind the
// server. The watchdog tests replace the setup, because that client asks a fixed port. This code
// is shared by the device registry and `pair()`.
const QString pairingCode = QStringLiteral("12345678");

// The order of the members matters: the server is built on `api`, which uses `devices` and
// `clock`. Members are destroyed in reverse, so the server and the client are gone before the
// objects they refer to.
class SimServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ServerOptions options;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // real address is known only after `start()`, which is why the client is created last.
        options.corePort = 0;
        options.watchdogPort = 0;
        options.relaunchDelay = 50ms;
        server = std::make_unique<SimServer>(api, options);
        ASSERT_TRUE(server->start());
        client = std::make_unique<ApiService>(server->coreUrl(), std::nullopt, clock);
    }

    QString pair() { return runTask(client->pair(pairingCode, QStringLiteral("Camera"))); }

    // A control path of the simulator, asked from loopback.
    Json control(const char* method, const QString& path, const Json& body = Json::object())
    {
        // Goes to the watchdog's address rather than the Core's, so the control paths still answer
        // while the Core is stopped.
        QNetworkRequest request = freshRequest(QUrl(server->watchdogUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        ReplyPtr reply(QByteArray(method) == "GET" ? network.get(request)
                                                   : network.post(request, json::dump(body)));
        // `EXPECT` rather than `ASSERT`, as the latter returns without a value and cannot be used
        // in a function that returns one.
        EXPECT_TRUE(waitForReply(reply.get()));
        EXPECT_EQ(answerStatus(*reply), 200) << path.toStdString();
        return json::parse(reply->readAll());
    }

    FixedClock clock{afternoon()};
    DeviceRegistry devices{clock, pairingCode, QStringLiteral("2468"), true};
    CoreApi api{clock, devices, SeedOptions{3, false}};
    std::unique_ptr<SimServer> server;
    std::unique_ptr<ApiService> client;
    QNetworkAccessManager network;
};

TEST_F(SimServerTest, AStationPairsThenReadsAndMovesItsQueue)
{
    // Two different refusals: a read without pairing, and a pairing with the wrong code. Both must
    // come before `pair()`, and the log check at the end counts on them.
    EXPECT_THROW(runTask(client->getQueue(QStringLiteral("camera"))), PairingRequiredException);
    EXPECT_THROW(runTask(client->pair(QStringLiteral("00000000"), QStringLiteral("Cam"))),
                 PairingCodeException);
    pair();

    const CoreStatus status = runTask(client->getStatus());
    EXPECT_EQ(status.eventName, "Santa's Workshop Photos");
    const auto cloud = status.cloud;
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->state, CloudState::connected);

    const QList<Registration> queue = runTask(client->getQueue(QStringLiteral("camera")));
    ASSERT_FALSE(queue.isEmpty());
    const qint64 id = queue.first().id;
    EXPECT_TRUE(runTask(client->move(StageMove::advance, id)));

    // Advancing from the camera has to show in two places: the guest stands in the preview queue,
    // and their record in today's list reads `photographed`.
    const QList<Registration> preview = runTask(client->getQueue(QStringLiteral("preview")));
    EXPECT_TRUE(std::any_of(preview.begin(), preview.end(),
                            [&](const Registration& r) { return r.id == id; }));
    const QList<Registration> today = runTask(client->getRegistrations(client->todayDateString()));
    const auto moved =
        std::find_if(today.begin(), today.end(), [&](const Registration& r) { return r.id == id; });
    ASSERT_NE(moved, today.end());
    EXPECT_EQ(moved->status, "photographed");
    // An id with no registration gives false, not an exception.
    EXPECT_FALSE(runTask(client->move(StageMove::returnToQueue, 999999)));

    // Every request after pairing carried a valid token; the refused one none.
    const Json log = server->log();
    // Follows the log in order. The first queue read is expected without a token; the wrong code
    // does not answer 200, so `paired` stays false; the right code sets it, and from then on each
    // entry must show a valid token.
    bool paired = false;
    for (const Json& entry : log["entries"]) {
        if (entry["path"] == "/api/pair") {
            paired = entry["status"] == 200;
            continue;
        }
        EXPECT_EQ(entry["token"], paired ? "valid" : "absent") << entry.dump();
    }
    EXPECT_TRUE(paired);
}

TEST_F(SimServerTest, EveryReadDecodesAsTheStationsReadIt)
{
    pair();
    const QString today = client->todayDateString();
    // No date means visits of all days, so the list must be longer than today's.
    EXPECT_GT(runTask(client->getRegistrations(std::nullopt)).size(),
              runTask(client->getRegistrations(today)).size())
        << "earlier days' visits too";
    EXPECT_GT(runTask(client->getOverview()).totalRegistered, 10);

    const auto schedule = runTask(client->getSchedule(std::nullopt));
    ASSERT_TRUE(schedule);
    EXPECT_TRUE(schedule->hasSchedule);
    EXPECT_EQ(schedule->serviceNames().size(), 2);
    const auto catalog = runTask(client->getCatalog());
    ASSERT_TRUE(catalog);
    EXPECT_TRUE(catalog->available());

    // The configuration comes in three separate answers, which the client joins into one.
    const StationConfig config = StationConfig::join(runTask(client->getConfigStations()),
                                                     runTask(client->getConfigSections()),
                                                     runTask(client->getConfigFields()));
    EXPECT_TRUE(config.stationColorCodingEnabled);
    EXPECT_TRUE(runTask(client->getConfigEntitlements()).enabled);
    EXPECT_TRUE(runTask(client->getConfigTheme()).hasLogo);
    EXPECT_EQ(runTask(client->getConfigThemes()).size(), 2);

    // The latest handoff from checkout must point to a visit that is complete and has an order.
    const Handoff handoff = runTask(client->getLatestHandoff(QStringLiteral("checkout")));
    ASSERT_TRUE(handoff.namesCustomer());
    const qint64 handedOff = *handoff.registrationId;
    EXPECT_EQ(runTask(client->getRegistration(handedOff)).status, "complete");
    EXPECT_TRUE(runTask(client->getOrder(handedOff)));

    // Picks a booking that can still be checked in, neither linked to a registration nor
    // cancelled. It is returned as a copy. If there is none, an empty booking comes back and the
    // assertion on its code stops the test.
    const Booking booking = server->withCore([](CoreApi& core) {
        for (const Booking& b : core.event().bookings()) {
            if (!b.registrationId && !b.cancelled) {
                return b;
            }
        }
        return Booking{};
    });
    ASSERT_FALSE(booking.confirmationCode.isEmpty());
    const QList<BookingMatch> matches = runTask(client->lookupReservations(booking.lastName, true));
    EXPECT_TRUE(std::any_of(matches.begin(), matches.end(), [&](const BookingMatch& m) {
        return m.confirmationCode == booking.confirmationCode;
    }));
    EXPECT_TRUE(runTask(client->scheduleCheckin(booking.confirmationCode)));

    EXPECT_TRUE(runTask(client->getNextCode()));
    EXPECT_TRUE(runTask(client->getOperationsCapabilities()).manager);
    runTask(client->getOperationsBlocks());
    EXPECT_TRUE(runTask(client->verifyStationPIN(QStringLiteral("2468"))));
    // The registry was given 2468 as its PIN, so another one must be answered with false rather
    // than an exception.
    EXPECT_FALSE(runTask(client->verifyStationPIN(QStringLiteral("1357"))));

    // The slash and the space must survive the trip both ways: three added under this text have to
    // be read back as three under the same text.
    EXPECT_TRUE(runTask(client->addEntitlements(QStringLiteral("A/B 1"), 3)).ok);
    EXPECT_EQ(runTask(client->getEntitlements(QStringLiteral("A/B 1"))).available, 3);
}

TEST_F(SimServerTest, AWalkInAtTheCameraIsCheckedInAndStarted)
{
    pair();
    // The reply to the creation still says `registered`, yet the next read of the camera queue
    // must already hold the guest as active.
    const auto created = runTask(client->createWalkIn(
        Json{{"first_name", "Wes"}, {"last_name", "Walker"}, {"group_size", 2}}));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->status, "registered");
    const QList<Registration> queue = runTask(client->getQueue(QStringLiteral("camera")));
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const Registration& r) { return r.id == created->id; });
    ASSERT_NE(found, queue.end());
    // Compared with `true` because the flag may be absent; an absent value fails too.
    EXPECT_EQ(found->isQueueActive, true);
}

TEST_F(SimServerTest, AFaultFailsTheChosenRequestsAndThenClears)
{
    pair();
    // With a count of 1 the fault is spent by the first queue read: that one throws, the second
    // succeeds, and the state then shows no fault. The control requests fall outside the path
    // prefix and do not use it up.
    control("POST", "/sim/faults",
            Json{{"status", 500}, {"path_prefix", "/api/queue"}, {"count", 1}});
    EXPECT_THROW(runTask(client->getQueue(QStringLiteral("camera"))), JsonError);
    EXPECT_NO_THROW(runTask(client->getQueue(QStringLiteral("camera"))));
    EXPECT_EQ(control("GET", "/sim/state")["faults"], nullptr) << "used up";

    // The message set here is the one the client shows as its banner text.
    control("POST", "/sim/cloud", Json{{"state", "offline"}, {"message", "Sync paused"}});
    const auto cloud = runTask(client->getStatus()).cloud;
    EXPECT_EQ(cloud->state, CloudState::offline);
    EXPECT_EQ(cloud->bannerText(), "Sync paused");
    EXPECT_EQ(control("GET", "/sim/state")["cloud"], "offline");
}

TEST_F(SimServerTest, TheCloudLookupFindsByIdentifierOrNameAndCanBeHeldOrRefused)
{
    pair();
    // Needs a booking with both an e-mail and a phone number, as each is used as a query below,
    // and one not yet checked in, for the check-in further down.
    const Booking booking = server->withCore([](CoreApi& core) {
        for (const Booking& b : core.event().bookings()) {
            if (!b.registrationId && !b.cancelled && !b.email.isEmpty() && !b.phone.isEmpty()) {
                return b;
            }
        }
        return Booking{};
    });
    ASSERT_FALSE(booking.confirmationCode.isEmpty());
    // `byName` selects the kind of search; the result tells whether this one booking is among the
    // matches, whatever else is found.
    const auto finds = [&](const QString& query, bool byName) {
        const QList<BookingMatch> found = runTask(client->lookupReservations(query, byName));
        return std::any_of(found.begin(), found.end(), [&](const BookingMatch& m) {
            return m.confirmationCode == booking.confirmationCode;
        });
    };
    // Identifiers match regardless of case, and a phone number matches with a country prefix
    // before it. By name, the first three letters of the first name with the full last name are
    // enough.
    EXPECT_TRUE(finds(booking.email.toUpper(), false));
    EXPECT_TRUE(finds(QStringLiteral("+1 ") + booking.phone, false));
    EXPECT_TRUE(finds(booking.confirmationCode.toLower(), false));
    EXPECT_TRUE(finds(booking.firstName.left(3) + u' ' + booking.lastName, true));
    EXPECT_FALSE(finds(booking.email, true)) << "an e-mail is no name";

    control("POST", "/sim/lookup", Json{{"refusal", "Bookings can't be checked right now."}});
    try {
        runTask(client->lookupReservations(booking.lastName, true));
        // Reached only if the lookup returned normally; without it a missing refusal would pass
        // unnoticed.
        ADD_FAILURE() << "the lookup was not refused";
    } catch (const CloudUnavailableException& refused) {
        EXPECT_EQ(refused.message(), QStringLiteral("Bookings can't be checked right now."));
        ASSERT_TRUE(refused.cloud());
        EXPECT_EQ(refused.cloud()->state, CloudState::connected) << "only the lookup refuses";
    }
    // Check-in by confirmation code keeps working while lookups are refused.
    EXPECT_TRUE(runTask(client->scheduleCheckin(booking.confirmationCode)));

    // Each post replaces the lookup settings as a whole: sending only a delay also drops the
    // refusal, so the next search succeeds, and the empty body further down resets both.
    control("POST", "/sim/lookup", Json{{"delay_ms", 600}});
    EXPECT_EQ(control("GET", "/sim/state")["lookup"]["delay_ms"], 600);
    QElapsedTimer held;
    held.start();
    // The booking has been checked in by now and must still be found.
    EXPECT_TRUE(finds(booking.email, false));
    EXPECT_GE(held.elapsed(), 600);
    control("POST", "/sim/lookup");
    EXPECT_EQ(control("GET", "/sim/state")["lookup"], (Json{{"delay_ms", 0}, {"refusal", nullptr}}));
}

TEST_F(SimServerTest, AnEditIsAppliedAndEmptiedValuesAreCleared)
{
    pair();
    const Registration before =
        runTask(client->getRegistrations(client->todayDateString())).first();
    Json body = Json::object();
    body["first_name"] = "Edited";
    // An explicit null clears the value, whereas a key left out, such as the last name, keeps what
    // was there.
    body["phone"] = nullptr;
    body["group_size"] = 5;
    body["pet_type"] = "Dog";
    const auto after = runTask(client->updateRegistration(before.id, body));
    ASSERT_TRUE(after);
    EXPECT_EQ(after->firstName, QStringLiteral("Edited"));
    EXPECT_FALSE(after->phone.has_value());
    EXPECT_EQ(after->groupSize, 5);
    EXPECT_EQ(after->petType, QStringLiteral("Dog"));
    EXPECT_EQ(after->lastName, before.lastName) << "what was not sent stays";
    EXPECT_EQ(runTask(client->getRegistration(before.id)).firstName, QStringLiteral("Edited"));

    // The rest of the body is still the accepted one, so the refusal is due to the group size of
    // 0. It comes back as an empty result, not an exception.
    body["group_size"] = 0;
    EXPECT_FALSE(runTask(client->updateRegistration(before.id, body))) << "refused";
}

// The watchdog on port 8586 of a loopback address of the test's own, as the app's
// watchdog client always asks that port.
class WatchdogTest : public SimServerTest {
protected:
    // Stands in for the base setup without calling it. The watchdog port keeps its default here,
    // so instead of a free port the test looks for a free address.
    void SetUp() override
    {
        ServerOptions options;
        options.corePort = 0;
        options.relaunchDelay = 50ms;
        // A random start among 50000 addresses makes it unlikely that test processes running
        // together try the same one first.
        const int first = static_cast<int>(QRandomGenerator::global()->bounded(200 * 250));
        for (int tried = 0; tried < 200 && !server; ++tried) {
            // The remainder wraps the search round at the end of the range. The third part of the
            // address runs from 20 to 219 and the last from 2 to 251: 12345 gives 69 and 97.
            const int n = (first + tried) % (200 * 250);
            options.address = QStringLiteral("127.0.%1.%2").arg(n / 250 + 20).arg(2 + n % 250);
            // A candidate that fails to start is destroyed at the end of its round; one that
            // starts is moved into `server`, which ends the loop.
            auto candidate = std::make_unique<SimServer>(api, options);
            if (candidate->start()) {
                server = std::move(candidate);
            }
        }
        ASSERT_TRUE(server) << "no loopback address had port 8586 free";
        ASSERT_EQ(server->watchdogPort(), WatchdogClient::port);
        client = std::make_unique<ApiService>(server->coreUrl(), std::nullopt, clock);
    }

    // An empty token makes a client that is not paired, which can be used to see the relaunch
    // refused.
    std::optional<WatchdogClient> watchdog(std::optional<QString> token)
    {
        return WatchdogClient::forServer(server->coreUrl(), std::move(token), timings);
    }

    Timings timings;
};

TEST_F(WatchdogTest, RelaunchBringsAStoppedCoreBack)
{
    const QString token = pair();
    // Stops only the Core's listener. The client then gets a transport error instead of an HTTP
    // answer, while the watchdog can still be reached.
    control("POST", "/sim/core/stop");
    EXPECT_FALSE(server->coreListening());
    EXPECT_THROW(runTask(client->getStatus()), TransportError);
    EXPECT_TRUE(runTask(watchdog(token)->isReachable())) << "the watchdog stays up";

    // `relaunchCore` returns the text of a refusal, or nothing when the relaunch was accepted.
    EXPECT_EQ(runTask(watchdog(std::nullopt)->relaunchCore()),
              QStringLiteral("This device is not paired with this Core."));
    EXPECT_EQ(runTask(watchdog(token)->relaunchCore()), std::nullopt);
    // Acceptance comes before the Core is back, as the relaunch waits for its delay. The event
    // loop keeps running during this wait of at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->coreListening(); }, 5000));
    // The client still holds the address it was created with, so the Core must return on the same
    // port although the system chose it at first.
    EXPECT_EQ(runTask(client->getStatus()).eventName, "Santa's Workshop Photos");
    EXPECT_NO_THROW(runTask(client->getOverview())) << "the pairing survives a relaunch";
}

}  // namespace
