/*
 * Answers the Core's HTTP API from a simulated event, turning a SimRequest into a SimResponse. A
 * request passes the path and pairing checks in handle(), lets the automatic flow catch up with
 * the clock, and is then matched against patterns by route(), which passes registration paths on
 * to a table of their own. Handlers call the event and translate its Json or Outcome into a status
 * and body, while JSON errors thrown on the way become a 400. Cloud state, lookup behaviour and
 * the operations switches are held here and decide which requests are refused. Routing relies on
 * the decoded segments and upper-case method that SimRequest::make() produces.
 */
#include "core_api.h"

#include "sim_images.h"

#include <QRegularExpression>
#include <QUrl>

#include <initializer_list>

namespace vorn::sim {

using json::toQString;
using json::toStd;

namespace {

const QString pairingMessage = QStringLiteral(
    "This device is not paired with this Core. Pair it again with the code shown on the Core.");

// Matches a request's path against a pattern of segments: "#" stands for a
// registration id, "*" for any one segment.
class Router {
public:
    // Keeps a reference, so the request must outlive the router.
    explicit Router(const SimRequest& request) : r_(request) {}

    // Compares the path first and the method last, so that a path match is remembered even when
    // the method differs. A paired device sending DELETE to /api/status fits the pattern {"api",
    // "status"}, gets false here, and ends up with a 405 from unmatched().
    bool on(const char* method, std::initializer_list<const char*> pattern)
    {
        if (static_cast<qsizetype>(pattern.size()) != r_.segments.size()) {
            return false;
        }
        qsizetype i = 0;
        for (const char* part : pattern) {
            const QString& segment = r_.segments[i++];
            if (std::string_view(part) == "#") {
                // The flag is false for text and for numbers beyond 64 bits, so "12" fits "#"
                // while "abc" does not.
                bool number = false;
                segment.toLongLong(&number);
                if (!number) {
                    return false;
                }
            } else if (std::string_view(part) != "*" && segment != QLatin1String(part)) {
                return false;
            }
        }
        pathKnown_ = true;
        return r_.method == QLatin1String(method);
    }

    // Nothing matched: 405 when the path exists for another method, else 404.
    SimResponse unmatched() const
    {
        return pathKnown_
                   ? SimResponse::error(405, "method_not_allowed",
                                        QStringLiteral("%1 is not allowed here.").arg(r_.method))
                   : SimResponse::error(404, "not_found",
                                        QStringLiteral("No such path: %1").arg(r_.path));
    }

private:
    const SimRequest& r_;
    // Stays set once any pattern has fitted the path, so unmatched() gives its full answer only
    // after all patterns have been tried.
    bool pathKnown_ = false;
};

// An array or a bare number is valid JSON but is thrown out here, so handlers can look up keys
// without checking the type again. The exception ends in handle() as a 400, unless the handler
// catches it first, as pair() does.
Json bodyOf(const SimRequest& request)
{
    Json body = json::parse(request.body);
    if (!body.is_object()) {
        throw JsonError("the body must be a JSON object");
    }
    return body;
}

// A missing key and a value that isn't a string both give an empty string, so callers test for
// emptiness and can't tell the two apart.
QString textIn(const Json& body, const char* key)
{
    const Json* value = json::given(body, key);
    return value && value->is_string() ? toQString(value->get<std::string>()) : QString();
}

// Maps the event's verdict to HTTP: an unknown target is 404, a move that doesn't fit the current
// state is 409, and a refusal leaves the switch for the 400 at the end.
SimResponse moved(const Outcome& outcome)
{
    switch (outcome.move) {
        case Move::done:
            return SimResponse::json(Json{{"ok", true}});
        case Move::notFound:
            return SimResponse::error(404, "not_found", outcome.message);
        case Move::noMove:
            return SimResponse::error(409, "no_move", outcome.message);
        case Move::refused:
            break;
    }
    return SimResponse::error(400, "bad_request", outcome.message);
}

// Checks the shape only, four, two and two digits with dashes, not whether the calendar has such a
// day.
bool isDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return pattern.match(text).hasMatch();
}

// Where the PIN form may send the browser back to: a path on this Core only.
QByteArray safeReturnPath(const QString& wanted)
{
    // Browsers read a leading "//" as another host and a backslash as a slash, and a line break
    // would end the Location header early. Each of these, like an empty value, falls back to the
    // status path.
    if (wanted.startsWith(u'/') && !wanted.startsWith(QStringLiteral("//")) &&
        !wanted.contains(u'\\') && !wanted.contains(u'\r') && !wanted.contains(u'\n')) {
        return wanted.toUtf8();
    }
    return "/api/status";
}

}  // namespace

