/*
 * Builds the canned answers, the stored set-up and the life cycle that a connection test runs on.
 * A test fills preferences and credentials with storeSetup, then calls start to create the
 * AppState, whose requests reach healthyAnswer through the fake Core unless the test scripted a
 * route of its own. finish takes things down in a fixed order: the state, then the two servers,
 * then whatever replies are left. Those replies belong to the one access manager behind
 * Http::manager(), which the tests of a process share, so a test has to leave it empty.
 */
#include "station_harness.h"

#include "services/http_client.h"

#include <QCoroTask>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QUrl>

namespace vorn::test {

Timings quickTimings()
{
    Timings t;
    t.dataPoll = 1h;
    t.configPoll = 1h;
    // Limits far above a healthy answer even on a loaded machine; tests of what
    // happens past a limit set a short one themselves.
    t.requestLimit = 3s;
    t.relaunchWait = 200ms;
    t.watchdogStatusLimit = 3s;
    t.watchdogRelaunchLimit = 3s;
    t.scheduleRefreshSettle = 20ms;
    return t;
}

Json registrationJson(qint64 id, const char* status, const char* firstName)
{
    Json r = Json::object();
    r["id"] = id;
    r["first_name"] = firstName;
    r["last_name"] = "Lovelace";
    r["status"] = status;
    return r;
}

Json themeJson(const char* id, const char* name)
{
    Json t = Json::object();
    t["id"] = id;
    t["name"] = name;
    return t;
}

FakeAnswer pairingDemand()
{
    Json body = Json::object();
    body["error"] = "pairing_required";
    body["message"] = "Pair this station again.";
    return FakeAnswer::json(body, 401);
}

FakeVenue::FakeVenue()
{
    // The watchdog's port cannot vary, so the address has to: two venues on one address would both
    // want the same port.
    listenOnFreeLoopbackAddress({{&core, 0}, {&watchdog, 8586}});
    answerHealthy();
}

FakeAnswer healthyAnswer(const RecordedRequest& request)
{
    // Built on the first call and constant from then on. A test that needs another answer scripts
    // a route and leaves this table alone.
    static const QHash<QString, Json> documents = [] {
        QHash<QString, Json> d;
        Json status = Json::object();
        status["event_name"] = "Winter Fair";
        status["location_name"] = "  North Pole Mall ";
        status["cloud"] = Json{{"state", "connected"}};
        d.insert(QStringLiteral("/api/status"), status);
        d.insert(
            QStringLiteral("/api/registrations"),
            Json::array({registrationJson(1, "checked_in"), registrationJson(2, "registered")}));
        d.insert(QStringLiteral("/api/overview"), Json{{"total_registered", 2}});
        Json schedule = Json::object();
        schedule["has_schedule"] = true;
        schedule["time_slots"] = Json::array({Json{{"slot_id", 11}, {"start_time", "10:00"}}});
        d.insert(QStringLiteral("/api/schedule"), schedule);
        d.insert(QStringLiteral("/api/config/stations"),
                 Json{{"elfStationEnabled", false}, {"testButton", true}});
        d.insert(QStringLiteral("/api/config/sections"), Json::object());
        d.insert(QStringLiteral("/api/config/fields"), Json::object());
        d.insert(QStringLiteral("/api/config/entitlements"),
                 Json{{"enabled", true}, {"sliderMax", 25}});
        d.insert(QStringLiteral("/api/config/theme"), themeJson("frost", "Frost"));
        d.insert(QStringLiteral("/api/config/themes"),
                 Json{{"themes",
                       Json::array({themeJson("frost", "Frost"), themeJson("ember", "Ember")})}});
        Json catalog = Json::object();
        catalog["enabled"] = true;
        catalog["packages"] =
            Json::array({Json{{"id", 1}, {"name", "Classic"}, {"base_price", 25}}});
        d.insert(QStringLiteral("/api/catalog"), catalog);
        d.insert(QStringLiteral("/api/handoff/latest"), Json{{"has_handoff", false}});
        return d;
    }();
    // Checked before the path, so a POST to a listed path such as /api/registrations also gets 404
    // until a test scripts it.
    if (request.method != u"GET") {
        return FakeAnswer::empty(404);
    }
    // Matched by prefix because the queue's name varies: /api/queue/camera and /api/queue/elf both
    // give the same single customer.
    if (request.path.startsWith(u"/api/queue/")) {
        return FakeAnswer::json(Json::array({registrationJson(1, "checked_in")}));
    }
    const auto document = documents.constFind(request.path);
    return document != documents.cend() ? FakeAnswer::json(*document) : FakeAnswer::empty(404);
}

FakeAnswer healthyAnswerTo(const QString& path)
{
    // Method and path are the only fields healthyAnswer reads, so the others can keep their
    // defaults.
    RecordedRequest request;
    request.method = QStringLiteral("GET");
    request.path = path;
    return healthyAnswer(request);
}

void FakeVenue::answerHealthy()
{
    core.setDefaultAnswer(&healthyAnswer);
    watchdog.answer("GET", "/status", FakeAnswer::json(Json{{"ok", true}}));
}

QString FakeVenue::tokenKey() const
{
    return tokenKeyFor(url());
}

QString tokenKeyFor(const QString& url)
{
    // Host localhost with port 9000 gives device_token::localhost:9000. QUrl reports port -1 when
    // the URL names none, even for http, and the key would then end in ":-1".
    const QUrl parsed(url);
    return QStringLiteral("device_token::%1:%2").arg(parsed.host()).arg(parsed.port());
}

qsizetype FakeVenue::requestsUnder(const QString& prefix) const
{
    qsizetype count = 0;
    for (const RecordedRequest& r : core.requests()) {
        count += r.path.startsWith(prefix) ? 1 : 0;
    }
    return count;
}

StationHarness::~StationHarness()
{
    finish();
}

void StationHarness::storeSetup(const QString& url, std::optional<StationType> station,
                                std::optional<QString> token)
{
    FakePreferences& p = platform.preferences;
    p.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
    p.setText(QStringLiteral("server_url"), url);
    // An absent station or token writes nothing rather than an empty value, and does not clear one
    // stored earlier.
    if (station) {
        p.setText(QStringLiteral("station_type"), stationId(*station));
    }
    if (token) {
        platform.credentials.entries.insert(tokenKeyFor(url), *token);
    }
}

AppState& StationHarness::start()
{
    // Timings are handed over at construction, so a test that shortens a limit or stores a set-up
    // does it before calling start.
    state = std::make_unique<AppState>(platform.services(), timings);
    QCoro::waitFor(state->loadPreferences());
    return *state;
}

void StationHarness::finish()
{
    // Goes first, so that no living state reacts to the servers vanishing below.
    state.reset();
    // Requests the state left behind end when the peers go away; waiting for them
    // keeps one test's traffic out of the next.
    venue.core.stop();
    venue.watchdog.stop();
    waitForQuiet();
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

qsizetype liveReplies()
{
    // The access manager is the parent of the replies it creates, so a reply counts until it is
    // deleted, not just until it has finished. One released with deleteLater needs another turn of
    // the event loop, which waitUntil provides.
    return Http::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly).size();
}

std::string describeLiveReplies()
{
    std::string text;
    for (const QNetworkReply* reply :
         Http::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        text += reply->url().toString().toStdString() +
                (reply->isFinished() ? " finished" : " running") + "\n";
    }
    return text;
}

bool waitForQuiet(int timeoutMs)
{
    return waitUntil([] { return liveReplies() == 0; }, timeoutMs);
}

}  // namespace vorn::test
