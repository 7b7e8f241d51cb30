// The device token goes to the Core's own origin (and the watchdog's beside it)
// only: every client that talks to the Core, asked directly, redirected within the
// Core's origin, or redirected to another origin.

#include "services/core_session.h"

#include "fake_core.h"
#include "services/catalog_images.h"
#include "fake_platform.h"
#include "run_task.h"
#include "services/api_service.h"
#include "services/idle_image_service.h"
#include "services/theme_images.h"
#include "services/watchdog_client.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <functional>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

QByteArray png()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A Core and its watchdog on one loopback address, and a stranger elsewhere.
struct Peers {
    FakeCore core;
    FakeCore watchdog;
    FakeCore stranger;
    FakePlatform platform;
    Timings timings;

    Peers()
    {
        listenOnFreeLoopbackAddress({{&core, 0}, {&watchdog, CoreSession::watchdogPort}});
        stranger.start();
        stranger.setDefaultAnswer(FakeAnswer::json(Json::object()));
        timings.requestLimit = timings.watchdogStatusLimit = timings.watchdogRelaunchLimit = 5s;
    }
};

enum class Route { direct, sameOrigin, otherOrigin };

struct Client {
    const char* name;
    bool sendsToken;
    bool onWatchdog;
    const char* method;
    const char* path;
    FakeAnswer answer;
    // Makes the client's request and waits until it is answered (or refused).
    std::function<void(Peers&)> ask;
};

std::vector<Client> clients()
{
    const FakeAnswer picture = FakeAnswer::text(png(), 200, "image/png");
    return {
        {"CoreApi", true, false, "GET", "/api/status", FakeAnswer::json({{"event_name", "Fair"}}),
         [](Peers& p) {
             ApiService api(p.core.baseUrl(), QStringLiteral("tok"), p.platform.clock);
             try {
                 runTask(api.getStatus());
             } catch (const BackendError&) {
             }
         }},
        {"WatchdogStatus", false, true, "GET", "/status", FakeAnswer::json({{"ok", true}}),
         [](Peers& p) {
             runTask(WatchdogClient::forServer(p.core.baseUrl(), QStringLiteral("tok"), p.timings)
                         ->isReachable());
         }},
        {"WatchdogRelaunch", true, true, "POST", "/relaunch", FakeAnswer::json({{"ok", true}}),
         [](Peers& p) {
             runTask(WatchdogClient::forServer(p.core.baseUrl(), QStringLiteral("tok"), p.timings)
                         ->relaunchCore());
         }},
        {"IdlePictures", true, false, "GET", "/api/idle/images",
         FakeAnswer::json({{"images", Json::array()}}),
         [](Peers& p) {
             runTask(IdleImageService::sync(p.platform.system, p.timings,
                                            CoreSession(p.core.baseUrl(), QStringLiteral("tok"))));
         }},
        {"CatalogPicture", true, false, "GET", "/api/catalog/images/p.png", picture,
         [](Peers& p) {
             runTask(fetchCatalogImage(CoreSession(p.core.baseUrl(), QStringLiteral("tok")),
                                       QStringLiteral("/api/catalog/images/p.png"),
                                       p.timings.requestLimit));
         }},
        {"ThemeLogo", false, false, "GET", "/api/theme/logo", picture,
         [](Peers& p) {
             ThemeImages images(p.timings);
             ServerTheme theme;
             theme.hasLogo = true;
             images.follow(p.core.baseUrl(), theme);
             // Shown once the request is answered and any redirect within the origin
             // taken; a redirect elsewhere never shows it.
             static_cast<void>(QTest::qWaitFor(
                 [&] { return !images.image(ThemeImages::Kind::logo).isNull(); }, 3000));
         }},
    };
}

struct SessionCase {
    Client client;
    Route route;
};

std::string caseName(const ::testing::TestParamInfo<SessionCase>& info)
{
    const char* routes[] = {"Direct", "RedirectWithinTheOrigin", "RedirectToAnotherOrigin"};
    return std::string(info.param.client.name) + routes[static_cast<int>(info.param.route)];
}

class CoreSessionTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(CoreSessionTest, TheTokenReachesTheCoresOriginOnly)
{
    Peers peers;
    const Client& client = GetParam().client;
    FakeCore& server = client.onWatchdog ? peers.watchdog : peers.core;
    const QString path = QString::fromLatin1(client.path);
    const QString moved = path + QStringLiteral("/moved");
    FakeAnswer redirect = FakeAnswer::empty(302);
    switch (GetParam().route) {
        case Route::direct:
            server.answer(client.method, path, client.answer);
            break;
        case Route::sameOrigin:
            redirect.headers.append({"Location", (server.baseUrl() + moved).toUtf8()});
            server.answer(client.method, path, redirect);
            server.setDefaultAnswer(client.answer);
            break;
        case Route::otherOrigin:
            redirect.headers.append({"Location", (peers.stranger.baseUrl() + path).toUtf8()});
            server.answer(client.method, path, redirect);
            break;
    }