// --- Requests and answers ----------------------------------------------------------------

SimRequest SimRequest::make(QString method, const QString& target, QByteArray body,
                            QByteArray contentType, std::optional<QByteArray> token)
{
    SimRequest r;
    // Router and isOpen() compare with upper-case names, so "get" has to become "GET" here.
    r.method = method.toUpper();
    // Only the first "?" splits the target, so a later one stays part of the query.
    const qsizetype queryStart = target.indexOf(u'?');
    r.path = queryStart < 0 ? target : target.left(queryStart);
    if (queryStart >= 0) {
        r.query = QUrlQuery(target.mid(queryStart + 1));
    }
    // Decoded one segment at a time, so that an encoded "/" in a code stays inside it.
    for (const QString& raw : r.path.split(u'/', Qt::SkipEmptyParts)) {
        // Empty parts have been skipped, so "/api//status/" gives the same two segments as
        // "/api/status". The path itself keeps its encoded form and serves for messages.
        r.segments.append(QUrl::fromPercentEncoding(raw.toUtf8()));
    }
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    r.token = std::move(token);
    return r;
}

// Returns nullopt only when the parameter is absent; "?date=" gives an empty string, which the
// date check then refuses.
std::optional<QString> SimRequest::queryValue(const QString& name) const
{
    if (!query.hasQueryItem(name)) {
        return std::nullopt;
    }
    // A literal "+" in a query means a space; an encoded one ("%2B") a plus.
    QString value = query.queryItemValue(name, QUrl::FullyEncoded);
    // Has to happen before decoding. "a+b%2Bc" first becomes "a b%2Bc" and then "a b+c"; the other
    // way round, the encoded plus would turn into a space too.
    value.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(value.toUtf8());
}

SimResponse SimResponse::json(const Json& body, int status)
{
    SimResponse r;
    r.status = status;
    r.body = json::dump(body);
    return r;
}

// The usual error shape, with a code for programs under "error" and words for people under
// "message". Operations endpoints send true under "error" instead, and entitlement refusals put
// the words there.
SimResponse SimResponse::error(int status, const char* code, const QString& message)
{
    return json(Json{{"error", code}, {"message", toStd(message)}}, status);
}

SimResponse SimResponse::png(const QByteArray& bytes)
{
    SimResponse r;
    r.body = bytes;
    r.contentType = "image/png";
    return r;
}

Json SimResponse::bodyJson() const
{
    return json::parse(body);
}

// --- The Core ---------------------------------------------------------------------------------

bool CoreApi::cloudUnreachable(const QString& state)
{
    // "reconnecting" is not listed, so lookups and check-ins go on working while the cloud is
    // being retried. Operations are stricter and demand "connected".
    return state == u"offline" || state == u"paused" || state == u"not_set_up";
}

// Keeps references to the clock and the registry, which must both outlive this object.
CoreApi::CoreApi(const Clock& clock, DeviceRegistry& devices, const SeedOptions& seed)
    : clock_(clock), devices_(devices)
{
    // Both stamps start at the present, so a cloud that goes down later always has a last sync
    // time to report.
    cloud_.changedAt = clock_.now();
    cloud_.lastConnectedAt = cloud_.changedAt;
    reseed(seed);
}

void CoreApi::reseed(const SeedOptions& seed)
{
    seed_ = seed;
    // The new event is filled before it replaces the old one, so event_ never points at a
    // half-seeded event.
    auto event = std::make_unique<SimEvent>(clock_);
    seedEvent(*event, seed);
    event_ = std::move(event);
    // A running flow starts afresh with the same options, because its progress belonged to the
    // event just replaced.
    if (flow_) {
        setFlow(flow_->options());
    }
}

// Passing nullopt stops the flow; options start a new one whose time counts from now.
void CoreApi::setFlow(std::optional<FlowOptions> options)
{
    flow_ = options ? std::make_unique<SimFlow>(std::move(*options), clock_.now()) : nullptr;
}

// The flow advances when asked, not on a timer here. handle() calls this before routing, so an
// answer already shows what should have happened by the clock's present time.
void CoreApi::catchUpFlow()
{
    if (flow_) {
        flow_->catchUp(*event_, clock_.now());
    }
}

