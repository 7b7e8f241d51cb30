/*
 * Sends the Core its HTTP requests and turns the JSON answers into records, or into a bool where
 * only acceptance matters. Calls go through request(), except pairing and the PIN check, which
 * send requests without the token. request() throws on a pairing demand but returns other refusals
 * as they are, so the caller above it decides what a refusal becomes: an empty optional, a default
 * record, false or an exception. Bodies are mostly read through one shared decoder_; registration
 * lists, the schedule and the catalog give it a key, so an unchanged answer is not read twice.
 */
#include "services/api_service.h"

#include "services/core_wire.h"
#include "services/network_util.h"

#include <QUrl>

namespace vorn {

using namespace json;
using namespace wire;
// g++ 12 rejects QStringLiteral inside braced lists in coroutines; u""_s works.
using namespace Qt::Literals::StringLiterals;

namespace {

// The Core's own words for a refusal ("message", else a text "error"), or nothing.
QString refusalMessage(const HttpResponse& r)
{
    // A refusal may carry no JSON at all, so a JsonError counts as "no words given" and the caller
    // gets an empty string. The same happens when "error" is present but is not text, such as
    // true.
    try {
        const Json body = objectBody(r);
        if (auto message = textIfText(given(body, "message"))) {
            return *message;
        }
        return textIfText(given(body, "error")).value_or(QString());
    } catch (const JsonError&) {
        return {};
    }
}

}  // namespace

ApiService::ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock)
    : Backend(clock), session_(std::move(baseUrl), std::move(token))
{
}

ApiService::~ApiService() = default;