    client.ask(peers);

    EXPECT_TRUE(peers.stranger.requests().isEmpty()) << "another origin was asked";
    const QList<RecordedRequest> asked = server.requests(client.method, path);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().hasHeader("X-Device-Token"), client.sendsToken);
    if (GetParam().route == Route::sameOrigin) {
        QList<RecordedRequest> followed;
        for (const RecordedRequest& r : server.requests()) {
            if (r.path == moved) {
                followed.append(r);
            }
        }
        ASSERT_FALSE(followed.isEmpty()) << "a redirect within the origin is followed";
        EXPECT_EQ(followed.first().hasHeader("X-Device-Token"), client.sendsToken);
    }
}

std::vector<SessionCase> sessionCases()
{
    std::vector<SessionCase> cases;
    for (const Client& client : clients()) {
        for (Route route : {Route::direct, Route::sameOrigin, Route::otherOrigin}) {
            cases.push_back({client, route});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Clients, CoreSessionTest, ::testing::ValuesIn(sessionCases()), caseName);

TEST(CatalogPicture, IsReadFromTheCoreAndNeverAskedOfAnotherOrigin)
{
    Peers peers;
    peers.core.answer("GET", "/api/catalog/images/p.png", FakeAnswer::text(png(), 200, "image/png"));
    const CoreSession session(peers.core.baseUrl(), QStringLiteral("tok"));
    const QImage shown = runTask(fetchCatalogImage(
        session, peers.core.baseUrl() + QStringLiteral("/api/catalog/images/p.png"), 5s));
    EXPECT_EQ(shown.size(), QSize(8, 8)) << "a full address on the Core's origin";

    const QImage elsewhere = runTask(fetchCatalogImage(
        session, peers.stranger.baseUrl() + QStringLiteral("/p.png"), 5s));
    EXPECT_TRUE(elsewhere.isNull());
    EXPECT_TRUE(peers.stranger.requests().isEmpty());
    EXPECT_TRUE(runTask(fetchCatalogImage(session, QStringLiteral("/api/none.png"), 5s)).isNull())
        << "a picture the Core does not have";
}

TEST(CoreSession, BuildsRequestsForTheCoresOriginAndRefusesAnyOther)
{
    const CoreSession session(QStringLiteral("http://core.local:8585"), QStringLiteral("tok"));
    const QNetworkRequest status = session.request(
        QStringLiteral("/api/status"), {{QStringLiteral("q"), QStringLiteral("a b&c")}});
    EXPECT_EQ(status.url().toString(QUrl::FullyEncoded),
              "http://core.local:8585/api/status?q=a%20b%26c");
    EXPECT_EQ(status.rawHeader("X-Device-Token"), "tok");
    EXPECT_FALSE(
        session.request(QStringLiteral("/api/theme/logo"), {}, CoreSession::Credential::none)
            .hasRawHeader("X-Device-Token"));

    struct Row {
        const char* url;
        bool allowed;
    };
    for (const Row& row :
         {Row{"http://core.local:8585/api/catalog/p.png", true},
          Row{"http://CORE.local:8585/x", true}, Row{"http://core.local:8586/x", false},
          Row{"http://core.local/x", false}, Row{"https://core.local:8585/x", false},
          Row{"http://other.local:8585/x", false},
          Row{"http://core.local:8585@other.local/x", false}, Row{"not a url", false}}) {
        const auto request =
            session.requestFor(QUrl(QString::fromLatin1(row.url)), CoreSession::Credential::token);
        EXPECT_EQ(request.has_value(), row.allowed) << row.url;
    }

    const auto watchdog =
        session.watchdogRequest(QStringLiteral("/relaunch"), CoreSession::Credential::token);
    ASSERT_TRUE(watchdog);
    EXPECT_EQ(watchdog->url().toString(), "http://core.local:8586/relaunch");
    EXPECT_EQ(watchdog->rawHeader("X-Device-Token"), "tok");
    EXPECT_FALSE(CoreSession(QStringLiteral("not a url"), {})
                     .watchdogRequest(QStringLiteral("/status"), CoreSession::Credential::none));
}

}  // namespace