void CoreApi::setCloud(const QString& state, const QString& message)
{
    // Must run while the old state is still stored. If the cloud was connected until 10:00 and is
    // then set offline, 10:00 is kept as the last contact and later reported as the last sync.
    if (cloud_.state == u"connected") {
        cloud_.lastConnectedAt = clock_.now();
    }
    // A new message for the same state leaves the stamp alone, so "offline_since" doesn't jump
    // forward.
    if (state != cloud_.state) {
        cloud_.changedAt = clock_.now();
    }
    cloud_.state = state;
    cloud_.message = message;
}

// The state "none" yields no block at all, and callers then leave out the "cloud" key instead of
// sending null.
std::optional<Json> CoreApi::cloudBlock() const
{
    if (cloud_.state == u"none") {
        return std::nullopt;
    }
    const QDateTime now = clock_.now();
    const bool connected = cloud_.state == u"connected";
    // A connected cloud claims a sync 45 seconds ago, so at 12:00:00 it reports 11:59:15 and keeps
    // moving with the clock. In other states the time stands still at the last contact.
    const QDateTime lastSync = connected ? now.addSecs(-45) : cloud_.lastConnectedAt;
    // The count also decides "last_error": reconnecting reports 2 and offline 6, each with an
    // error text, while the remaining states report 0 and null.
    int failures = 0;
    if (cloud_.state == u"reconnecting") {
        failures = 2;
    } else if (cloud_.state == u"offline") {
        failures = 6;
    }
    Json cloud = Json::object();
    cloud["state"] = toStd(cloud_.state);
    cloud["message"] = toStd(cloud_.message);
    cloud["last_sync_at"] = toStd(utcStamp(lastSync));
    cloud["last_schedule_at"] = toStd(utcStamp(lastSync));
    // An empty Json is null, so the key is present in each state but carries a time only when
    // offline.
    cloud["offline_since"] =
        cloud_.state == u"offline" ? Json(toStd(utcStamp(cloud_.changedAt))) : Json();
    cloud["failures"] = failures;
    cloud["last_error"] = failures > 0 ? Json("Timed out reaching Mirandel") : Json();
    cloud["checked_at"] = toStd(utcStamp(now));
    return cloud;
}

Json LookupBehaviour::toJson() const
{
    return Json{{"delay_ms", delayMs}, {"refusal", refusal ? Json(toStd(*refusal)) : Json()}};
}

// Only tells how long to hold the answer; the waiting is up to the caller. The path test repeats
// the lookup pattern in route(), so the two must change together.
std::chrono::milliseconds CoreApi::holdFor(const SimRequest& r) const
{
    const bool lookup = r.method == u"GET" && r.segments.size() == 3 &&
                        r.segments[0] == u"api" && r.segments[1] == u"reservations" &&
                        r.segments[2] == u"lookup";
    return std::chrono::milliseconds(lookup ? lookup_.delayMs : 0);
}

// An argument left empty keeps that switch as it was.
void CoreApi::setOperations(std::optional<bool> manager, std::optional<bool> training)
{
    manager_ = manager.value_or(manager_);
    training_ = training.value_or(training_);
}

// Lists what a device may ask for before it is paired, pairing itself included, since that is
// where the token comes from. The method counts too: without a token, POST to /api/status is
// answered with 401, not 405.
bool CoreApi::isOpen(const SimRequest& r)
{
    const QStringList& s = r.segments;
    if (s.size() == 2 && s[0] == u"api") {
        return (r.method == u"GET" && s[1] == u"status") ||
               (r.method == u"POST" && s[1] == u"pair");
    }
    if (s.size() == 3 && s[0] == u"api") {
        return (r.method == u"POST" && s[1] == u"device" && s[2] == u"pin") ||
               (r.method == u"GET" && s[1] == u"theme" &&
                (s[2] == u"logo" || s[2] == u"background"));
    }
    return false;
}

SimResponse CoreApi::handle(const SimRequest& request)
{
    // value(0) gives an empty string when there are no segments, so a request for "/" ends here as
    // a 404 without reading past the list.
    if (request.segments.value(0) != u"api") {
        return SimResponse::error(404, "not_found",
                                  QStringLiteral("No such path: %1").arg(request.path));
    }
    // Comes before routing, so an unpaired device gets the same 401 for an unknown path under /api
    // as for a real one.
    if (!isOpen(request) && !devices_.admits(request.token)) {
        return SimResponse::error(401, "pairing_required", pairingMessage);
    }
    // Open endpoints get this far without an admitted token, so the registry may be handed an
    // empty optional here.
    devices_.noteSeen(request.token);
    catchUpFlow();
    try {
        return route(request);
    } catch (const JsonError& error) {
        return SimResponse::error(
            400, "bad_request",
            QStringLiteral("Unreadable request: %1").arg(QString::fromUtf8(error.what())));
    } catch (const nlohmann::json::exception& error) {
        // Typed reads deeper down, such as get() on a value of the wrong type, throw the library's
        // own exceptions. Without this clause they would escape from handle().
        return SimResponse::error(
            400, "bad_request",
            QStringLiteral("Unreadable request: %1").arg(QString::fromUtf8(error.what())));
    }
}

