/*
 * Drives an ApiService over HTTP against a FakeCore, which answers by method and path and logs the
 * requests it receives. A test sets the answers first, runs an operation to its end with run() or
 * failureOf(), and then checks both the outcome and the log. The main distinction throughout is
 * between a refusal by the Core, an answer that cannot be read and a failure to reach the Core,
 * since operations turn these into different values or exceptions. The last part starts several
 * operations at once to check that a time limit ends its own requests and leaves others alone.
 */
#include "services/api_service.h"
#include "services/timed_requests.h"

#include "fake_core.h"
#include "fake_platform.h"
#include "models/cloud_status.h"
#include "qt_printers.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace vorn;
using namespace vorn::test;
using namespace std::chrono_literals;

namespace {

// Runs an operation to its end. A request that hangs fails the test and is aborted,
// so that the test ends.
template <class T>
T run(QCoro::Task<T> task)
{
    // The timer is local, so it ends with this call and cannot fire into a later operation. It
    // fires while runTask is waiting, which works because the wait lets events through.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        ADD_FAILURE() << "a request hung";
        // Aborting a reply finishes it with an error, so the task waiting for it ends too. All
        // requests of the shared manager are aborted, because the guard cannot tell which one
        // hangs.
        for (QNetworkReply* reply : Http::manager().findChildren<QNetworkReply*>()) {
            reply->abort();
        }
    });
    // Well above the longest delay awaited through run() here, which is 1.5 s.
    guard.start(10s);
    return runTask(std::move(task));
}

// An operation whose result does not matter here.
template <class T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    // Gives operations with different result types one common type, so that they fit in one table.
    // An exception still passes through the co_await, which the pairing cases depend on.
    co_await std::move(task);
}

// Empty text counts as ASCII, as all_of is true for an empty range.
bool isAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

template <class E, class T>
std::optional<E> failureOf(QCoro::Task<T> task)
{
    // Gives a copy of the expected exception, or none if the operation succeeded. An exception of
    // another type is not caught and fails the test, so none does not hide a wrong kind of
    // failure.
    try {
        run(std::move(task));
    } catch (const E& e) {
        return e;
    }
    return std::nullopt;
}

// Starts the Core inside a member initializer. The ApiService takes its address on construction,
// and that address has to belong to a Core that is already listening.
QString startedBaseUrl(FakeCore& core)
{
    core.start();
    return core.baseUrl();
}

Json pairingDemandBody()
{
    return Json{{"error", "pairing_required"}};
}

// The smallest record these tests use for a guest. The status can be set because a walk-in's
// follow-up steps depend on it.
Json registrationJson(qint64 id, const char* status = "registered")
{
    return Json{{"id", id}, {"first_name", "Ann"}, {"last_name", "Lee"}, {"status", status}};
}

class ApiServiceTest : public ::testing::Test {
protected:
    // The one request the Core got.
    RecordedRequest only()
    {
        // A wrong count is reported, but the method still has to return something. For an empty
        // log it gives a blank record, so the checks that follow fail normally instead of reading
        // past the end.
        const auto log = core.requests();
        EXPECT_EQ(log.size(), 1);
        return log.isEmpty() ? RecordedRequest{} : log.first();
    }

    // Lists requests in the order of arrival, which is how the tests check follow-up steps. The
    // query is not part of the text, so tests that care about it look at the log itself.
    QStringList methodsAndPaths() const
    {
        QStringList out;
        for (const RecordedRequest& r : core.requests()) {
            out.append(r.method + u' ' + r.path);
        }
        return out;
    }

    // Must stay declared before `api`: members are built in this order, and the initializer of
    // `api` starts this Core. They are destroyed in reverse, so the service goes before the Core
    // and the clock it was built with.
    FakeCore core;
    FakeClock clock;
    ApiService api{startedBaseUrl(core), QStringLiteral("tok"), clock};
};

// --- The common request procedure ------------------------------------------------

TEST_F(ApiServiceTest, QueryValuesTravelEncodedAndArriveExactly)
{
    // Most values break a particular shortcut in encoding. A raw "+" may be read as a blank,
    // "&by=email" would become a second parameter, "#1" would be cut off as a fragment and a bare
    // "%" would look like an escape.
    const QStringList values = {
        "2026-12-16", "Anna Maria Lee", "a+b", "x&by=email", "Zoë 🎅", "100% #1",
    };
    for (const QString& value : values) {
        // Clears the log so that the count of two holds for each value separately.
        core.reset();
        core.answer("GET", "/api/registrations", FakeAnswer::json(Json::array()));
        core.answer("GET", "/api/reservations/lookup", FakeAnswer::json(Json::object()));
        run(api.getRegistrations(value));
        run(api.lookupReservations(value, false));

        const auto log = core.requests();
        ASSERT_EQ(log.size(), 2) << value.toStdString();
        EXPECT_EQ(log[0].path, "/api/registrations");
        // Exactly one item shows that the "&" inside "x&by=email" did not split the value.
        EXPECT_EQ(log[0].query.queryItems().size(), 1) << value.toStdString();
        EXPECT_EQ(log[0].queryValue("date"), value);
        EXPECT_EQ(log[1].query.queryItems().size(), 1) << value.toStdString();
        EXPECT_EQ(log[1].queryValue("q"), value);
        for (const RecordedRequest& r : log) {
            // Takes the query as it was sent, before any decoding. The decoded checks above could
            // pass for a form that another server reads differently.
            const QString query = r.target.mid(r.target.indexOf(u'?') + 1);
            // Nothing a server could read another way: no blank, "+", "#" or non-ASCII.
            EXPECT_FALSE(query.contains(u' ') || query.contains(u'+') || query.contains(u'#'))
                << r.target.toStdString();
            EXPECT_TRUE(isAscii(query)) << r.target.toStdString();
        }
    }
}

// The same service is used before and after the change, so a new token setting has to apply from
// the next request on. Without a token the header is missing altogether and not sent empty.
TEST_F(ApiServiceTest, DeviceTokenIsSentOnlyWhileSet)
{
    core.answer("GET", "/api/status", FakeAnswer::json({{"event_name", "Santa"}}));
    run(api.getStatus());
    api.setToken(std::nullopt);
    run(api.getStatus());

    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].header("X-Device-Token"), "tok");
    EXPECT_FALSE(log[1].hasHeader("X-Device-Token"));
}

