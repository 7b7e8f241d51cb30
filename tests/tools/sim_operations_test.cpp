// The simulated Core's manager operations: what it says this device may do, the
// blocks of the day, a closure that cancels the bookings left in its blocks, and
// texts to customers, each recorded in its outbox; refusals as a Core gives them.

#include "sim_fixture.h"

using namespace vorn;
using namespace vorn::sim;
using namespace vorn::test;
using vorn::json::toStd;

namespace {

// Exercises the Core's manager operations in memory: each request is built and passed straight to
// `CoreApi::handle`, with no socket between. The fixture pairs a device while its members are
// constructed, so the requests made through `call` carry that device's token. Tests then switch
// controls on `api`, such as the cloud state or the manager and training flags, and compare the
// answers with the event's bookings and the outbox. The members share one still clock, so the
// blocks on offer cannot shift during a test.
class SimOperationsTest : public ::testing::Test {
protected:
    // A null `body` becomes an empty byte array; dumping it would send the four characters `null`
    // as the request's body instead.
    SimResponse call(const char* method, const char* target, const Json& body = nullptr)
    {
        const QByteArray bytes = body.is_null() ? QByteArray() : json::dump(body);
        return api.handle(SimRequest::make(QString::fromLatin1(method), QString::fromLatin1(target),
                                           bytes, "application/json", token));
    }

    Json blocks() { return call("GET", "/api/operations/blocks").bodyJson(); }

    FixedClock clock{QDateTime(QDate(2025, 12, 15), QTime(11, 0))};  // before the first block
    DeviceRegistry devices{clock, QStringLiteral("12345678"), QStringLiteral("2468"), true};
    CoreApi api{clock, devices, SeedOptions{1, false}};
    // Has to stay below `devices`: members are initialised in declaration order, and pairing needs
    // the registry ready. The code must equal the one given to the registry, as the token is
    // dereferenced unchecked.
    QByteArray token = devices.pair(QStringLiteral("12345678"), QStringLiteral("Desk")).token->toUtf8();
};

TEST_F(SimOperationsTest, CapabilitiesFollowTheControls)
{
    Json caps = call("GET", "/api/operations/capabilities").bodyJson();
    // The whole object is compared, so an additional key fails the test as surely as a wrong
    // value.
    EXPECT_EQ(caps, (Json{{"manager", true},
                          {"training", false},
                          {"cloud_ready", true},
                          {"minute_choices", {5, 10, 15, 30, 45}}}));
    api.setOperations(false, true);
    // Without choices the `minute_choices` key disappears from the answer altogether; it is not
    // sent as null.
    api.setMinuteChoices(std::nullopt);
    api.setCloud(QStringLiteral("offline"), {});
    caps = call("GET", "/api/operations/capabilities").bodyJson();
    EXPECT_EQ(caps, (Json{{"manager", false}, {"training", true}, {"cloud_ready", false}}));
}

TEST_F(SimOperationsTest, AClosureCancelsWhatIsLeftInItsBlocksAndIsRecorded)
{
    // Copied before the closure, because closed blocks leave the list and their counts could not
    // be read afterwards.
    const Json before = blocks();
    ASSERT_GE(before["blocks"].size(), 2u);
    EXPECT_FALSE(before["reasons"].empty());
    EXPECT_FALSE(before["default_message"].get<std::string>().empty());
    const Json first = before["blocks"][0];
    const Json second = before["blocks"][1];
    const qint64 bookings = first["count"].get<qint64>() + second["count"].get<qint64>();

    const SimResponse closed =
        call("POST", "/api/operations/closure",
             Json{{"block_ids", {first["block_id"], second["block_id"]}},
                  {"customer_message", "Santa is unwell."},
                  {"reason_code", "staff"}});
    ASSERT_EQ(closed.status, 200);
    EXPECT_EQ(closed.bodyJson()["closed"], 2);
    EXPECT_EQ(closed.bodyJson()["affected"], bookings);
    EXPECT_EQ(blocks()["blocks"].size(), before["blocks"].size() - 2) << "closed blocks go";
    qint64 cancelled = 0;
    // Goes through all the event's bookings, not just the two blocks, so a closure that reached
    // into another block would make the total too high.
    for (const Booking& b : api.event().bookings()) {
        cancelled += b.cancelReason == u"closure";
    }
    EXPECT_EQ(cancelled, bookings);
    // One closure makes one outbox entry, however many bookings it cancelled.
    ASSERT_EQ(api.outbox().size(), 1u);
    EXPECT_EQ(api.outbox()[0]["kind"], "closure");
    EXPECT_EQ(api.outbox()[0]["customer_message"], "Santa is unwell.");

    // Closing them again closes nothing.
    const SimResponse again = call("POST", "/api/operations/closure",
                                   Json{{"block_ids", {first["block_id"]}},
                                        {"customer_message", "x"}});
    EXPECT_EQ(again.bodyJson()["closed"], 0);
}

TEST_F(SimOperationsTest, TextsGoToSyncedCustomersOnly)
{
    const Booking& booking = api.event().bookings().front();
    const Json text{{"sync_id", toStd(booking.syncId)}, {"kind", "behind"}, {"minutes", 15}};
    const SimResponse sent = call("POST", "/api/operations/notify_person", text);
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.bodyJson()["error"], false);
    ASSERT_EQ(api.outbox().size(), 1u);
    EXPECT_EQ(api.outbox()[0]["message_kind"], "behind");
    EXPECT_EQ(api.outbox()[0]["minutes"], 15);

    const struct {
        Json body;
        int status;
    } refusals[] = {
        {Json{{"sync_id", "nobody"}, {"kind", "ready"}, {"minutes", 0}}, 404},
        {Json{{"sync_id", toStd(booking.syncId)}, {"kind", "late"}, {"minutes", 5}}, 400},
        {Json{{"sync_id", toStd(booking.syncId)}, {"kind", "ahead"}, {"minutes", "5"}}, 400},
    };
    // An unknown customer gives 404; an unknown kind, or minutes sent as a string, gives 400.
    for (const auto& r : refusals) {
        const SimResponse refused = call("POST", "/api/operations/notify_person", r.body);
        EXPECT_EQ(refused.status, r.status) << r.body.dump();
        EXPECT_EQ(refused.bodyJson()["error"], true);
        EXPECT_TRUE(refused.bodyJson()["message"].is_string());
    }
    EXPECT_EQ(api.outbox().size(), 1u) << "refusals send nothing";
}

TEST_F(SimOperationsTest, RefusesWhatThisDeviceMayNotDo)
{
    // Built while the controls still allow reading the blocks; at the end of this test the same
    // read answers 403.
    const Json closure{{"block_ids", {blocks()["blocks"][0]["block_id"]}},
                       {"customer_message", "Closed."}};
    EXPECT_EQ(call("POST", "/api/operations/closure",
                   Json{{"block_ids", {1}}, {"customer_message", "  "}})
                  .status,
              400)
        << "a closure needs a message";
    api.setCloud(QStringLiteral("offline"), {});
    EXPECT_EQ(call("POST", "/api/operations/closure", closure).status, 503);
    EXPECT_EQ(call("GET", "/api/operations/blocks").status, 200) << "blocks need no cloud";
    // The cloud is still offline here, yet the answer changes from 503 to 409: training is refused
    // ahead of the missing cloud.
    api.setOperations(std::nullopt, true);
    EXPECT_EQ(call("POST", "/api/operations/closure", closure).status, 409);
    api.setOperations(false, false);
    EXPECT_EQ(call("GET", "/api/operations/blocks").status, 403);
    EXPECT_TRUE(api.outbox().empty());
}

}  // namespace