// Tries the patterns from the top and returns at the first match. Indexing into the segments is in
// range only after on() has returned true, because the pattern's length fixes their number.
SimResponse CoreApi::route(const SimRequest& r)
{
    Router at(r);
    SimEvent& event = *event_;
    const QStringList& s = r.segments;

    if (at.on("GET", {"api", "status"})) {
        return status();
    }
    if (at.on("POST", {"api", "pair"})) {
        return pair(r);
    }
    if (at.on("POST", {"api", "device", "pin"})) {
        return stationPin(r);
    }
    if (at.on("GET", {"api", "theme", "logo"})) {
        return themeImage(true);
    }
    if (at.on("GET", {"api", "theme", "background"})) {
        return themeImage(false);
    }
    // Everything below this prefix is settled by the other function and its own router, including
    // 404 and 405. value(1) copes with a bare "/api".
    if (s.value(1) == u"registrations") {
        return registrationRoute(r);
    }
    if (at.on("GET", {"api", "queue", "*"})) {
        auto queue = event.queue(s[2]);
        if (!queue) {
            return SimResponse::error(404, "unknown_station",
                                      QStringLiteral("No station \"%1\".").arg(s[2]));
        }
        // Ties the device to the station whose queue it fetched, which registrationRoute() later
        // reads for start and advance. An unknown station has already returned, so it is never
        // noted.
        devices_.noteStation(r.token, s[2]);
        return SimResponse::json(*queue);
    }
    if (at.on("GET", {"api", "overview"})) {
        return SimResponse::json(event.overview());
    }
    if (at.on("GET", {"api", "handoff", "latest"})) {
        return SimResponse::json(event.latestHandoff(
            r.queryValue(QStringLiteral("station")).value_or(QStringLiteral("checkout"))));
    }
    if (at.on("GET", {"api", "schedule"})) {
        // An absent date is passed on as nullopt, while a present but malformed one is refused.
        const auto date = r.queryValue(QStringLiteral("date"));
        if (date && !isDate(*date)) {
            return SimResponse::error(400, "bad_request",
                                      QStringLiteral("The date must be YYYY-MM-DD."));
        }
        return SimResponse::json(event.schedule(date));
    }
    if (at.on("POST", {"api", "schedule", "refresh"})) {
        // There is nothing to fetch in the simulation, so the answer depends on the cloud state
        // alone.
        if (cloudUnreachable(cloud_.state)) {
            return cloudRefusal();
        }
        return SimResponse::json(Json{{"ok", true}});
    }
    for (const char* action : {"checkin", "arrive", "cancel"}) {
        if (at.on("POST", {"api", "schedule", action})) {
            return scheduleAction(r, QString::fromLatin1(action));
        }
    }
    if (at.on("GET", {"api", "reservations", "lookup"})) {
        return lookup(r);
    }
    if (at.on("GET", {"api", "catalog"})) {
        return SimResponse::json(event.documents().catalog);
    }
    if (at.on("GET", {"api", "catalog", "images", "*"})) {
        const auto& images = ImageLibrary::shared().catalogImages();
        const auto found = images.find(s[3]);
        return found != images.end()
                   ? SimResponse::png(found->second)
                   : SimResponse::error(404, "not_found", QStringLiteral("No image %1.").arg(s[3]));
    }
    if (at.on("GET", {"api", "nextcode"})) {
        return SimResponse::json(Json{{"code", toStd(event.nextCode())}});
    }
    if (at.on("GET", {"api", "config", "*"})) {
        const Documents& d = event.documents();
        if (s[2] == u"stations") {
            return SimResponse::json(d.stations);
        }
        if (s[2] == u"sections") {
            return SimResponse::json(d.sections);
        }
        if (s[2] == u"fields") {
            return SimResponse::json(d.fields);
        }
        if (s[2] == u"entitlements") {
            return SimResponse::json(d.entitlements);
        }
        if (s[2] == u"theme") {
            // With no current theme the answer is an empty object with status 200, not a 404.
            const Json* theme = currentTheme();
            return theme ? SimResponse::json(*theme) : SimResponse::json(Json::object());
        }
        if (s[2] == u"themes") {
            return SimResponse::json(Json{{"themes", d.themes}});
        }
        return at.unmatched();
    }
    if (at.on("GET", {"api", "entitlements", "*"})) {
        auto answer = event.entitlements(s[2]);
        if (auto* refusal = std::get_if<Outcome>(&answer)) {
            return SimResponse::json(Json{{"ok", false}, {"error", toStd(refusal->message)}}, 403);
        }
        return SimResponse::json(std::get<Json>(answer));
    }
    if (at.on("POST", {"api", "entitlements", "*", "add"})) {
        const Json body = bodyOf(r);
        // The amount goes to the event as raw JSON, null when missing, so that judging it stays in
        // one place.
        auto answer = event.addEntitlements(s[2], body.value("amount", Json()));
        // A plain refusal is answered with 400 and other outcomes with 403, whereas reading
        // entitlements above answers each refusal with 403.
        if (auto* refusal = std::get_if<Outcome>(&answer)) {
            return SimResponse::json(Json{{"ok", false}, {"error", toStd(refusal->message)}},
                                     refusal->move == Move::refused ? 400 : 403);
        }
        return SimResponse::json(std::get<Json>(answer));
    }
    if (at.on("GET", {"api", "operations", "capabilities"})) {
        // "cloud_ready" uses the same test as operationsRefusal(true), so it tells clients whether
        // a closure or a text would get past the cloud check.
        Json answer{{"manager", manager_},
                    {"training", training_},
                    {"cloud_ready", cloud_.state == u"connected"}};
        if (minuteChoices_) {
            answer["minute_choices"] = *minuteChoices_;
        }
        return SimResponse::json(answer);
    }
    if (at.on("GET", {"api", "operations", "blocks"})) {
        // Reading the blocks sends nothing out, so it needs a manager outside training mode but no
        // cloud.
        if (auto refusal = operationsRefusal(false)) {
            return *refusal;
        }
        return SimResponse::json(event.operationsBlocks());
    }
    if (at.on("POST", {"api", "operations", "closure"})) {
        return closeBlocks(r);
    }
    if (at.on("POST", {"api", "operations", "notify_person"})) {
        return notifyPerson(r);
    }
    if (at.on("GET", {"api", "idle", "images"})) {
        return idleList();
    }
    if (at.on("GET", {"api", "idle", "images", "*"})) {
        const auto& images = ImageLibrary::shared().idleImages();
        const auto found = images.find(s[3]);
        return found != images.end()
                   ? SimResponse::png(found->second)
                   : SimResponse::error(404, "not_found",
                                        QStringLiteral("No picture %1.").arg(s[3]));
    }
    return at.unmatched();
}