TEST_F(ApiServiceTest, JsonBodiesAreUtf8JsonWithTheirContentType)
{
    core.answer("PUT", "/api/registrations/5", FakeAnswer::json(registrationJson(5)));
    Json fields = {{"first_name", "Zoë"}, {"notes", "🎅 \"quoted\""}};
    ASSERT_TRUE(run(api.updateRegistration(5, fields)));

    const RecordedRequest put = only();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.header("Content-Type"), "application/json");
    EXPECT_EQ(put.body, QByteArray(R"({"first_name":"Zoë","notes":"🎅 \"quoted\""})"));
}

// The explicit length of 0 tells the server that no body follows, so it does not wait for one. If
// the request did hang, the guard in run() would fail the test.
TEST_F(ApiServiceTest, APostWithoutBodySendsNoBodyNoContentTypeAndDoesNotHang)
{
    core.answer("POST", "/api/registrations/5/checkin", FakeAnswer::empty(200));
    EXPECT_TRUE(run(api.move(StageMove::checkIn, 5)));

    const RecordedRequest post = only();
    EXPECT_TRUE(post.body.isEmpty());
    EXPECT_FALSE(post.hasHeader("Content-Type"));
    EXPECT_EQ(post.header("Content-Length"), "0");
}

TEST_F(ApiServiceTest, EveryRequestOpensItsOwnConnection)
{
    // No answers are set, as the outcome of the two calls does not matter here, only how they were
    // connected.
    run(api.move(StageMove::checkIn, 1));
    run(api.getSchedule(std::nullopt));
    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].header("Connection").toLower(), "close");
    EXPECT_EQ(log[1].header("Connection").toLower(), "close");
    // Different client ports show that two connections were really opened, whatever the header
    // says.
    EXPECT_NE(log[0].remotePort, log[1].remotePort);
}

TEST_F(ApiServiceTest, AnAnswerCutShortIsATransportFailureNotATruncatedRecord)
{
    FakeAnswer cut = FakeAnswer::json(Json::array({registrationJson(1), registrationJson(2)}));
    // For a body like [{...},{...}] this keeps everything up to and including the comma between
    // the records. A reader that made do with what it got could report a list of one guest, so the
    // operation has to fail instead.
    cut.cutAfter = cut.body.indexOf("},{") + 2;  // the first record whole, then nothing
    core.answer("GET", "/api/registrations", cut);
    EXPECT_THROW(run(api.getRegistrations(std::nullopt)), TransportError);

    // The status alone would make this action return false. Since the body broke off after 3
    // bytes, the answer as a whole does not count and the call throws.
    FakeAnswer cutError = FakeAnswer::json({{"error", "booking_found"}}, 500);
    cutError.cutAfter = 3;
    core.answer("POST", "/api/registrations/1/advance", cutError);
    EXPECT_THROW(run(api.move(StageMove::advance, 1)), TransportError);
}

// An action returns false when the Core refuses, but throws when there is no Core to answer, so a
// caller can tell the two apart.
TEST_F(ApiServiceTest, AnUnreachableCoreIsATransportFailure)
{
    core.stop();
    EXPECT_THROW(run(api.move(StageMove::checkIn, 1)), TransportError);
    EXPECT_THROW(run(api.getStatus()), TransportError);
}

// --- The pairing check -------------------------------------------------------------

TEST_F(ApiServiceTest, PairingRequiredComesOutOfEveryKindOfOperation)
{
    struct Case {
        Json body;
        QString message;
    };
    // The Core's message is passed on if it is text. A number or a missing message gives the fixed
    // sentence, and the demand is still recognised.
    const QList<Case> cases = {
        {{{"error", "pairing_required"}, {"message", "Pair this Mac again."}},
         "Pair this Mac again."},
        {{{"error", "pairing_required"}, {"message", 7}}, "This device must be paired."},
        {{{"error", "pairing_required"}}, "This device must be paired."},
    };
    // One operation for each way of handling an answer. Several of them would otherwise turn a bad
    // status into false, none or an error of their own, so the pairing check has to come before
    // that handling.
    const QList<std::pair<const char*, std::function<QCoro::Task<void>()>>> operations = {
        {"action", [this]() { return discard(api.move(StageMove::checkIn, 1)); }},
        {"object", [this]() { return discard(api.getStatus()); }},
        {"list", [this]() { return discard(api.getQueue("camera")); }},
        {"none for bad status", [this]() { return discard(api.getSchedule({})); }},
        {"lookup", [this]() { return discard(api.lookupReservations("Lee", true)); }},
        {"walk-in", [this]() { return discard(api.createWalkIn(Json::object())); }},
    };
    for (const Case& c : cases) {
        // Set as the default answer because the operations below ask different paths.
        core.setDefaultAnswer(FakeAnswer::json(c.body, 401));
        for (const auto& [name, operation] : operations) {
            const auto demand = failureOf<PairingRequiredException>(operation());
            ASSERT_TRUE(demand) << name << " " << c.body.dump();
            EXPECT_EQ(demand->message(), c.message) << name;
        }
    }
}

TEST_F(ApiServiceTest, AnyOther401IsAnOrdinaryAnswer)
{
    // Near misses of a pairing demand: a web page, another error word, the demand inside an array,
    // the demand one level too deep, and an empty body. Only an object whose own "error" is that
    // text counts.
    for (const FakeAnswer& answer :
         {FakeAnswer::html("<h1>401 Unauthorized</h1>", 401),
          FakeAnswer::json({{"error", "unauthorized"}, {"message", "no"}}, 401),
          FakeAnswer::json(Json::array({{{"error", "pairing_required"}}}), 401),
          FakeAnswer::json({{"error", {{"code", "pairing_required"}}}}, 401),
          FakeAnswer::empty(401)}) {
        core.setDefaultAnswer(answer);
        SCOPED_TRACE(answer.body.toStdString());
        // Each kind of operation falls back to its ordinary handling of a bad answer: an action
        // gives false, a list read throws for the wrong content and an optional read gives none.
        EXPECT_FALSE(run(api.move(StageMove::checkIn, 1)));
        EXPECT_THROW(run(api.getQueue("camera")), JsonError);
        EXPECT_FALSE(run(api.getOrder(1)));
    }
    // Kept out of the loop because an object read ignores the status: some of the bodies above are
    // JSON objects and would be read as a status. A web page is not JSON at all, so it fails.
    core.setDefaultAnswer(FakeAnswer::html("<h1>401 Unauthorized</h1>", 401));
    EXPECT_THROW(run(api.getStatus()), JsonError);
}

// --- Operations ------------------------------------------------------------------------