// Encodes a caller's text so that it stays one segment of the path: "A/7" becomes "A%2F7" and
// cannot add a level of its own.
QString ApiService::pathSegment(const QString& text)
{
    // QUrl decodes "%2E" and Qt resolves dot segments before sending, so "." and
    // ".." would walk the path whatever their encoding; an empty segment would
    // name the collection instead of one of its members.
    if (text.isEmpty() || text == u"." || text == u"..") {
        // Thrown before anything is sent, and as a TransportError, so callers handle it as they
        // would a failed request. The callers are coroutines, so it surfaces where their task is
        // awaited.
        throw TransportError("not usable as a path segment: \"" + text.toStdString() + '"');
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// --- The common request procedure ---------------------------------------------

QCoro::Task<HttpResponse> ApiService::request(QByteArray method, QString path, QueryItems query,
                                              std::optional<Json> body)
{
    // The path must arrive already encoded by pathSegment() where it holds outside text; nothing
    // is escaped at this point.
    QNetworkRequest req = session_.request(path, query);
    QByteArray payload;
    // No body and an empty object differ: without one there is neither content type nor payload,
    // while an empty object is sent as {}.
    if (body) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = dump(*body);
    }
    HttpResponse response = co_await Http::send(std::move(req), method, payload);
    // A 401 is thrown only when its body holds a pairing demand. Another 401 goes back like any
    // status, so callers must still check the status themselves.
    if (response.status == 401) {
        if (auto demand = pairingDemand(response.body)) {
            throw *demand;
        }
    }
    co_return response;
}

// For requests whose answer matters only as accepted or not: the body is dropped and a refusal is
// false. Transport failures and pairing demands still throw, so false means the Core did answer.
QCoro::Task<bool> ApiService::action(QString path, std::optional<Json> body)
{
    const HttpResponse response = co_await request("POST", std::move(path), {}, std::move(body));
    co_return isSuccess(response.status);
}

// The status is not consulted: the body alone decides the result, and one that cannot be read as
// an object throws.
QCoro::Task<Json> ApiService::getObject(QString path)
{
    const HttpResponse r = co_await request("GET", std::move(path));
    Json object = co_await readObject(r.body);
    co_return object;
}

// The callers here leave out the key, and with an empty key the decoder keeps no digest and reads
// the body in full. A body of 4096 bytes or more, or one arriving while others wait, is read on
// the decoder's thread.
QCoro::Task<Json> ApiService::readObject(QByteArray body, QString key)
{
    // objectBody() takes a whole response while the decoder passes bytes alone, so they are
    // wrapped with a status of 200. The real status has to be checked before this point.
    std::function<Json(const QByteArray&)> read = [](const QByteArray& bytes) {
        return objectBody(HttpResponse{200, bytes, {}});
    };
    auto decoded = decoder_.decode(std::move(key), std::move(body), std::move(read));
    Json object = co_await std::move(decoded);
    co_return object;
}

QCoro::Task<QList<Registration>> ApiService::getRegistrationList(QString path, QueryItems query)
{
    // The key names the full question, path and query, as in "/api/registrations&date=D". Without
    // the query, answers for different dates would share one entry and overwrite each other's
    // digest. It is built first because path and query are moved into the request below.
    QString key = path;
    for (const auto& [name, value] : std::as_const(query)) {
        key += u'&' + name + u'=' + value;
    }
    HttpResponse r = co_await request("GET", std::move(path), std::move(query));
    std::function<QList<Registration>(const QByteArray&)> read = [](const QByteArray& body) {
        return Registration::listFromJson(body);
    };
    // Handed over, not shared: a big body is then freed by the decoder's thread.
    auto decoded = decoder_.decode(std::move(key), std::move(r.body), std::move(read));
    QList<Registration> list = co_await std::move(decoded);
    co_return list;
}

// --- Status, queues and registrations ----------------------------------------

QCoro::Task<CoreStatus> ApiService::getStatus()
{
    co_return CoreStatus::fromJson(co_await getObject(QStringLiteral("/api/status")));
}

QCoro::Task<QList<Registration>> ApiService::getQueue(QString stationId)
{
    // The encoded station is part of the path and so of the decoder key, which gives each
    // station's queue its own remembered answer.
    QString path = QStringLiteral("/api/queue/") + pathSegment(stationId);
    auto list = getRegistrationList(std::move(path));
    co_return co_await std::move(list);
}

QCoro::Task<QList<Registration>> ApiService::getRegistrations(std::optional<QString> date)
{
    QueryItems query;
    if (date) {
        query.append({u"date"_s, *date});
    }
    auto list = getRegistrationList(QStringLiteral("/api/registrations"), std::move(query));
    co_return co_await std::move(list);
}

QCoro::Task<Registration> ApiService::getRegistration(qint64 id)
{
    co_return Registration::fromJson(co_await getObject(idPath(id)));
}

QCoro::Task<OverviewStats> ApiService::getOverview()
{
    co_return OverviewStats::fromJson(co_await getObject(QStringLiteral("/api/overview")));
}

// A refusal gives no order, but a failed transport or an unreadable body still throws, so an empty
// result means the Core answered.
QCoro::Task<std::optional<PreBookOrder>> ApiService::getOrder(qint64 id)
{
    const HttpResponse r = co_await request("GET", idPath(id, "/order"));
    if (!isSuccess(r.status)) {
        co_return std::nullopt;
    }
    co_return PreBookOrder::fromJson(co_await readObject(r.body));
}

QCoro::Task<Handoff> ApiService::getLatestHandoff(QString station)
{
    QueryItems query{{u"station"_s, station}};
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/handoff/latest"), std::move(query));
    // A refusal reads as a default Handoff, so a caller polling for one needs no separate error
    // path for it.
    if (!isSuccess(r.status)) {
        co_return Handoff{};
    }
    co_return Handoff::fromJson(co_await readObject(r.body));
}

// Has three endings: the new registration, a BookingFoundException when the guest already has a
// booking, or nothing for another refusal. The walk-in sheet handles the exception apart from a
// plain refusal.
QCoro::Task<std::optional<Registration>> ApiService::createRegistration(Json body)
{
    const HttpResponse r =
        co_await request("POST", QStringLiteral("/api/registrations"), {}, std::move(body));
    if (isSuccess(r.status)) {
        co_return Registration::fromJson(co_await readObject(r.body));
    }
    // Tested before giving up with nullopt, because the exception carries the booking from the
    // answer, which an empty result would lose.
    if (auto found = BookingFoundException::fromResponse(r.status, r.body)) {
        throw *found;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Registration>> ApiService::updateRegistration(qint64 id, Json fields)
{
    const HttpResponse r = co_await request("PUT", idPath(id), {}, std::move(fields));
    if (!isSuccess(r.status)) {
        co_return std::nullopt;
    }
    co_return Registration::fromJson(co_await readObject(r.body));
}

// --- Moves -----------------------------------------------------------------------

QCoro::Task<bool> ApiService::move(StageMove move, qint64 id)
{
    co_return co_await action(idPath(id, movePath(move)));
}

QCoro::Task<bool> ApiService::reassign(qint64 id, QString station)
{
    co_return co_await action(idPath(id, "/reassign"), fieldBody("station", toStd(station)));
}

QCoro::Task<bool> ApiService::reorder(QList<qint64> ids)
{
    // The order of the ids is the message: 7, 3, 5 is sent as [7,3,5]. Starting from an array
    // makes an empty list go out as [] and not as null.
    Json list = Json::array();
    for (qint64 id : ids) {
        list.push_back(id);
    }
    co_return co_await action(QStringLiteral("/api/registrations/reorder"),
                              fieldBody("ids", std::move(list)));
}

// Without a package the "package_id" key is left out, not sent as null. "addons" is sent even when
// empty.
QCoro::Task<bool> ApiService::setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                                  AddonQuantities addonQuantities)
{
    Json body = Json::object();
    if (packageId) {
        body["package_id"] = *packageId;
    }
    Json addons = Json::array();
    for (const auto& [addonId, quantity] : addonQuantities) {
        // Quantities of zero or less are dropped: with add-on 4 at 2 and add-on 9 at 0, one entry
        // goes out, for 4.
        if (quantity > 0) {
            addons.push_back(addonEntry(addonId, quantity));
        }
    }
    body["addons"] = std::move(addons);
    co_return co_await action(idPath(id, "/catalog-selection"), std::move(body));
}

// --- Schedule and lookups --------------------------------------------------------

QCoro::Task<std::optional<ScheduleData>> ApiService::getSchedule(std::optional<QString> date)
{
    QueryItems query;
    if (date) {
        query.append({u"date"_s, *date});
    }
    // Built like the keys of getRegistrationList(), so each date has its own remembered schedule
    // and the undated request has another.
    QString key = u"/api/schedule"_s;
    if (date) {
        key += u"&date="_s + *date;
    }
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/schedule"), std::move(query));
    // Checked before decoding, so a refusal's body never replaces the remembered schedule. Only
    // 200 itself passes.
    if (r.status != 200) {
        co_return std::nullopt;
    }
    std::function<ScheduleData(const QByteArray&)> read = [](const QByteArray& body) {
        return ScheduleData::fromJson(objectBody(HttpResponse{200, body, {}}));
    };
    auto decoded = decoder_.decode(std::move(key), r.body, std::move(read));
    ScheduleData schedule = co_await std::move(decoded);
    co_return schedule;
}

QCoro::Task<bool> ApiService::refreshSchedule()
{
    co_return co_await action(QStringLiteral("/api/schedule/refresh"));
}

// Goes to request() directly because action() would turn a 503 into a plain false. Here a 503 is
// thrown with the answer's details, and other refusals are false.
QCoro::Task<bool> ApiService::scheduleCheckin(QString confirmationCode)
{
    const HttpResponse r = co_await request("POST", QStringLiteral("/api/schedule/checkin"), {},
                                            confirmationBody(confirmationCode));
    if (r.status == 503) {
        throw CloudUnavailableException::fromResponse(r.status, r.body);
    }
    co_return isSuccess(r.status);
}

// Unlike scheduleCheckin(), this call and scheduleCancel() report a 503 as false like other
// refusals.
QCoro::Task<bool> ApiService::scheduleArrive(QString confirmationCode)
{
    co_return co_await action(QStringLiteral("/api/schedule/arrive"),
                              confirmationBody(confirmationCode));
}

QCoro::Task<bool> ApiService::scheduleCancel(QString confirmationCode)
{
    co_return co_await action(QStringLiteral("/api/schedule/cancel"),
                              confirmationBody(confirmationCode));
}

QCoro::Task<QList<BookingMatch>> ApiService::lookupReservations(QString query, bool byName)
{
    const QString trimmed = query.trimmed();
    // Counted after trimming: " ab " has four characters but leaves two, so the result is an empty
    // list and no request is sent.
    if (trimmed.size() < 3) {
        co_return QList<BookingMatch>{};
    }
    QueryItems params{{u"q"_s, trimmed}};
    if (byName) {
        params.append({u"by"_s, u"name"_s});
    }
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/reservations/lookup"), std::move(params));
    // Thrown rather than returned as an empty list, so that "no booking matches" cannot be
    // confused with a lookup that did not work.
    if (r.status != 200) {
        throw CloudUnavailableException::fromResponse(r.status, r.body);
    }
    co_return bookingMatchesFrom(r.body);
}

// --- Catalog and configuration ---------------------------------------------------

QCoro::Task<std::optional<CatalogData>> ApiService::getCatalog()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/catalog"));
    if (!isSuccess(r.status)) {
        co_return std::nullopt;
    }
    // Polled every minute and seldom changed: an equal answer is not read again.
    std::function<CatalogData(const QByteArray&)> read = [](const QByteArray& body) {
        return CatalogData::fromJson(objectBody(HttpResponse{200, body, {}}));
    };
    // The request takes no parameters, so one fixed key is enough. The status was checked above,
    // which keeps a refusal's body out of the decoder's memory.
    auto decoded = decoder_.decode(u"/api/catalog"_s, r.body, std::move(read));
    CatalogData catalog = co_await std::move(decoded);
    co_return catalog;
}

QCoro::Task<std::optional<QString>> ApiService::getNextCode()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/nextcode"));
    if (r.status != 200) {
        co_return std::nullopt;
    }
    const Json body = co_await readObject(r.body);
    // A missing code, or one that is not text, gives nothing, just as a refusal does.
    co_return textIfText(given(body, "code"));
}

