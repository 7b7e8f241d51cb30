// The simulated Core's REST rules without sockets: pairing, the device token on
// every path, the station PIN, and the booking-found refusal of a walk-in.

#include "sim_fixture.h"

#include "models/booking_found.h"

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;

namespace {

// Drives a CoreApi by direct calls to handle, so each answer is there when call returns and no
// event loop is needed. GoogleTest makes a new fixture for every test, so tokens, failed codes and
// bookings do not carry over.
class CoreApiTest : public ::testing::Test {
protected:
    // Sends JSON only; the PIN form has another content type and goes through a helper of its own.
    // Leaving out the token sends a request without one, which differs from sending a wrong one.
    SimResponse call(const char* method, const QString& target, const Json& body = nullptr,
                     std::optional<QByteArray> token = std::nullopt)
    {
        // A null body means no bytes at all, not the four letters of a JSON null.
        const QByteArray bytes = body.is_null() ? QByteArray() : json::dump(body);
        return api.handle(SimRequest::make(QString::fromLatin1(method), target, bytes,
                                           "application/json", std::move(token)));
    }

    // Returns the token that later calls pass along. The name is what a device can be revoked by.
    // The check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
    // returns a value.
    QByteArray pairDevice(const char* name = "Camera")
    {
        const SimResponse answer =
            call("POST", "/api/pair", Json{{"code", "12345678"}, {"name", name}});
        EXPECT_EQ(answer.status, 200);
        return QByteArray::fromStdString(answer.bodyJson()["token"].get<std::string>());
    }