TEST_F(ApiServiceTest, ActionsPostToTheirPathsAndSucceedExactlyFor2xx)
{
    // No body in a case means that the request must have neither a body nor a content type.
    struct Case {
        const char* path;
        std::function<QCoro::Task<bool>(ApiService&)> call;
        std::optional<Json> body;
    };
    const QList<Case> cases = {
        {"/api/registrations/42/advance",
         [](ApiService& a) { return a.move(StageMove::advance, 42); }, {}},
        {"/api/registrations/42/reassign", [](ApiService& a) { return a.reassign(42, "camera"); },
         Json{{"station", "camera"}}},
        {"/api/registrations/reorder",
         [](ApiService& a) {
             return a.reorder({3, 1, 2});
         },
         Json{{"ids", {3, 1, 2}}}},
        {"/api/schedule/refresh", [](ApiService& a) { return a.refreshSchedule(); }, {}},
        {"/api/schedule/checkin", [](ApiService& a) { return a.scheduleCheckin("AB12"); },
         Json{{"confirmation_code", "AB12"}}},
        {"/api/schedule/arrive", [](ApiService& a) { return a.scheduleArrive("AB12"); },
         Json{{"confirmation_code", "AB12"}}},
        {"/api/schedule/cancel", [](ApiService& a) { return a.scheduleCancel("AB12"); },
         Json{{"confirmation_code", "AB12"}}},
    };
    for (const Case& c : cases) {
        // Both edges of the success range are included: 299 still succeeds and 300 does not. 503
        // is left out because scheduleCheckin throws for it instead of returning false.
        for (int status : {200, 204, 299, 300, 404, 409, 500}) {
            SCOPED_TRACE(std::string(c.path) + " " + std::to_string(status));
            // Needed in each round, since only() expects a single request in the log.
            core.reset();
            core.answer("POST", c.path, FakeAnswer::json({{"ok", true}}, status));
            EXPECT_EQ(run(c.call(api)), status >= 200 && status <= 299);
            const RecordedRequest r = only();
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.path, c.path);
            if (c.body) {
                EXPECT_EQ(r.json(), *c.body);
                EXPECT_EQ(r.header("Content-Type"), "application/json");
            } else {
                EXPECT_TRUE(r.body.isEmpty());
                EXPECT_FALSE(r.hasHeader("Content-Type"));
            }
        }
    }
}

// A 503 means that the booking service behind the Core is down, which staff must be able to tell
// from a refused code. The error word and the message arrive unchanged.
TEST_F(ApiServiceTest, ScheduleCheckinRaisesCloudUnavailableFor503Only)
{
    core.answer(
        "POST", "/api/schedule/checkin",
        FakeAnswer::json({{"error", "cloud_offline"}, {"message", "Mirandel is down"}}, 503));
    const auto failure = failureOf<CloudUnavailableException>(api.scheduleCheckin("AB12"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error(), "cloud_offline");
    EXPECT_EQ(failure->message(), "Mirandel is down");
}

TEST_F(ApiServiceTest, ReadsAndJsonOperationsAskTheirPaths)
{
    using Call = std::function<QCoro::Task<void>(ApiService&)>;
    // None of the object reads needs this key or complains about it, so an object without any
    // known key is readable and leaves the defaults.
    const Json object = {{"k", 1}};
    const QList<std::tuple<const char*, Json, Call>> reads = {
        {"/api/status", object, [](ApiService& a) { return discard(a.getStatus()); }},
        {"/api/queue/camera", Json::array({registrationJson(1)}),
         [](ApiService& a) { return discard(a.getQueue("camera")); }},
        {"/api/registrations", Json::array(),
         [](ApiService& a) { return discard(a.getRegistrations(std::nullopt)); }},
        {"/api/registrations/7", registrationJson(7),
         [](ApiService& a) { return discard(a.getRegistration(7)); }},
        {"/api/overview", object, [](ApiService& a) { return discard(a.getOverview()); }},
        {"/api/config/stations", object,
         [](ApiService& a) { return discard(a.getConfigStations()); }},
        {"/api/config/sections", object,
         [](ApiService& a) { return discard(a.getConfigSections()); }},
        {"/api/config/fields", object, [](ApiService& a) { return discard(a.getConfigFields()); }},
        {"/api/config/entitlements", object,
         [](ApiService& a) { return discard(a.getConfigEntitlements()); }},
        {"/api/config/theme", object, [](ApiService& a) { return discard(a.getConfigTheme()); }},
    };
    for (const auto& [path, answer, call] : reads) {
        SCOPED_TRACE(path);
        core.reset();
        core.answer("GET", path, FakeAnswer::json(answer));
        run(call(api));
        const RecordedRequest r = only();
        EXPECT_EQ(r.method, "GET");
        // Compares the whole target, so a stray query would fail too. For example,
        // getRegistrations without a date must not send an empty "date".
        EXPECT_EQ(r.target, path);
        EXPECT_TRUE(r.body.isEmpty());
    }

    core.reset();
    core.setDefaultAnswer(FakeAnswer::json(object));
    // An answer of 200 without known keys gives the default result, which is not an error. The
    // next test sends similar bodies with a bad status and expects the opposite.
    EXPECT_EQ(run(api.declareBlocksClosure({4, 5}, "Sorry", "weather")), ClosureResult{});
    EXPECT_EQ(run(api.sendPersonNotification("running_late", 15, "s-9")), NotificationResult{});
    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].path, "/api/operations/closure");
    EXPECT_EQ(log[0].body,
              R"({"block_ids":[4,5],"customer_message":"Sorry","reason_code":"weather"})");
    EXPECT_EQ(log[1].path, "/api/operations/notify_person");
    // The body names the person first, although the call takes the kind and the minutes before the
    // id.
    EXPECT_EQ(log[1].body, R"({"sync_id":"s-9","kind":"running_late","minutes":15})");

    // The object and list reads fail on the wrong shape, whatever the status.
    core.reset();
    core.answer("GET", "/api/status", FakeAnswer::json(Json::array()));
    core.answer("GET", "/api/queue/camera", FakeAnswer::json(Json::object()));
    EXPECT_THROW(run(api.getStatus()), JsonError);
    EXPECT_THROW(run(api.getQueue("camera")), JsonError);
    // A readable object is accepted even with status 500. Callers of these reads therefore learn
    // nothing about the status from the result.
    core.answer("GET", "/api/status", FakeAnswer::json({{"event_name", "Santa"}}, 500));
    EXPECT_EQ(run(api.getStatus()).eventName, "Santa");
}