QCoro::Task<StationSettings> ApiService::getConfigStations()
{
    co_return StationSettings::fromJson(co_await getObject(QStringLiteral("/api/config/stations")));
}

QCoro::Task<SectionVisibility> ApiService::getConfigSections()
{
    co_return SectionVisibility::fromJson(
        co_await getObject(QStringLiteral("/api/config/sections")));
}

// A failure is thrown to the awaiting caller; no default configuration is substituted here.
QCoro::Task<FieldConfig> ApiService::getConfigFields()
{
    co_return FieldConfig::fromJson(co_await getObject(QStringLiteral("/api/config/fields")));
}

QCoro::Task<EntitlementConfig> ApiService::getConfigEntitlements()
{
    co_return EntitlementConfig::fromJson(
        co_await getObject(QStringLiteral("/api/config/entitlements")));
}

QCoro::Task<ServerTheme> ApiService::getConfigTheme()
{
    co_return ServerTheme::fromJson(co_await getObject(QStringLiteral("/api/config/theme")));
}

QCoro::Task<QList<ServerTheme>> ApiService::getConfigThemes()
{
    const Json body = co_await getObject(QStringLiteral("/api/config/themes"));
    // Points into body, which must therefore outlive its use below. An answer without "themes"
    // means an empty list, not an error.
    const Json* themes = given(body, "themes");
    if (!themes) {
        co_return QList<ServerTheme>{};
    }
    co_return ServerTheme::listFromJson(*themes);
}