SimResponse CoreApi::registrationRoute(const SimRequest& r)
{
    Router at(r);
    SimEvent& event = *event_;
    const QStringList& s = r.segments;
    // Text that isn't a number gives 0, which does no harm because the id is used only after a
    // pattern with "#" has matched.
    const qint64 id = s.value(2).toLongLong();

    if (at.on("GET", {"api", "registrations"})) {
        const auto date = r.queryValue(QStringLiteral("date"));
        if (date && !isDate(*date)) {
            return SimResponse::error(400, "bad_request",
                                      QStringLiteral("The date must be YYYY-MM-DD."));
        }
        return SimResponse::json(event.registrations(date));
    }
    if (at.on("POST", {"api", "registrations"})) {
        return createRegistration(r);
    }
    if (at.on("POST", {"api", "registrations", "reorder"})) {
        return moved(event.reorder(bodyOf(r).value("ids", Json())));
    }
    if (at.on("GET", {"api", "registrations", "#"})) {
        const auto record = event.registration(id);
        return record ? SimResponse::json(*record)
                      : SimResponse::error(404, "not_found",
                                           QStringLiteral("No registration %1.").arg(id));
    }
    if (at.on("PUT", {"api", "registrations", "#"})) {
        auto updated = event.updateRegistration(id, bodyOf(r));
        if (auto* refusal = std::get_if<Outcome>(&updated)) {
            return moved(*refusal);
        }
        return SimResponse::json(std::get<Json>(updated));
    }
    // Two different 404s are possible: "not_found" when the registration doesn't exist, and
    // "no_order" when it exists without a pre-booked order.
    if (at.on("GET", {"api", "registrations", "#", "order"})) {
        if (!event.registration(id)) {
            return SimResponse::error(404, "not_found",
                                      QStringLiteral("No registration %1.").arg(id));
        }
        const auto order = event.order(id);
        return order ? SimResponse::json(*order)
                     : SimResponse::error(404, "no_order", QStringLiteral("No pre-booked order."));
    }
    // Comes from the registry, which learns it when the device fetches a queue; it can be empty
    // for a device that hasn't.
    const std::optional<QString> station = devices_.stationOf(r.token);
    // The entries capture local variables by reference and run only when their name matches, so
    // the table must not outlive this call. POST to /api/registrations/12/start runs
    // event.start(12, station) and none of the others.
    const std::pair<const char*, std::function<Outcome()>> moves[] = {
        {"checkin", [&] { return event.checkin(id); }},
        {"uncheckin", [&] { return event.uncheckin(id); }},
        {"start", [&] { return event.start(id, station); }},
        {"advance", [&] { return event.advance(id, station); }},
        {"retake", [&] { return event.retake(id); }},
        {"return", [&] { return event.returnToQueue(id); }},
        {"cancel", [&] { return event.cancel(id); }},
        {"restore", [&] { return event.restore(id); }},
    };
    for (const auto& [name, move] : moves) {
        if (at.on("POST", {"api", "registrations", "#", name})) {
            return moved(move());
        }
    }
    if (at.on("POST", {"api", "registrations", "#", "reassign"})) {
        const Json body = bodyOf(r);
        const QString target = textIn(body, "station");
        // Also catches a "station" that isn't a string, since textIn() returns that as empty.
        if (target.isEmpty()) {
            return SimResponse::error(400, "bad_request",
                                      QStringLiteral("\"station\" is required."));
        }
        return moved(event.reassign(id, target));
    }
    if (at.on("POST", {"api", "registrations", "#", "catalog-selection"})) {
        return moved(event.setCatalogSelection(id, bodyOf(r)));
    }
    return at.unmatched();
}

