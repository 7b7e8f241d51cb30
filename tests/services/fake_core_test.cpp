// The properties of the test peer that other tests rely on.

#include "fake_core.h"
#include "reply_wait.h"
#include "qt_printers.h"

#include "services/network_util.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

TEST(FakeCore, APortHeldByAnotherServerIsNotShared)
{
    FakeCore first;
    first.start();
    FakeCore second;
    // The second server asks for the very address and port the first one holds. If listen shared
    // them, requests meant for one peer could land in the other's record.
    EXPECT_FALSE(second.listen(first.host(), first.port()));
    EXPECT_FALSE(second.isListening());
}

TEST(FakeCore, ServersOnAFixedPortGetAddressesOfTheirOwn)
{
    FakeCore a;
    FakeCore b;
    const QString first = listenOnFreeLoopbackAddress({{&a, 8586}});
    // Both servers use port 8586 at once, which works because the helper gives each its own
    // loopback address and returns the one it took.
    const QString second = listenOnFreeLoopbackAddress({{&b, 8586}});
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.startsWith("127."));
    EXPECT_EQ(a.baseUrl(), QStringLiteral("http://%1:8586").arg(first));
}

TEST(FakeCore, StoppingCutsAHeldAnswerShort)
{
    FakeCore core;
    core.start();
    FakeAnswer slow = FakeAnswer::json({{"late", true}});
    // Far longer than the limits checked below, so a quick stop cannot be explained by the delay
    // having run out.
    slow.delay = 30s;
    core.answer("GET", "/slow", slow);
    QNetworkAccessManager network;
    ReplyPtr reply(network.get(freshRequest(QUrl(core.baseUrl() + "/slow"))));
    // The stop has to arrive while the answer is being held, so the test waits until the request
    // is recorded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.requestCount("GET", "/slow") == 1; }, 5000));

    QElapsedTimer stopping;
    stopping.start();
    core.stop();
    EXPECT_LT(stopping.elapsed(), 5000);

    EXPECT_TRUE(waitForReply(reply.get()));
    // The reply finished without an HTTP status: the connection was closed, no late answer came.
    EXPECT_EQ(answerStatus(*reply), std::nullopt);
}

TEST(FakeCore, RecordsWhatWasSentAndResetForgetsIt)
{
    FakeCore core;
    core.start();
    core.answer("PUT", "/api/registrations/7", FakeAnswer::json({{"id", 7}}));
    QNetworkAccessManager network;
    QNetworkRequest request =
        freshRequest(QUrl(core.baseUrl() + "/api/registrations/7?date=2026-12-16&q=a%20b"));
    request.setRawHeader("X-Device-Token", "tok");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    ReplyPtr reply(network.put(request, R"({"first_name":"Ana"})"));
    EXPECT_TRUE(waitForReply(reply.get()));
    EXPECT_EQ(answerStatus(*reply), 200);

    const auto sent = core.requests("PUT", "/api/registrations/7");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].queryValue("date"), "2026-12-16");
    // queryValue gives the decoded text, while target below keeps the request as sent, with %20.
    EXPECT_EQ(sent[0].queryValue("q"), "a b");
    EXPECT_EQ(sent[0].target, "/api/registrations/7?date=2026-12-16&q=a%20b");
    EXPECT_EQ(sent[0].header("x-device-token"), "tok");
    EXPECT_EQ(sent[0].json(), (Json{{"first_name", "Ana"}}));

    core.reset();
    EXPECT_TRUE(core.requests().isEmpty());
    ReplyPtr again(network.put(request, "{}"));
    EXPECT_TRUE(waitForReply(again.get()));
    // reset drops the prepared answers as well as the records, so the PUT that got 200 now gets
    // 404.
    EXPECT_EQ(answerStatus(*again), 404);
}

}  // namespace
