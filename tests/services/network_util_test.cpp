#include "services/network_util.h"

#include "reply_wait.h"
#include "run_task.h"
#include "services/backend_errors.h"
#include "services/http_client.h"
#include "services/timed_requests.h"

#include "fake_core.h"

#include <gtest/gtest.h>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QTest>
#include <QThread>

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
        EXPECT_TRUE(waitForReply(reply.get()));
        return reply;
    }

    FakeCore core;
    QNetworkAccessManager network;
};

// A server that would compress a big list (this one does, as many do by default)
// is asked not to: on the venue's network that costs far more than it saves.
TEST_F(NetworkUtilTest, AnswersAreAskedForUncompressed)
{
    core.answer("GET", "/list", FakeAnswer::json({{"text", std::string(100000, 'a')}}));
    ReplyPtr reply = get("/list");
    EXPECT_EQ(answerStatus(*reply), 200);
    EXPECT_FALSE(reply->hasRawHeader("Content-Encoding"))
        << reply->rawHeader("Content-Encoding").data();
    const auto sent = core.requests("GET", "/list");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].header("accept-encoding"), "identity");
}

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

// The body is taken out of the reply as it arrives (a season's list is tens of
// megabytes): it still comes out whole, and one cut short is still no answer.
TEST_F(NetworkUtilTest, ASentRequestGetsItsWholeBodyOrNoAnswer)
{
    std::string big(6 << 20, 'x');
    for (std::size_t i = 0; i < big.size(); i += 4099) {
        big[i] = char('a' + i % 26);
    }
    core.answer("GET", "/big", FakeAnswer::text(QByteArray::fromStdString(big), 200, "text/plain"));
    FakeAnswer cut = FakeAnswer::text(QByteArray::fromStdString(big), 200, "text/plain");
    cut.cutAfter = 3 << 20;
    core.answer("GET", "/cut", cut);
    const auto send = [&](const char* path) {
        return runTask(Http::send(freshRequest(QUrl(core.baseUrl() + path)), "GET"));
    };
    const HttpResponse whole = send("/big");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.body.size(), qsizetype(big.size()));
    EXPECT_TRUE(whole.body == QByteArray::fromStdString(big));
    EXPECT_THROW(send("/cut"), TransportError);
    EXPECT_EQ(send("/unscripted").status, 404);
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

TEST_F(NetworkUtilTest, ARequestPastItsLimitIsAbortedAndCountsAsNoAnswer)
{
    FakeAnswer slow = FakeAnswer::json({{"late", true}});
    slow.delay = 5s;
    core.answer("GET", "/slow", slow);

    bool passed = false;
    const auto send = [&]() -> QCoro::Task<HttpResponse> {
        TimedRequests requests(150ms);
        try {
            auto sent = requests.start(
                [&] { return Http::send(freshRequest(QUrl(core.baseUrl() + "/slow")), "GET"); });
            co_return co_await std::move(sent);
        } catch (const TransportError&) {
            passed = requests.passed();
            throw;
        }
    };
    EXPECT_THROW(runTask(send()), TransportError);
    EXPECT_TRUE(passed);
    // The request did reach the peer before it was given up.
    EXPECT_EQ(core.requestCount("GET", "/slow"), 1);
}

// Qt warns "QNetworkReplyImplPrivate::error: Internal problem, this method must only
// be called once." when a reply fails twice: aborted while its own failure was on its
// way from the network thread, or after it had already reported it.
TEST_F(NetworkUtilTest, ARequestGivenUpEndsExactlyOnce)
{
    static QStringList* seen = nullptr;
    QStringList warnings;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { seen->append(message); });
    core.stop();  // nothing listens: every connection is refused
    const QUrl url(core.baseUrl() + "/x");
    for (int i = 0; i < 5; ++i) {
        // Given up while the refusal waits in the event queue.
        RequestScope scope;
        std::optional<QCoro::Task<HttpResponse>> sent;
        {
            RequestScope::Activation active(scope);
            sent.emplace(Http::send(freshRequest(url), "GET"));
        }
        QCoreApplication::processEvents();  // the request goes to the network thread
        QThread::msleep(300);                // and its refusal comes back meanwhile
        scope.abort();
        EXPECT_THROW(runTask(std::move(*sent)), TransportError);
        QTest::qWait(50);

        // Given up when the failure is known but the reply has not finished yet.
        RequestScope late;
        {
            RequestScope::Activation active(late);
            sent.emplace(Http::send(freshRequest(url), "GET"));
        }
        QNetworkReply* reply = Http::manager().findChildren<QNetworkReply*>().constLast();
        QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&late] { late.abort(); });
        EXPECT_THROW(runTask(std::move(*sent)), TransportError);
        QTest::qWait(50);
    }
    qInstallMessageHandler(previous);
    seen = nullptr;
    for (const QString& warning : warnings) {
        EXPECT_FALSE(warning.contains(QLatin1String("must only be called once")))
            << warning.toStdString();
    }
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
    EXPECT_TRUE(waitForReply(reply.get()));

    EXPECT_TRUE(other.requests().isEmpty());
}

}  // namespace