TEST_F(ApiServiceTest, RefusedOperationsNeverReadAsDone)
{
    // A refused closure closed nothing; the Core's words come along when it gave any.
    core.answer("POST", "/api/operations/closure",
                FakeAnswer::json({{"error", true}, {"message", "Not a manager."}}, 403));
    const auto refused = failureOf<MessageError>(api.declareBlocksClosure({1}, "Sorry", "other"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), "Not a manager.");
    // The body holds no error and no message, so the status alone has to turn this into a failure.
    core.answer("POST", "/api/operations/closure", FakeAnswer::json(Json::object(), 500));
    EXPECT_THROW(run(api.declareBlocksClosure({1}, "Sorry", "other")), MessageError);

    // A refused text is an error even when the answer does not say so.
    core.answer("POST", "/api/operations/notify_person", FakeAnswer::json(Json::object(), 500));
    // Unlike the closure this does not throw; the failure is in the result, whose first member is
    // set although the body was an empty object.
    EXPECT_EQ(run(api.sendPersonNotification("ready", 0, "s-1")), (NotificationResult{true, {}}));
}

TEST_F(ApiServiceTest, LookupSkipsShortQueriesAndAsksByNameOnlyWhenTold)
{
    // Blanks at the ends are removed before counting, so these six characters are a query of two
    // and too short. "Lee" below has three and is sent.
    EXPECT_TRUE(run(api.lookupReservations("  ab  ", true)).isEmpty());
    EXPECT_TRUE(core.requests().isEmpty());

    core.answer("GET", "/api/reservations/lookup",
                FakeAnswer::json(
                    {{"reservations", {{{"confirmation_code", "AB12"}, {"first_name", "Ann"}}}}}));
    const auto matches = run(api.lookupReservations("  Lee ", false));
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].confirmationCode, "AB12");
    run(api.lookupReservations(" Ann Lee", true));

    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    // Comparing the full target shows the trimmed value and also that "by" is missing when the
    // search is not by name.
    EXPECT_EQ(log[0].target, "/api/reservations/lookup?q=Lee");
    EXPECT_EQ(log[1].queryValue("q"), "Ann Lee");
    EXPECT_EQ(log[1].queryValue("by"), "name");
}

TEST_F(ApiServiceTest, LookupFailuresAreCloudUnavailable)
{
    struct Case {
        FakeAnswer answer;
        QString error;
        QString messagePart;
    };
    // Taken from the exception itself, so that a change of wording there does not break this test.
    const QString badAnswer = CloudUnavailableException::badAnswer().message();
    // Three groups: a usable message is trimmed and passed on; a blank or missing one is replaced
    // by text built from the status; and a 200 whose content has the wrong shape becomes
    // "bad_answer". Even 201 with a proper list is a failure here.
    const QList<Case> cases = {
        {FakeAnswer::json({{"error", "cloud_offline"}, {"message", " Mirandel is down "}}, 503),
         "cloud_offline", "Mirandel is down"},
        {FakeAnswer::json({{"message", "   "}}, 503), "http_503", "(error 503)"},
        {FakeAnswer::html("<h1>oops</h1>", 500), "http_500", "(error 500)"},
        {FakeAnswer::json({{"reservations", Json::array()}}, 201), "http_201", "(error 201)"},
        {FakeAnswer::text("not json"), "bad_answer", badAnswer},
        {FakeAnswer::json(Json::array()), "bad_answer", badAnswer},
        {FakeAnswer::json({{"reservations", 3}}), "bad_answer", badAnswer},
        {FakeAnswer::json({{"reservations", {1}}}), "bad_answer", badAnswer},
        {FakeAnswer::json({{"reservations", {{{"first_name", 5}}}}}), "bad_answer", badAnswer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.body.toStdString());
        core.answer("GET", "/api/reservations/lookup", c.answer);
        const auto failure =
            failureOf<CloudUnavailableException>(api.lookupReservations("Lee", false));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->error(), c.error);
        EXPECT_TRUE(failure->message().contains(c.messagePart)) << failure->message().toStdString();
    }

    // A missing or null list means that nothing matched. It must not look like an outage.
    for (const Json& empty : {Json::object(), Json{{"reservations", nullptr}}}) {
        core.answer("GET", "/api/reservations/lookup", FakeAnswer::json(empty));
        EXPECT_TRUE(run(api.lookupReservations("Lee", false)).isEmpty());
    }
}

TEST_F(ApiServiceTest, CatalogSelectionSendsChosenAddonsInOrder)
{
    const QString path = "/api/registrations/8/catalog-selection";
    core.answer("POST", path, FakeAnswer::empty(200));
    // The add-on with quantity 0 is dropped, and the others keep the order given, 11 before 10,
    // without being sorted by id.
    EXPECT_TRUE(run(api.setCatalogSelection(8, 3, {{12, 0}, {11, 2}, {10, 1}})));
    // Without a package the key is left out and not sent as null. With no add-on left, an empty
    // list is still sent.
    EXPECT_TRUE(run(api.setCatalogSelection(8, std::nullopt, {{12, 0}})));

    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].body, R"({"package_id":3,"addons":[{"addon_id":11,"quantity":2},)"
                           R"({"addon_id":10,"quantity":1}]})");
    EXPECT_EQ(log[1].body, R"({"addons":[]})");
}

TEST_F(ApiServiceTest, CreateRegistrationGivesTheRecordABookingMatchOrNothing)
{
    const Json body = {{"first_name", "Ann"}, {"phone", "5551234"}};
    core.answer("POST", "/api/registrations", FakeAnswer::json(registrationJson(9), 201));
    const auto created = run(api.createRegistration(body));
    ASSERT_TRUE(created);
    EXPECT_EQ(created->id, 9);
    EXPECT_EQ(only().json(), body);

    // The booking with id 0 is dropped because it could not be acted on, which leaves one match,
    // the one with id 4.
    core.answer("POST", "/api/registrations",
                FakeAnswer::json({{"error", "booking_found"},
                                  {"message", "Booked at 3 pm"},
                                  {"bookings", {{{"id", 0}}, {{"id", 4}, {"code", "AB12"}}}}},
                                 409));
    const auto found = failureOf<BookingFoundException>(api.createRegistration(body));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->message(), "Booked at 3 pm");
    ASSERT_EQ(found->bookings().size(), 1);
    EXPECT_EQ(found->bookings()[0].id, 4);

    // No prompt makes sense in these cases: no booking with a usable id is left, the status is not
    // 409, or the answer is a web page. The create then counts as failed and gives none.
    for (const FakeAnswer& refused :
         {FakeAnswer::json(
              {{"error", "booking_found"}, {"bookings", {{{"id", 0}}, Json::object()}}}, 409),
          FakeAnswer::json({{"error", "booking_found"}, {"bookings", {{{"id", 4}}}}}, 500),
          FakeAnswer::html("<h1>Server Error</h1>", 500)}) {
        core.answer("POST", "/api/registrations", refused);
        EXPECT_EQ(run(api.createRegistration(body)), std::nullopt) << refused.body.toStdString();
    }
}