// --- Entitlements and operations -------------------------------------------------

QCoro::Task<Entitlements> ApiService::getEntitlements(QString code)
{
    co_return Entitlements::fromJson(
        co_await getObject(QStringLiteral("/api/entitlements/") + pathSegment(code)));
}

QCoro::Task<Entitlements> ApiService::addEntitlements(QString code, qint64 amount)
{
    const QString path =
        QStringLiteral("/api/entitlements/") + pathSegment(code) + QStringLiteral("/add");
    const HttpResponse r = co_await request("POST", path, {}, fieldBody("amount", amount));
    co_return Entitlements::fromJson(co_await readObject(r.body));
}

QCoro::Task<OperationsCapabilities> ApiService::getOperationsCapabilities()
{
    // Whatever keeps the answer away, this device is simply not a manager device
    // now; an answer that says something unreadable is another matter.
    std::optional<Json> answer;
    // The try covers fetching and parsing but not OperationsCapabilities::fromJson() below, whose
    // exceptions reach the caller. PairingRequiredException derives straight from std::exception,
    // so neither handler swallows one.
    try {
        const HttpResponse r =
            co_await request("GET", QStringLiteral("/api/operations/capabilities"));
        if (isSuccess(r.status)) {
            answer = co_await readObject(r.body);
        }
    } catch (const BackendError&) {
    } catch (const JsonError&) {
    }
    if (!answer) {
        co_return OperationsCapabilities{};
    }
    co_return OperationsCapabilities::fromJson(*answer);
}