SimResponse CoreApi::status() const
{
    const Documents& d = event_->documents();
    Json answer = Json::object();
    answer["event_name"] = toStd(d.eventName);
    answer["location_name"] = toStd(d.locationName);
    answer["version"] = "core-sim";
    answer["server_time"] = toStd(utcStamp(clock_.now()));
    if (auto cloud = cloudBlock()) {
        answer["cloud"] = *cloud;
    }
    return SimResponse::json(answer);
}

// Catches the body error itself, so that the device is told which JSON to send instead of getting
// the general message from handle(). A missing code or name reaches the registry as an empty
// string.
SimResponse CoreApi::pair(const SimRequest& r)
{
    Json body;
    try {
        body = bodyOf(r);
    } catch (const JsonError&) {
        return SimResponse::error(
            400, "bad_request", QStringLiteral("Send the pairing code as JSON: {\"code\": ...}."));
    }
    const DeviceRegistry::Pairing pairing =
        devices_.pair(textIn(body, "code"), textIn(body, "name"));
    if (pairing.token) {
        return SimResponse::json(
            Json{{"token", toStd(*pairing.token)}, {"device_id", pairing.deviceId}});
    }
    // Both refusals carry the registry's own words; the status tells a wrong code (403) from a
    // lockout after too many attempts (429).
    return pairing.locked ? SimResponse::error(429, "too_many_attempts", pairing.message)
                          : SimResponse::error(403, "invalid_code", pairing.message);
}

SimResponse CoreApi::stationPin(const SimRequest& r)
{
    // A form post; "+" stands for a space in form encoding.
    QByteArray form = r.body;
    // Done before the fields are split and decoded, so a plus typed by the user and sent as "%2B"
    // survives.
    form.replace('+', ' ');
    const QUrlQuery fields(QString::fromUtf8(form));
    const QString pin = fields.queryItemValue(QStringLiteral("pin"), QUrl::FullyDecoded);
    const QString back = fields.queryItemValue(QStringLiteral("return"), QUrl::FullyDecoded);
    SimResponse answer;
    answer.contentType = "text/html; charset=utf-8";
    // The answers are HTML because a browser shows them. Only an accepted PIN sends a Location
    // header; the other two cases stay on a plain message.
    switch (devices_.checkPin(pin)) {
        case DeviceRegistry::PinCheck::accepted:
            answer.status = 302;
            answer.headers.append({"Location", safeReturnPath(back)});
            answer.body = "<p>PIN accepted.</p>";
            break;
        case DeviceRegistry::PinCheck::refused:
            answer.status = 403;
            answer.body = "<p>Incorrect PIN.</p>";
            break;
        case DeviceRegistry::PinCheck::locked:
            answer.status = 429;
            answer.body = "<p>Too many wrong PINs. Wait half a minute and try again.</p>";
            break;
    }
    return answer;
}

