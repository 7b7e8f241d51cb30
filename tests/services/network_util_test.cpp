#include "services/network_util.h"

#include "fake_core.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QTest>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

class NetworkUtilTest : public ::testing::Test {
protected:
    void SetUp() override { core.start(); }

    // Sends a GET on a fresh connection and waits (without a limit) for it to end.
    ReplyPtr get(const QString& path)
    {
        ReplyPtr reply(network.get(freshRequest(QUrl(core.baseUrl() + path))));
        QCoro::waitFor(finishWithin(reply.get(), 10s));
        return reply;
    }

    FakeCore core;
    QNetworkAccessManager network;
};

TEST_F(NetworkUtilTest, ErrorStatusesAreAnswersAndCutOrMissingAnswersAreNot)
{
    core.answer("GET", "/ok", FakeAnswer::json({{"a", 1}}));
    core.answer("GET", "/boom", FakeAnswer::html("<h1>Oops</h1>", 500));
    FakeAnswer cut = FakeAnswer::json({{"long", std::string(2000, 'x')}});
    cut.cutAfter = 100;
    core.answer("GET", "/cut", cut);
    // An error status must not hide that the answer was cut short.
    FakeAnswer cutError = FakeAnswer::json({{"error", std::string(2000, 'x')}}, 500);
    cutError.cutAfter = 5;
    core.answer("GET", "/cut-error", cutError);

    EXPECT_EQ(answerStatus(*get("/ok")), 200);
    EXPECT_EQ(answerStatus(*get("/boom")), 500);
    EXPECT_EQ(answerStatus(*get("/unscripted")), 404);
    EXPECT_EQ(answerStatus(*get("/cut")), std::nullopt);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(answerStatus(*get("/cut-error")), std::nullopt);
    }

    core.stop();
    EXPECT_EQ(answerStatus(*get("/ok")), std::nullopt);
}

TEST_F(NetworkUtilTest, EveryRequestUsesItsOwnConnection)
{
    get("/a");
    get("/b");
    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    for (const RecordedRequest& request : log) {
        EXPECT_EQ(request.header("Connection").toLower(), "close");
    }
    EXPECT_NE(log[0].remotePort, log[1].remotePort);
}

TEST_F(NetworkUtilTest, APeerThatRestartedOnItsPortIsReachedAgain)
{
    const quint16 port = core.port();
    EXPECT_EQ(answerStatus(*get("/x")), 404);
    core.stop();
    EXPECT_EQ(answerStatus(*get("/x")), std::nullopt);
    ASSERT_TRUE(core.restart());
    EXPECT_EQ(core.port(), port);
    EXPECT_EQ(answerStatus(*get("/x")), 404);
}

TEST_F(NetworkUtilTest, AReplyPastItsLimitIsAbortedAndCountsAsNoAnswer)
{
    FakeAnswer slow = FakeAnswer::json({{"late", true}});
    slow.delay = 5s;
    core.answer("GET", "/slow", slow);

    ReplyPtr reply(network.get(freshRequest(QUrl(core.baseUrl() + "/slow"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.requestCount("GET", "/slow") == 1; }, 5000));
    EXPECT_FALSE(QCoro::waitFor(finishWithin(reply.get(), 150ms)));
    EXPECT_TRUE(reply->isFinished());
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError);
    EXPECT_EQ(answerStatus(*reply), std::nullopt);
    // The request did reach the peer before it was given up.
    EXPECT_EQ(core.requestCount("GET", "/slow"), 1);
}

TEST_F(NetworkUtilTest, RedirectsToAnotherOriginAreNotFollowed)
{
    FakeCore other;
    other.start();
    FakeAnswer away = FakeAnswer::empty(302);
    away.headers.append({"Location", (other.baseUrl() + "/elsewhere").toUtf8()});
    core.answer("GET", "/away", away);

    QNetworkRequest request = freshRequest(QUrl(core.baseUrl() + "/away"));
    request.setRawHeader("X-Device-Token", "secret");
    ReplyPtr reply(network.get(request));
    QCoro::waitFor(finishWithin(reply.get(), 10s));

    EXPECT_TRUE(other.requests().isEmpty());
}

}  // namespace