TEST_F(ApiServiceTest, WalkInIsCheckedInOnlyWhenRegisteredAndStartedAlways)
{
    // Clears the log on each call, so that each list of paths below belongs to one walk-in.
    const auto walkIn = [this](const FakeAnswer& created) {
        core.reset();
        core.answer("POST", "/api/registrations", created);
        return run(api.createWalkIn(Json{{"first_name", "Ann"}}));
    };

    // A guest who is already checked in goes straight to the start, without a second check-in.
    EXPECT_EQ(walkIn(FakeAnswer::json(registrationJson(3, "checked_in")))->id, 3);
    EXPECT_EQ(methodsAndPaths(),
              QStringList({"POST /api/registrations", "POST /api/registrations/3/start"}));

    // The follow-up answers are not examined (here both are refused with 404).
    EXPECT_EQ(walkIn(FakeAnswer::json(registrationJson(3, "registered")))->status, "registered");
    EXPECT_EQ(methodsAndPaths(),
              QStringList({"POST /api/registrations", "POST /api/registrations/3/checkin",
                           "POST /api/registrations/3/start"}));

    // With no record there is no id for a follow-up, so the create is the only request.
    EXPECT_EQ(walkIn(FakeAnswer::empty(500)), std::nullopt);
    EXPECT_EQ(methodsAndPaths(), QStringList({"POST /api/registrations"}));

    core.answer("POST", "/api/registrations",
                FakeAnswer::json({{"error", "booking_found"}, {"bookings", {{{"id", 4}}}}}, 409));
    // The booking match must come through createWalkIn unchanged, because the caller needs the
    // bookings to ask which one is meant.
    EXPECT_TRUE(failureOf<BookingFoundException>(api.createWalkIn(Json::object())));
}

TEST_F(ApiServiceTest, CheckInBookingRestoresOrChecksInThenMayStart)
{
    struct Case {
        const char* action;
        bool andStart;
        int firstStatus;
        bool result;
        QStringList sent;
    };
    // The booking's action chooses the first step, restore or check-in. Starting is tried only
    // when it was asked for and the first step succeeded, as the two refused cases show.
    const QList<Case> cases = {
        {"return_to_queue",
         true,
         200,
         true,
         {"POST /api/registrations/4/restore", "POST /api/registrations/4/start"}},
        {"return_to_queue", false, 204, true, {"POST /api/registrations/4/restore"}},
        {"check_in",
         true,
         200,
         true,
         {"POST /api/registrations/4/checkin", "POST /api/registrations/4/start"}},
        {"check_in", false, 200, true, {"POST /api/registrations/4/checkin"}},
        {"check_in", true, 409, false, {"POST /api/registrations/4/checkin"}},
        {"return_to_queue", true, 500, false, {"POST /api/registrations/4/restore"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.firstStatus));
        core.reset();
        core.answer("POST", "/api/registrations/4/restore", FakeAnswer::empty(c.firstStatus));
        core.answer("POST", "/api/registrations/4/checkin", FakeAnswer::empty(c.firstStatus));
        // The start is refused in every case, yet the result stays true where the first step
        // succeeded. The return value speaks for that first step alone.
        core.answer("POST", "/api/registrations/4/start", FakeAnswer::empty(500));
        const FoundBooking booking{.id = 4, .action = c.action};
        EXPECT_EQ(run(api.checkInBooking(booking, c.andStart)), c.result);
        EXPECT_EQ(methodsAndPaths(), c.sent);
    }
}

TEST_F(ApiServiceTest, TestCustomerNamesFollowTheClock)
{
    core.answer("POST", "/api/registrations", FakeAnswer::json(registrationJson(1), 201));
    // 1700000002004 ms: 4 by the millisecond, 2 by the second.
    clock.current = QDateTime::fromMSecsSinceEpoch(1700000002004LL);
    run(api.createTestCustomer());
    // Less than a second later, by 996 ms, the name is a different one. As it depends on the clock
    // and not on chance, the test can expect exact text.
    clock.current = QDateTime::fromMSecsSinceEpoch(1700000003000LL);
    run(api.createTestCustomer());

    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].body, R"({"first_name":"Checky","last_name":"Sampleton","phone":"0000000000",)"
                           R"("group_size":1,"code":"__TEST__","notes":"__VORN_TEST__",)"
                           R"("source_type":1})");
    EXPECT_EQ(log[1].json()["first_name"], "Testy");
    EXPECT_EQ(log[1].json()["last_name"], "Tester");
}

TEST_F(ApiServiceTest, ScheduleOnlyFor200AndDateOnlyWhenGiven)
{
    core.answer("GET", "/api/schedule", FakeAnswer::json({{"has_schedule", true}}));
    const auto schedule = run(api.getSchedule(std::nullopt));
    ASSERT_TRUE(schedule);
    EXPECT_TRUE(schedule->hasSchedule);
    run(api.getSchedule(QStringLiteral("2026-12-16")));
    const auto log = core.requests();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0].target, "/api/schedule");
    EXPECT_EQ(log[1].target, "/api/schedule?date=2026-12-16");

    // Here 201 counts as no schedule although the body is a readable one, which is stricter than
    // the actions, where any 2xx is a success.
    for (int status : {201, 404, 500}) {
        core.answer("GET", "/api/schedule", FakeAnswer::json({{"has_schedule", true}}, status));
        EXPECT_EQ(run(api.getSchedule(std::nullopt)), std::nullopt) << status;
    }
}