// The pointer leads into the event's documents and dies with them, so use it at once and don't
// keep it across reseed(). It is null when no theme has the current id.
const Json* CoreApi::currentTheme() const
{
    const Documents& d = event_->documents();
    for (const Json& theme : d.themes) {
        if (textIn(theme, "id") == d.currentThemeId) {
            return &theme;
        }
    }
    return nullptr;
}

SimResponse CoreApi::themeImage(bool logo) const
{
    const Json* theme = currentTheme();
    // Only a boolean true counts: a missing flag, or the string "true", gives a 404. The picture
    // itself comes from the shared library and is the same for each theme that has one.
    const Json* has = theme ? json::given(*theme, logo ? "hasLogo" : "hasBackground") : nullptr;
    if (!has || !has->is_boolean() || !has->get<bool>()) {
        return SimResponse::error(404, "not_found",
                                  QStringLiteral("This theme has no such image."));
    }
    const ImageLibrary& images = ImageLibrary::shared();
    return SimResponse::png(logo ? images.logo() : images.background());
}

SimResponse CoreApi::createRegistration(const SimRequest& r)
{
    // The result is one of three: a conflict with existing bookings, which are listed in a 409, a
    // refusal translated by moved(), or the new record with 201.
    auto created = event_->createRegistration(bodyOf(r));
    if (auto* conflict = std::get_if<BookingConflict>(&created)) {
        Json answer = Json::object();
        answer["error"] = "booking_found";
        answer["message"] = conflict->bookings.size() > 1
                                ? "This guest has bookings today."
                                : "This guest already has a booking today.";
        answer["bookings"] = conflict->bookings;
        return SimResponse::json(answer, 409);
    }
    if (auto* refusal = std::get_if<Outcome>(&created)) {
        return moved(*refusal);
    }
    return SimResponse::json(std::get<Json>(created), 201);
}

// Callers check cloudUnreachable() first, so the state here is one of its three values. Offline,
// for instance, gives the error "cloud_offline" and the reason "offline".
SimResponse CoreApi::cloudRefusal() const
{
    Json answer = Json::object();
    answer["error"] = toStd(QStringLiteral("cloud_") + cloud_.state);
    answer["message"] =
        "Mirandel can't be reached right now, so this booking can't be checked here. Check the "
        "customer's confirmation email.";
    answer["reason"] = toStd(cloud_.state);
    if (auto cloud = cloudBlock()) {
        answer["cloud"] = *cloud;
    }
    return SimResponse::json(answer, 503);
}

// An unreachable cloud is reported before the simulated refusal, so the refusal shows only while
// lookups would otherwise work.
SimResponse CoreApi::lookup(const SimRequest& r) const
{
    if (cloudUnreachable(cloud_.state)) {
        return cloudRefusal();
    }
    if (lookup_.refusal) {
        Json answer = Json::object();
        answer["error"] = "lookup_refused";
        answer["message"] = toStd(*lookup_.refusal);
        answer["reason"] = "simulated";
        if (auto cloud = cloudBlock()) {
            answer["cloud"] = *cloud;
        }
        return SimResponse::json(answer, 503);
    }
    const QString q = r.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
    // An absent "by" is an empty optional and compares unequal, so the search is by name only when
    // asked for.
    const bool byName = r.queryValue(QStringLiteral("by")) == QStringLiteral("name");
    // The length is taken after trimming, so "ab " counts as two characters and gives an empty
    // list with status 200, without asking the event.
    const Json found = q.size() < 3 ? Json::array() : event_->lookupReservations(q, byName);
    return SimResponse::json(Json{{"reservations", found}});
}