    // The order of these three matters: members are constructed from top to bottom, and the
    // registry is given the clock, the API both of them.
    FixedClock clock{afternoon()};
    DeviceRegistry devices{clock, QStringLiteral("12345678"), QStringLiteral("2468"), true};
    CoreApi api{clock, devices, SeedOptions{1, true}};
};

TEST_F(CoreApiTest, PairingHandsOutATokenForTheRightCodeOnly)
{
    const SimResponse wrong =
        call("POST", "/api/pair", Json{{"code", "87654321"}, {"name", "Cam"}});
    EXPECT_EQ(wrong.status, 403);
    EXPECT_TRUE(wrong.bodyJson()["message"].is_string()) << "the station shows it";
    EXPECT_FALSE(wrong.bodyJson().contains("token"));

    const QByteArray token = pairDevice();
    EXPECT_EQ(token.size(), 64);
    EXPECT_EQ(call("GET", "/api/queue/camera", nullptr, token).status, 200);
    EXPECT_NE(pairDevice("Preview"), token) << "every device gets a token of its own";
    // Valid JSON of the wrong shape: a bare string is a malformed request (400), not a wrong code
    // (403).
    EXPECT_EQ(call("POST", "/api/pair", Json("not an object")).status, 400);
}

TEST_F(CoreApiTest, WrongCodesLockPairingForAWhile)
{
    // Uses up the allowance exactly. Each of these attempts is still refused as a wrong code; the
    // lock shows only on the one after.
    for (int i = 0; i < DeviceRegistry::allowedFailures; ++i) {
        EXPECT_EQ(call("POST", "/api/pair", Json{{"code", "00000000"}}).status, 403);
    }
    const SimResponse locked = call("POST", "/api/pair", Json{{"code", "12345678"}});
    EXPECT_EQ(locked.status, 429) << "not even the right code while locked";
    EXPECT_TRUE(locked.bodyJson()["message"].is_string());

    // One second past the lock's length, so the test does not depend on whether the last second
    // still counts as locked. The expectation inside pairDevice is the check that pairing works
    // again.
    clock.advanceSecs(DeviceRegistry::lockSeconds + 1);
    pairDevice();
}

// Tokens are checked before routes: /api/nowhere gives 401 to a stranger and 404 only to a paired
// device, so an unpaired caller cannot tell which paths exist.
TEST_F(CoreApiTest, EveryPathButTheOpenOnesNeedsAValidToken)
{
    for (const char* target : {"/api/queue/camera", "/api/registrations?date=2025-12-15",
                               "/api/overview", "/api/config/theme", "/api/idle/images",
                               "/api/catalog/images/classic.png", "/api/nowhere"}) {
        const SimResponse refused = call("GET", QString::fromLatin1(target));
        EXPECT_EQ(refused.status, 401) << target;
        EXPECT_EQ(refused.bodyJson()["error"], "pairing_required") << target;
        EXPECT_TRUE(refused.bodyJson()["message"].is_string());
        EXPECT_EQ(call("GET", QString::fromLatin1(target), nullptr, "forged").status, 401)
            << target;
    }
    for (const char* target : {"/api/status", "/api/theme/logo", "/api/theme/background"}) {
        const SimResponse open = call("GET", QString::fromLatin1(target));
        EXPECT_EQ(open.status, 200) << target;
    }
    EXPECT_EQ(call("GET", "/api/theme/logo").contentType, "image/png");

    const QByteArray token = pairDevice();
    EXPECT_EQ(call("GET", "/api/nowhere", nullptr, token).status, 404);
    EXPECT_EQ(call("DELETE", "/api/overview", nullptr, token).status, 405);
    // Revokes by name, the default one pairDevice used, and returns how many devices that removed.
    // The token that just got as far as 404 and 405 is refused from the next request on.
    EXPECT_EQ(devices.revoke(std::nullopt, QStringLiteral("Camera")), 1);
    EXPECT_EQ(call("GET", "/api/overview", nullptr, token).status, 401) << "revoked";
}

TEST_F(CoreApiTest, WithoutPairingEveryDeviceIsAdmitted)
{
    // The last argument turns the token requirement off. The fixture's own registry has it on, so
    // this test needs a second registry and a CoreApi built over it.
    DeviceRegistry open(clock, QStringLiteral("12345678"), QStringLiteral("2468"), false);
    CoreApi core(clock, open, SeedOptions{1, true});
    EXPECT_EQ(core.handle(SimRequest::make("GET", "/api/overview")).status, 200);
    // Pairing still answers 200 in this mode, whatever the code, so a station that pairs first
    // works unchanged.
    const SimResponse paired = core.handle(SimRequest::make(
        "POST", "/api/pair", json::dump(Json{{"code", "anything"}}), "application/json"));
    EXPECT_EQ(paired.status, 200);
}

TEST_F(CoreApiTest, TheStationPinRedirectsOnlyWhenRight)
{
    // Posts the form without a device token, so the PIN alone decides.
    const auto pin = [&](const QByteArray& form) {
        return api.handle(
            SimRequest::make("POST", "/api/device/pin", form, "application/x-www-form-urlencoded"));
    };
    const SimResponse right = pin("pin=2468&return=%2Fapi%2Fstatus");
    EXPECT_EQ(right.status, 302);
    // Stops the test here if the header is missing, since the next line indexes the list.
    ASSERT_EQ(right.headers.size(), 1);
    EXPECT_EQ(right.headers[0], (std::pair<QByteArray, QByteArray>("Location", "/api/status")));
    EXPECT_EQ(pin("pin=1111&return=%2Fapi%2Fstatus").status, 403);
    // A missing PIN counts as a wrong one.
    EXPECT_EQ(pin("return=%2Fapi%2Fstatus").status, 403);

    // The redirect never leaves the Core.
    const SimResponse away = pin("pin=2468&return=%2F%2Fexample.com%2Fx");
    EXPECT_EQ(away.headers[0].second, "/api/status");
}

TEST_F(CoreApiTest, QueryValuesDecodeAsTheStationsEncodeThem)
{
    // An escaped plus stays a plus while a bare one means a blank: Ana%20Lee%2B1 becomes "Ana
    // Lee+1" and a+b becomes "a b". Turning plus signs into blanks after the percent decoding
    // would spoil the first.
    const SimRequest r =
        SimRequest::make("GET", "/api/reservations/lookup?q=Ana%20Lee%2B1&by=name&x=a+b");
    EXPECT_EQ(r.queryValue("q"), "Ana Lee+1");
    EXPECT_EQ(r.queryValue("x"), "a b");
    EXPECT_EQ(r.queryValue("missing"), std::nullopt);
    // The path is split before it is decoded, so the escaped slash stays inside one segment; the
    // other order would give five segments instead of four.
    EXPECT_EQ(SimRequest::make("GET", "/api/entitlements/A%2FB/add").segments,
              (QStringList{"api", "entitlements", "A/B", "add"}));
}

// A walk-in whose e-mail or phone belongs to a booking of today.
class BookingFoundTest : public CoreApiTest {
protected:
    // Pairs first, because walkIn sends the token with every request. The booking goes into the
    // first slot of the day, the one labelled 12:00 PM below.
    void SetUp() override
    {
        token = pairDevice();
        Booking booking;
        booking.confirmationCode = QStringLiteral("K7Q2MX");
        booking.syncId = QStringLiteral("mrd-1");
        booking.firstName = QStringLiteral("Grace");
        booking.lastName = QStringLiteral("Hughes");
        booking.email = QStringLiteral("grace.hughes@example.com");
        booking.phone = QStringLiteral("(312) 555-0142");
        booking.slotId = api.event().timeSlots().first().id;
        api.event().addBooking(booking);
    }

    SimResponse walkIn(Json body) { return call("POST", "/api/registrations", body, token); }