TEST_F(ApiServiceTest, ReadsThatMayBeAbsentGiveNoneForABadStatus)
{
    // One answer of 404 for all six operations. Four give none, while the handoff and the blocks
    // give an empty value, so their callers have no missing case to handle.
    core.setDefaultAnswer(FakeAnswer::json({{"error", "not_found"}}, 404));
    EXPECT_EQ(run(api.getOrder(3)), std::nullopt);
    EXPECT_EQ(run(api.getCatalog()), std::nullopt);
    EXPECT_EQ(run(api.updateRegistration(3, Json{{"notes", "x"}})), std::nullopt);
    EXPECT_EQ(run(api.getNextCode()), std::nullopt);
    EXPECT_EQ(run(api.getLatestHandoff("checkout")), Handoff{});
    EXPECT_EQ(run(api.getOperationsBlocks()), OperationsBlocks{});
    EXPECT_EQ(methodsAndPaths(),
              QStringList({"GET /api/registrations/3/order", "GET /api/catalog",
                           "PUT /api/registrations/3", "GET /api/nextcode",
                           "GET /api/handoff/latest", "GET /api/operations/blocks"}));
    // The handoff is the fifth request, at index 4. The list of paths above leaves out queries, so
    // the station is checked separately.
    EXPECT_EQ(core.requests()[4].queryValue("station"), "checkout");

    core.reset();
    // 201 is accepted for an order, unlike for a schedule. The total arrives as the text "12.50"
    // and is read as the number 12.5.
    core.answer("GET", "/api/registrations/3/order",
                FakeAnswer::json({{"id", 1}, {"total", "12.50"}}, 201));
    core.answer("GET", "/api/catalog", FakeAnswer::json({{"enabled", true}}));
    const Json handoff = {{"has_handoff", true}, {"registration_id", 3}, {"timestamp", "t1"}};
    core.answer("GET", "/api/handoff/latest", FakeAnswer::json(handoff));
    core.answer("GET", "/api/operations/blocks", FakeAnswer::json({{"blocks", Json::array()}}));
    EXPECT_EQ(run(api.getOrder(3))->total, 12.5);
    EXPECT_TRUE(run(api.getCatalog())->enabled);
    EXPECT_EQ(run(api.getLatestHandoff("checkout")),
              (Handoff{true, 3, QStringLiteral("t1")}));
    EXPECT_EQ(run(api.getOperationsBlocks()), OperationsBlocks{});
}

TEST_F(ApiServiceTest, NextCodeIsTheTextUnderCodeOn200)
{
    // A code has to be text: the number 17 is not converted but gives none, just like a null or a
    // missing key.
    const QList<std::pair<FakeAnswer, std::optional<QString>>> cases = {
        {FakeAnswer::json({{"code", "A17"}}), "A17"},
        {FakeAnswer::json({{"code", nullptr}}), std::nullopt},
        {FakeAnswer::json(Json::object()), std::nullopt},
        {FakeAnswer::json({{"code", 17}}), std::nullopt},
        {FakeAnswer::json({{"code", "A17"}}, 201), std::nullopt},
    };
    for (const auto& [answer, code] : cases) {
        core.answer("GET", "/api/nextcode", answer);
        EXPECT_EQ(run(api.getNextCode()), code) << answer.body.toStdString();
    }
}

TEST_F(ApiServiceTest, ThemesAreTheListUnderThemes)
{
    const Json themes = Json::array({{{"id", "classic"}}, {{"id", "frost"}}});
    core.answer("GET", "/api/config/themes", FakeAnswer::json({{"themes", themes}}));
    const QList<ServerTheme> offered = run(api.getConfigThemes());
    ASSERT_EQ(offered.size(), 2);
    EXPECT_EQ(offered[1].id, "frost");
    // A Core that offers no themes may leave the key out or send null; both give an empty list.
    for (const Json& none : {Json::object(), Json{{"themes", nullptr}}}) {
        core.answer("GET", "/api/config/themes", FakeAnswer::json(none));
        EXPECT_TRUE(run(api.getConfigThemes()).isEmpty());
    }
    // A value that is present but of the wrong kind is an error, as is a list whose entries are
    // not objects.
    for (const Json& bad : {Json{{"themes", "classic"}}, Json{{"themes", {1, 2}}}}) {
        core.answer("GET", "/api/config/themes", FakeAnswer::json(bad));
        EXPECT_THROW(run(api.getConfigThemes()), JsonError) << bad.dump();
    }
}

TEST_F(ApiServiceTest, AnEntitlementCodeIsOnePathSegmentWhateverItHolds)
{
    const QString prefix = "/api/entitlements/";
    core.setDefaultAnswer(FakeAnswer::json({{"ok", true}}));
    // Codes that would change the path if put in as they are. "%2E%2E" must have its percent signs
    // escaped again so that it arrives as typed and not as two dots. "..." is allowed, since only
    // one or two dots have a special meaning in a path.
    for (const QString& code : QStringList{"A12", "a/b", "...", "?x=1", "%2F", "%2E%2E",
                                           "two words", "Zoë", "#top", "../../status", "a;b"}) {
        SCOPED_TRACE(code.toStdString());
        core.reset();
        core.setDefaultAnswer(FakeAnswer::json({{"ok", true}}));
        EXPECT_TRUE(run(api.getEntitlements(code)).ok);
        EXPECT_TRUE(run(api.addEntitlements(code, 3)).ok);

        const auto log = core.requests();
        ASSERT_EQ(log.size(), 2);
        const QString segment = log[0].target.mid(prefix.size());
        EXPECT_TRUE(log[0].target.startsWith(prefix)) << log[0].target.toStdString();
        // Checked on the target as sent, where a stray "/", "?" or "#" would end the segment
        // early.
        EXPECT_FALSE(segment.contains(u'/') || segment.contains(u'?') || segment.contains(u'#') ||
                     segment == u"." || segment == u"..")
            << log[0].target.toStdString();
        // Decoding once has to give back the very same code, so it was neither altered nor encoded
        // twice.
        EXPECT_EQ(QUrl::fromPercentEncoding(segment.toLatin1()), code);
        EXPECT_EQ(log[0].method, "GET");
        EXPECT_EQ(log[1].method, "POST");
        // Reading and adding must encode the code alike; otherwise entitlements could be added
        // under another code than the one shown.
        EXPECT_EQ(log[1].target, prefix + segment + "/add");
        EXPECT_EQ(log[1].json(), Json({{"amount", 3}}));
    }
}

TEST_F(ApiServiceTest, ACodeThatCannotBeAPathSegmentIsNeverSent)
{
    // Qt resolves dot segments however they are encoded: ".." would reach "/api/add".
    for (const QString& code : QStringList{"", ".", ".."}) {
        EXPECT_THROW(run(api.getEntitlements(code)), TransportError) << code.toStdString();
        EXPECT_THROW(run(api.addEntitlements(code, 1)), TransportError) << code.toStdString();
    }
    EXPECT_TRUE(core.requests().isEmpty());
}