SimResponse CoreApi::scheduleAction(const SimRequest& r, const QString& action)
{
    const QString code = textIn(bodyOf(r), "confirmation_code");
    // Trimming serves the blank test only; the code goes to the event as it was sent. The test
    // comes before the cloud check, so a missing code is a 400 even when offline.
    if (code.trimmed().isEmpty()) {
        return SimResponse::error(400, "bad_request",
                                  QStringLiteral("\"confirmation_code\" is required."));
    }
    // Only check-in depends on the cloud; arrive and cancel go ahead in any cloud state.
    if (action == u"checkin") {
        if (cloudUnreachable(cloud_.state)) {
            return cloudRefusal();
        }
        return moved(event_->scheduleCheckin(code));
    }
    // Whatever isn't "checkin" or "arrive" is treated as a cancel, which relies on route() passing
    // just its three names.
    return moved(action == u"arrive" ? event_->scheduleArrive(code) : event_->scheduleCancel(code));
}

// The first failed check decides, in the order manager, training, cloud: an unapproved device in
// training mode gets the 403, not the 409. For the cloud, "reconnecting" already counts as not
// ready.
std::optional<SimResponse> CoreApi::operationsRefusal(bool needsCloud) const
{
    if (!manager_) {
        return SimResponse::json(
            Json{{"error", true}, {"message", "This device is not approved as a manager."}}, 403);
    }
    if (training_) {
        return SimResponse::json(
            Json{{"error", true}, {"message", "Operations are disabled in training mode."}}, 409);
    }
    if (needsCloud && cloud_.state != u"connected") {
        return SimResponse::json(
            Json{{"error", true}, {"message", "Cloud sync is not ready, so nothing can be sent."}},
            503);
    }
    return std::nullopt;
}

SimResponse CoreApi::closeBlocks(const SimRequest& r)
{
    if (auto refusal = operationsRefusal(true)) {
        return *refusal;
    }
    const Json body = bodyOf(r);
    auto closed = event_->closeBlocks(body);
    if (auto* refusal = std::get_if<Outcome>(&closed)) {
        return SimResponse::json(Json{{"error", true}, {"message", toStd(refusal->message)}}, 400);
    }
    const Json& answer = std::get<Json>(closed);
    // Recorded only after the event has accepted the closure, so the outbox holds no refused ones.
    // Reading with [] from a constant object requires the key to be there, as for "block_ids" and
    // "customer_message"; "reason_code" may be missing and then becomes null.
    outbox_.push_back(Json{{"at", toStd(utcStamp(clock_.now()))},
                           {"kind", "closure"},
                           {"block_ids", body["block_ids"]},
                           {"reason_code", body.value("reason_code", Json())},
                           {"customer_message", body["customer_message"]},
                           {"closed", answer["closed"]},
                           {"affected", answer["affected"]}});
    return SimResponse::json(answer);
}

// No text leaves the simulator: a request that passes every check is noted in the outbox and
// confirmed with the person's name. The kind is checked first, then the minutes, then the person,
// and the first failure is the one reported.
SimResponse CoreApi::notifyPerson(const SimRequest& r)
{
    if (auto refusal = operationsRefusal(true)) {
        return *refusal;
    }
    const Json body = bodyOf(r);
    const QString kind = textIn(body, "kind");
    const Json minutes = body.value("minutes", Json());
    const auto refuse = [](int status, const char* message) {
        return SimResponse::json(Json{{"error", true}, {"message", message}}, status);
    };
    if (kind != u"behind" && kind != u"ahead" && kind != u"ready") {
        return refuse(400, "The message kind must be behind, ahead or ready.");
    }
    // A missing value is null and fails here, as does 5.0, which JSON reads as a floating-point
    // number. Zero is accepted.
    if (!minutes.is_number_integer() || minutes.get<qint64>() < 0) {
        return refuse(400, "The minutes must be a whole number.");
    }
    const QString syncId = textIn(body, "sync_id");
    const auto person = event_->personWithSyncId(syncId);
    if (!person) {
        return refuse(404, "No customer with that sync ID.");
    }
    outbox_.push_back(Json{{"at", toStd(utcStamp(clock_.now()))},
                           {"kind", "text"},
                           {"sync_id", toStd(syncId)},
                           {"name", toStd(*person)},
                           {"message_kind", toStd(kind)},
                           {"minutes", minutes}});
    return SimResponse::json(Json{
        {"error", false}, {"message", toStd(QStringLiteral("Text sent to %1.").arg(*person))}});
}

SimResponse CoreApi::idleList() const
{
    const ImageLibrary& images = ImageLibrary::shared();
    Json list = Json::array();
    for (const auto& [name, bytes] : images.idleImages()) {
        list.push_back(Json{
            {"name", toStd(name)}, {"size", bytes.size()}, {"modified", toStd(images.modified())}});
    }
    return SimResponse::json(Json{{"images", list}});
}

}  // namespace vorn::sim