QCoro::Task<OperationsBlocks> ApiService::getOperationsBlocks()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/operations/blocks"));
    // Only a refusal becomes an empty result here; unlike in getOperationsCapabilities(),
    // transport and parse failures are thrown.
    if (!isSuccess(r.status)) {
        co_return OperationsBlocks{};
    }
    co_return OperationsBlocks::fromJson(co_await readObject(r.body));
}

QCoro::Task<ClosureResult> ApiService::declareBlocksClosure(QList<qint64> blockIds,
                                                            QString customerMessage,
                                                            QString reasonCode)
{
    Json body = closureBody(blockIds, customerMessage, reasonCode);
    const HttpResponse r =
        co_await request("POST", QStringLiteral("/api/operations/closure"), {}, std::move(body));
    // A refused closure closed nothing: it must not read as "Closed 0 blocks".
    if (!isSuccess(r.status)) {
        // The text is empty when the Core gave no readable reason, so whoever shows it must cope
        // with that.
        throw MessageError(refusalMessage(r));
    }
    co_return ClosureResult::fromJson(co_await readObject(r.body));
}

QCoro::Task<NotificationResult> ApiService::sendPersonNotification(QString kind, qint64 minutes,
                                                                   QString syncId)
{
    Json body = notifyBody(kind, minutes, syncId);
    const HttpResponse r = co_await request("POST", QStringLiteral("/api/operations/notify_person"),
                                            {}, std::move(body));
    // The body is read before the status is looked at, so what a refusal says is kept in the
    // result. A refusal with an unreadable body throws instead.
    NotificationResult result = NotificationResult::fromJson(co_await readObject(r.body));
    // A refusal is one even when its answer forgets to say so.
    result.error = result.error || !isSuccess(r.status);
    co_return result;
}

// --- Pairing and the station PIN -----------------------------------------------

QCoro::Task<QString> ApiService::pair(QString code, QString name)
{
    // Bypasses request(): no token is sent, and a 401 is not taken for a pairing demand but ends
    // as a PairingCodeException below.
    QNetworkRequest req = untokenedRequest(session_, QStringLiteral("/api/pair"),
                                           QByteArrayLiteral("application/json"));
    const HttpResponse r = co_await Http::send(std::move(req), "POST", dump(pairBody(code, name)));
    const Json body = co_await readObject(r.body);
    const Json* token = given(body, "token");
    // Both are needed: status 200 and a token that is text. A 200 without one falls through to the
    // exception, leaving the session's token unchanged.
    if (r.status == 200 && token && token->is_string()) {
        const QString paired = toQString(token->get_ref<const std::string&>());
        // Set on the session before returning, so that requests made after this use the new token.
        session_.setToken(paired);
        // A const copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return paired;
    }
    const Json* message = given(body, "message");
    // The Core's message is used when it is text, even empty text; the fixed sentence covers a
    // missing one or one of another type.
    throw PairingCodeException(message && message->is_string()
                                   ? toQString(message->get_ref<const std::string&>())
                                   : QStringLiteral("Pairing failed. Try a new code."));
}

QCoro::Task<bool> ApiService::verifyStationPIN(QString pin)
{
    // Sent as a form, not JSON. Encoding keeps a PIN such as "1&2" in one field, as "1%262",
    // instead of starting another.
    const QByteArray form = "pin=" + QUrl::toPercentEncoding(pin) +
                            "&return=" + QUrl::toPercentEncoding(QStringLiteral("/api/status"));
    try {
        QNetworkRequest req =
            untokenedRequest(session_, QStringLiteral("/api/device/pin"),
                             QByteArrayLiteral("application/x-www-form-urlencoded"));
        const HttpResponse r = co_await Http::send(std::move(req), "POST", form);
        // Acceptance shows as the redirect itself, so a 200 counts as a wrong PIN. Were the
        // redirect followed before this point, the 302 would be lost and a right PIN refused.
        co_return r.status == 302;
    } catch (const TransportError&) {
        // A Core that cannot be reached verifies nothing, so the answer is the same as for a wrong
        // PIN.
        co_return false;
    }
}

}  // namespace vorn