TEST_F(ApiServiceTest, CapabilitiesFallBackToNothingOnAnyFailure)
{
    // Minute choices are cut to whole numbers, 10.7 to 10. The two flags missing from the body
    // read as false.
    const Json manager = {{"manager", true}, {"minute_choices", {5, 10.7}}};
    core.answer("GET", "/api/operations/capabilities", FakeAnswer::json(manager, 200));
    EXPECT_EQ(run(api.getOperationsCapabilities()),
              (OperationsCapabilities{true, false, false, {5, 10}}));

    // Even a pairing demand gives empty capabilities here and does not throw, unlike in the
    // operations above. Whatever goes wrong, the station then offers no manager functions.
    for (const FakeAnswer& answer : {FakeAnswer::json(manager, 500), FakeAnswer::text("garbage"),
                                     FakeAnswer::json(pairingDemandBody(), 401)}) {
        core.answer("GET", "/api/operations/capabilities", answer);
        EXPECT_EQ(run(api.getOperationsCapabilities()), OperationsCapabilities{});
    }
    core.stop();
    EXPECT_EQ(run(api.getOperationsCapabilities()), OperationsCapabilities{});
}

TEST_F(ApiServiceTest, CapabilitiesThatSaySomethingUnreadableFail)
{
    // These answers are proper JSON with status 200 but hold values of the wrong type, such as the
    // text "yes" for a flag. They throw, while text that is not JSON falls back to nothing in the
    // test above.
    for (const Json& unreadable :
         {Json{{"manager", "yes"}}, Json{{"minute_choices", "5"}}, Json{{"minute_choices", {"5"}}}}) {
        core.answer("GET", "/api/operations/capabilities", FakeAnswer::json(unreadable));
        EXPECT_THROW(run(api.getOperationsCapabilities()), JsonError) << unreadable.dump();
    }
}

// --- Pairing and the station PIN ------------------------------------------------------

TEST_F(ApiServiceTest, PairingStoresTheTokenAndSendsNoneItself)
{
    core.answer("POST", "/api/pair", FakeAnswer::json({{"token", "fresh-token"}}));
    // The fixture's service already has the token "tok", and the pairing request must still go out
    // without one. The new token is both returned and kept, so the next request carries it with no
    // further call.
    EXPECT_EQ(run(api.pair("12345678", "Front Desk")), "fresh-token");
    EXPECT_EQ(api.token(), "fresh-token");

    const RecordedRequest r = only();
    EXPECT_FALSE(r.hasHeader("X-Device-Token"));
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, R"({"code":"12345678","name":"Front Desk"})");

    core.answer("GET", "/api/status", FakeAnswer::json(Json::object()));
    run(api.getStatus());
    EXPECT_EQ(core.requests().last().header("X-Device-Token"), "fresh-token");
}

TEST_F(ApiServiceTest, RefusedPairingCarriesTheCoresMessageOrTheFixedOne)
{
    const QString fixed = "Pairing failed. Try a new code.";
    // Only status 200 with a text token pairs the device, so a token sent with 201 is refused. The
    // pairing demand in the last case comes out as a refused code too, not as
    // PairingRequiredException.
    const QList<std::pair<FakeAnswer, QString>> cases = {
        {FakeAnswer::json({{"ok", true}}), fixed},
        {FakeAnswer::json({{"token", 5}}), fixed},
        {FakeAnswer::json({{"token", "t"}}, 201), fixed},
        {FakeAnswer::json({{"message", "That code has expired."}}, 403), "That code has expired."},
        {FakeAnswer::json({{"error", "bad_code"}, {"message", 4}}, 400), fixed},
        {FakeAnswer::json({{"error", "pairing_required"}, {"message", "Pair first"}}, 401),
         "Pair first"},
    };
    for (const auto& [answer, message] : cases) {
        core.answer("POST", "/api/pair", answer);
        const auto refusal = failureOf<PairingCodeException>(api.pair("12345678", "Desk"));
        ASSERT_TRUE(refusal) << answer.body.toStdString();
        EXPECT_EQ(refusal->message(), message);
        // A refused attempt must leave the old token in place, or a mistyped code would unpair a
        // working station.
        EXPECT_EQ(api.token(), "tok");
    }

    // An answer that is not a JSON object is a failure to talk, not a refused code.
    for (const FakeAnswer& answer :
         {FakeAnswer::html("<h1>Bad Gateway</h1>", 502), FakeAnswer::text("token")}) {
        core.answer("POST", "/api/pair", answer);
        EXPECT_THROW(run(api.pair("12345678", "Desk")), std::runtime_error);
    }
    core.stop();
    EXPECT_THROW(run(api.pair("12345678", "Desk")), TransportError);
}

TEST_F(ApiServiceTest, StationPinIsAcceptedOnlyByTheRedirect)
{
    // The answer to an accepted PIN is a redirect to the "return" address. The target gets an
    // answer as well, so a client that followed the redirect would succeed there and show up as a
    // second request.
    FakeAnswer accepted = FakeAnswer::empty(302);
    accepted.headers = {{"Location", "/api/status"}};
    core.answer("POST", "/api/device/pin", accepted);
    core.answer("GET", "/api/status", FakeAnswer::json({{"ok", true}}));
    EXPECT_TRUE(run(api.verifyStationPIN("12 34&x=1")));

    const RecordedRequest r = only();  // the redirect is not followed
    // This is a form and not JSON. The PIN's blank, "&" and "=" are escaped as %20, %26 and %3D,
    // so "x=1" cannot become a field of its own.
    EXPECT_EQ(r.body, "pin=12%2034%26x%3D1&return=%2Fapi%2Fstatus");
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(r.hasHeader("X-Device-Token"));

    // A plain 200 saying "ok" is not enough, and a pairing demand counts as a wrong PIN here
    // instead of being thrown.
    for (const FakeAnswer& refused : {FakeAnswer::json({{"ok", true}}, 200), FakeAnswer::empty(204),
                                      FakeAnswer::html("<h1>Wrong PIN</h1>", 403),
                                      FakeAnswer::json({{"error", "pairing_required"}}, 401)}) {
        core.answer("POST", "/api/device/pin", refused);
        EXPECT_FALSE(run(api.verifyStationPIN("1234"))) << refused.status;
    }
    core.stop();
    // An unreachable Core gives false as well, so a caller cannot tell it from a wrong PIN by the
    // result.
    EXPECT_FALSE(run(api.verifyStationPIN("1234")));
}