    QByteArray token;
};

TEST_F(BookingFoundTest, MatchingEmailOrPhoneIsRefusedWithTheBooking)
{
    // Both contacts are written differently from the booking. The e-mail differs in case and has a
    // leading blank; the phone matches by its digits, 3125550142 either way. Two matches on one
    // booking still list it once, with both reasons in matchedOn.
    const SimResponse refused = walkIn(Json{
        {"first_name", "G"}, {"email", " Grace.Hughes@EXAMPLE.com"}, {"phone", "312.555.0142"}});
    ASSERT_EQ(refused.status, 409);
    const auto found = BookingFoundException::fromResponse(409, refused.body);
    ASSERT_TRUE(found) << "the station reads the refusal";
    ASSERT_EQ(found->bookings().size(), 1);
    const FoundBooking& booking = found->bookings()[0];
    EXPECT_EQ(booking.name(), "Grace Hughes");
    EXPECT_EQ(booking.action, "check_in");
    EXPECT_EQ(booking.matchedOn, (QStringList{"email", "phone"}));
    EXPECT_EQ(booking.slotLabel, "12:00 PM");

    // The booking's registration is there to check in.
    EXPECT_EQ(call("POST", QStringLiteral("/api/registrations/%1/checkin").arg(booking.id), nullptr,
                   token)
                  .status,
              200);
    EXPECT_EQ(api.event().registration(booking.id).value()["sync_id"], "mrd-1");
}

TEST_F(BookingFoundTest, TheStaffCanSayItIsNotThatBooking)
{
    Json body{{"first_name", "G"}, {"phone", "3125550142"}};
    // The same body is refused first, so the later 201 can only come from the flag.
    EXPECT_EQ(walkIn(body).status, 409);
    body["walkin_not_booking"] = true;
    body["station"] = "host";
    const SimResponse created = walkIn(body);
    EXPECT_EQ(created.status, 201);
    EXPECT_EQ(created.bodyJson()["first_name"], "G");

    // Contacts that match no booking need no flag.
    EXPECT_EQ(walkIn(Json{{"first_name", "H"}, {"email", "someone.else@example.com"}}).status, 201);
}

TEST_F(BookingFoundTest, ACancelledBookingIsOfferedBackToTheQueue)
{
    ASSERT_EQ(
        call("POST", "/api/schedule/cancel", Json{{"confirmation_code", "K7Q2MX"}}, token).status,
        200);
    const SimResponse refused = walkIn(Json{{"first_name", "G"}, {"phone", "(312) 555-0142"}});
    const auto found = BookingFoundException::fromResponse(refused.status, refused.body);
    ASSERT_TRUE(found);
    // The match still refuses the walk-in after a cancellation; only the offered action changes,
    // from check_in to return_to_queue.
    EXPECT_EQ(found->bookings()[0].action, "return_to_queue");
    EXPECT_EQ(found->bookings()[0].states(), (QStringList{"Cancelled on this Mac"}));
}

TEST_F(BookingFoundTest, AGuestAlreadyCheckedInIsNoLongerABookingToMeet)
{
    // The code is sent in lower case and still finds K7Q2MX. Once the guest is checked in, the
    // e-mail that would have been refused with 409 registers a second visit.
    ASSERT_EQ(
        call("POST", "/api/schedule/checkin", Json{{"confirmation_code", "k7q2mx"}}, token).status,
        200);
    EXPECT_EQ(walkIn(Json{{"first_name", "G"}, {"email", "grace.hughes@example.com"}}).status, 201);
}

TEST_F(BookingFoundTest, ScheduleCheckinNeedsTheCloud)
{
    api.setCloud(QStringLiteral("offline"), QString());
    // The code is a valid one, so the 503 is due to the cloud state alone. The body carries that
    // state beside the message.
    const SimResponse refused =
        call("POST", "/api/schedule/checkin", Json{{"confirmation_code", "K7Q2MX"}}, token);
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.bodyJson()["message"].is_string());
    EXPECT_EQ(refused.bodyJson()["cloud"]["state"], "offline");
    EXPECT_EQ(call("GET", "/api/reservations/lookup?q=grace&by=name", nullptr, token).status, 503);

    api.setCloud(QStringLiteral("connected"), QString());
    const SimResponse found =
        call("GET", "/api/reservations/lookup?q=grace&by=name", nullptr, token);
    ASSERT_EQ(found.status, 200);
    EXPECT_EQ(found.bodyJson()["reservations"][0]["confirmation_code"], "K7Q2MX");
    // With the cloud back, an unknown code is a plain 404, distinct from the 503 above.
    EXPECT_EQ(
        call("POST", "/api/schedule/checkin", Json{{"confirmation_code", "NOPE42"}}, token).status,
        404);
}

}  // namespace