TEST_F(ApiServiceTest, NoCookieOutlivesItsRequest)
{
    // An accepted PIN must not leave a session behind for later requests.
    FakeAnswer accepted = FakeAnswer::empty(302);
    // Both answers try to set a cookie for the whole site. The order PIN, status, status, PIN
    // gives each cookie later requests on which it would be sent if it were kept.
    accepted.headers = {{"Location", "/api/status"}, {"Set-Cookie", "session=manager; Path=/"}};
    core.answer("POST", "/api/device/pin", accepted);
    FakeAnswer status = FakeAnswer::json(Json::object());
    status.headers = {{"Set-Cookie", "other=1; Path=/"}};
    core.answer("GET", "/api/status", status);

    ASSERT_TRUE(run(api.verifyStationPIN("1234")));
    run(api.getStatus());
    run(api.getStatus());
    EXPECT_TRUE(run(api.verifyStationPIN("1234")));
    for (const RecordedRequest& r : core.requests()) {
        EXPECT_FALSE(r.hasHeader("Cookie"))
            << r.path.toStdString() << ": " << r.header("Cookie").toStdString();
    }
}

// --- Time limits -------------------------------------------------------------------------

// The paths of the requests the app still has under way.
QStringList pathsUnderWay()
{
    // A finished reply that was told to delete itself stays a child of the manager until its
    // deferred delete is handled. Handling those first leaves the requests that are really under
    // way.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList paths;
    for (const QNetworkReply* reply : Http::manager().findChildren<QNetworkReply*>()) {
        paths.append(reply->url().path());
    }
    return paths;
}

QCoro::Task<int> loadThree(ApiService& api)
{
    // A QCoro task starts running when it is called, so all three requests are out before the
    // first co_await. The awaits below only collect the answers.
    auto queue = api.getQueue("camera");
    auto registrations = api.getRegistrations(std::nullopt);
    auto overview = api.getOverview();
    const auto q = co_await std::move(queue);
    const auto r = co_await std::move(registrations);
    co_await std::move(overview);
    // The sum of both list sizes lets a test see that each answer arrived: one record in each
    // gives 2.
    co_return static_cast<int>(q.size() + r.size());
}

// The three reads under one limit; `passed` tells whether the limit ended them.
QCoro::Task<int> loadThreeWithin(ApiService& api, Millis limit, bool* passed)
{
    // Lives in the coroutine's frame and so lasts as long as the work. The requests are made
    // inside the callable given to start(), which is how they come under the limit.
    TimedRequests requests(limit);
    try {
        auto work = requests.start([&] { return loadThree(api); });
        co_return co_await std::move(work);
    } catch (const TransportError&) {
        *passed = requests.passed();
        // Passes the failure on after noting its cause. `passed` is written only on this path, so
        // the caller sets it to false beforehand.
        throw;
    }
}

TEST_F(ApiServiceTest, ATimeLimitAbortsItsOwnRequestsOnlyAndFailsSoonAfterTheLimit)
{
    // The delays are far apart: the limit passes at 300 ms, the status answers come after 1.5 s
    // and the lists after 5 s. The queue is answered at once, so one of the three limited requests
    // can be finished when the limit ends the other two.
    FakeAnswer slowList = FakeAnswer::json(Json::array());
    slowList.delay = 5s;
    // Still outstanding when the limit passes, answered well before the slow lists.
    FakeAnswer slowStatus = FakeAnswer::json({{"event_name", "Santa"}});
    slowStatus.delay = 1500ms;
    core.answer("GET", "/api/queue/camera", FakeAnswer::json(Json::array()));
    core.answer("GET", "/api/registrations", slowList);
    core.answer("GET", "/api/overview", slowList);
    core.answer("GET", "/api/status", slowStatus);

    // Requests of other code, started before and after the limited work.
    auto before = api.getStatus();
    QElapsedTimer elapsed;
    elapsed.start();
    bool passed = false;
    auto limited = loadThreeWithin(api, 300ms, &passed);
    auto after = api.getStatus();

    EXPECT_THROW(runTask(std::move(limited)), TransportError);
    EXPECT_TRUE(passed);
    // Ending before the lists could answer shows that the limit cut the wait short. The wide
    // margin above 300 ms leaves room for a slow machine.
    EXPECT_LT(elapsed.elapsed(), 4500);  // not after the slow answers (5 s)
    const QStringList underWay = pathsUnderWay();
    EXPECT_FALSE(underWay.contains("/api/registrations")) << underWay.join(' ').toStdString();
    EXPECT_FALSE(underWay.contains("/api/overview"));
    // One status request was started before the limited work and one after it. Both must still be
    // waiting, as an abort of everything on the shared manager would have ended them.
    EXPECT_EQ(underWay.count("/api/status"), 2) << "the others' requests go on";

    // Waiting for both to finish shows that they were not merely still listed but get their full
    // answers.
    EXPECT_EQ(run(std::move(before)).eventName, "Santa");
    EXPECT_EQ(run(std::move(after)).eventName, "Santa");
}

TEST_F(ApiServiceTest, WorkInsideTheLimitKeepsItsResultAndAFailureIsNotTheLimit)
{
    core.answer("GET", "/api/queue/camera", FakeAnswer::json(Json::array({registrationJson(1)})));
    core.answer("GET", "/api/registrations", FakeAnswer::json(Json::array({registrationJson(2)})));
    core.answer("GET", "/api/overview", FakeAnswer::json(Json::object()));
    bool passed = false;
    // One record in the queue and one in the registrations add up to 2, well within the limit.
    EXPECT_EQ(runTask(loadThreeWithin(api, 2s, &passed)), 2);

    core.stop();
    // A stopped Core raises the same exception type as a passed limit, so `passed` is the only way
    // for a caller to tell them apart.
    EXPECT_THROW(runTask(loadThreeWithin(api, 2s, &passed)), TransportError);
    EXPECT_FALSE(passed) << "refused at once, long before the limit";
}

TEST(ApiServiceDate, TodayIsTheLocalDateZeroPadded)
{
    FakeClock clock;
    // Nothing is sent in this test, so the address need not lead anywhere; the date comes from the
    // clock alone.
    const ApiService api("http://127.0.0.1:1", std::nullopt, clock);
    // Month and day are padded to two digits, but the year is not padded to four, as 999 shows.
    const QList<std::pair<QDate, QString>> cases = {
        {{2027, 1, 5}, "2027-01-05"}, {{2026, 12, 16}, "2026-12-16"}, {{999, 3, 4}, "999-03-04"}};
    for (const auto& [date, text] : cases) {
        // One second before local midnight. In a time zone behind UTC, a date taken in UTC would
        // already be the next day, so a mix-up would show there.
        clock.current = QDateTime(date, QTime(23, 59, 59));
        EXPECT_EQ(api.todayDateString(), text);
    }
}

}  // namespace
