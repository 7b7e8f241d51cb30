#include "services/api_service.h"

#include "models/cloud_status.h"
#include "platform/clock.h"
#include "services/api_errors.h"

#include <QUrl>

namespace vorn {

using namespace json;
// g++ 12 rejects QStringLiteral inside braced lists in coroutines; u""_s works.
using namespace Qt::Literals::StringLiterals;

namespace {

QString idPath(qint64 id, const char* suffix = "")
{
    return QStringLiteral("/api/registrations/") + QString::number(id) +
           QString::fromLatin1(suffix);
}

// Request bodies are built outside the coroutines: g++ 12 rejects string
// literals inside braced lists in a coroutine body.
Json fieldBody(const char* key, Json value)
{
    Json body = Json::object();
    body[key] = std::move(value);
    return body;
}

Json confirmationBody(const QString& code)
{
    return fieldBody("confirmation_code", toStd(code));
}

Json addonEntry(qint64 addonId, qint64 quantity)
{
    Json entry = Json::object();
    entry["addon_id"] = addonId;
    entry["quantity"] = quantity;
    return entry;
}

Json pairBody(const QString& code, const QString& name)
{
    Json body = Json::object();
    body["code"] = toStd(code);
    body["name"] = toStd(name);
    return body;
}

Json closureBody(Json blockIds, const QString& message, const QString& reason)
{
    Json body = Json::object();
    body["block_ids"] = std::move(blockIds);
    body["customer_message"] = toStd(message);
    body["reason_code"] = toStd(reason);
    return body;
}

Json notifyBody(const QString& kind, qint64 minutes, const QString& syncId)
{
    Json body = Json::object();
    body["sync_id"] = toStd(syncId);
    body["kind"] = toStd(kind);
    body["minutes"] = minutes;
    return body;
}

Json testCustomerBody(qint64 millis)
{
    static const char* const firstNames[] = {"Testy", "Sample", "Demo", "Trial", "Checky"};
    static const char* const lastNames[] = {"McTest", "Example", "Sampleton", "Tester", "Proof"};
    Json body = Json::object();
    body["first_name"] = firstNames[millis % 5];
    body["last_name"] = lastNames[(millis / 1000) % 5];
    body["phone"] = "0000000000";
    body["group_size"] = 1;
    body["code"] = "__TEST__";
    body["notes"] = "__VORN_TEST__";
    body["source_type"] = 1;
    return body;
}

}  // namespace

Json objectBody(const HttpResponse& response)
{
    Json body = json::parse(response.body);
    requireObject(body, "answer");
    return body;
}

Json ApiService::noCapabilities()
{
    Json body = Json::object();
    body["manager"] = false;
    body["training"] = false;
    body["cloud_ready"] = false;
    body["minute_choices"] = Json::array();
    return body;
}

ApiService::ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock)
    : clock_(clock), baseUrl_(std::move(baseUrl)), token_(std::move(token))
{
}

ApiService::~ApiService() = default;

QString todayDateString(const Clock& clock)
{
    const QDate d = clock.now().toLocalTime().date();
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QString ApiService::todayDateString() const
{
    return vorn::todayDateString(clock_);
}

QString ApiService::pathSegment(const QString& text)
{
    // QUrl decodes "%2E" and Qt resolves dot segments before sending, so "." and
    // ".." would walk the path whatever their encoding; an empty segment would
    // name the collection instead of one of its members.
    if (text.isEmpty() || text == u"." || text == u"..") {
        throw TransportError("not usable as a path segment: \"" + text.toStdString() + '"');
    }
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// --- The common request procedure ---------------------------------------------

QCoro::Task<HttpResponse> ApiService::request(QByteArray method, QString path,
                                              QList<std::pair<QString, QString>> query,
                                              std::optional<Json> body)
{
    QString url = baseUrl_ + path;
    for (qsizetype i = 0; i < query.size(); ++i) {
        url += (i == 0 ? u'?' : u'&') +
               QString::fromLatin1(QUrl::toPercentEncoding(query[i].first)) + u'=' +
               QString::fromLatin1(QUrl::toPercentEncoding(query[i].second));
    }
    QNetworkRequest req = freshRequest(QUrl(url, QUrl::StrictMode));
    if (token_) {
        req.setRawHeader("X-Device-Token", token_->toUtf8());
    }
    QByteArray payload;
    if (body) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        payload = dump(*body);
    }
    HttpResponse response = co_await Http::send(std::move(req), method, payload);
    if (response.status == 401) {
        if (auto demand = pairingDemand(response.body)) {
            throw *demand;
        }
    }
    co_return response;
}

std::optional<PairingRequiredException> ApiService::pairingDemand(const QByteArray& body)
{
    try {
        const Json answer = json::parse(body);
        const Json* error = given(answer, "error");
        if (!error || !error->is_string() ||
            error->get_ref<const std::string&>() != "pairing_required") {
            return std::nullopt;
        }
        const Json* message = given(answer, "message");
        return PairingRequiredException(message && message->is_string()
                                            ? toQString(message->get_ref<const std::string&>())
                                            : QStringLiteral("This device must be paired."));
    } catch (const JsonError&) {
        return std::nullopt;  // not JSON: an ordinary answer
    }
}

QCoro::Task<bool> ApiService::action(QString path, std::optional<Json> body)
{
    const HttpResponse response = co_await request("POST", std::move(path), {}, std::move(body));
    co_return isSuccess(response.status);
}

QCoro::Task<Json> ApiService::getObject(QString path)
{
    co_return objectBody(co_await request("GET", std::move(path)));
}

// --- Status, queues and registrations ----------------------------------------

QCoro::Task<Json> ApiService::getStatus()
{
    co_return co_await getObject(QStringLiteral("/api/status"));
}

QCoro::Task<QList<Registration>> ApiService::getQueue(QString stationId)
{
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/queue/") + pathSegment(stationId));
    co_return Registration::listFromJson(r.body);
}

QCoro::Task<QList<Registration>> ApiService::getRegistrations(std::optional<QString> date)
{
    QList<std::pair<QString, QString>> query;
    if (date) {
        query.append({u"date"_s, *date});
    }
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/registrations"), std::move(query));
    co_return Registration::listFromJson(r.body);
}

QCoro::Task<Registration> ApiService::getRegistration(qint64 id)
{
    co_return Registration::fromJson(co_await getObject(idPath(id)));
}

QCoro::Task<OverviewStats> ApiService::getOverview()
{
    co_return OverviewStats::fromJson(co_await getObject(QStringLiteral("/api/overview")));
}

QCoro::Task<std::optional<PreBookOrder>> ApiService::getOrder(qint64 id)
{
    const HttpResponse r = co_await request("GET", idPath(id, "/order"));
    if (!isSuccess(r.status)) {
        co_return std::nullopt;
    }
    co_return PreBookOrder::fromJson(objectBody(r));
}

QCoro::Task<Json> ApiService::getLatestHandoff(QString station)
{
    QList<std::pair<QString, QString>> query{{u"station"_s, station}};
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/handoff/latest"), std::move(query));
    if (!isSuccess(r.status)) {
        co_return fieldBody("has_handoff", false);
    }
    co_return objectBody(r);
}

QCoro::Task<std::optional<Registration>> ApiService::createRegistration(Json body)
{
    const HttpResponse r =
        co_await request("POST", QStringLiteral("/api/registrations"), {}, std::move(body));
    if (isSuccess(r.status)) {
        co_return Registration::fromJson(objectBody(r));
    }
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
    co_return Registration::fromJson(objectBody(r));
}

// --- Stage moves ---------------------------------------------------------------

QCoro::Task<bool> ApiService::checkin(qint64 id)
{
    co_return co_await action(idPath(id, "/checkin"));
}

QCoro::Task<bool> ApiService::uncheckin(qint64 id)
{
    co_return co_await action(idPath(id, "/uncheckin"));
}

QCoro::Task<bool> ApiService::start(qint64 id)
{
    co_return co_await action(idPath(id, "/start"));
}

QCoro::Task<bool> ApiService::advance(qint64 id)
{
    co_return co_await action(idPath(id, "/advance"));
}

QCoro::Task<bool> ApiService::retake(qint64 id)
{
    co_return co_await action(idPath(id, "/retake"));
}

QCoro::Task<bool> ApiService::returnToQueue(qint64 id)
{
    co_return co_await action(idPath(id, "/return"));
}

QCoro::Task<bool> ApiService::cancel(qint64 id)
{
    co_return co_await action(idPath(id, "/cancel"));
}

QCoro::Task<bool> ApiService::restore(qint64 id)
{
    co_return co_await action(idPath(id, "/restore"));
}

QCoro::Task<bool> ApiService::reassign(qint64 id, QString station)
{
    co_return co_await action(idPath(id, "/reassign"), fieldBody("station", toStd(station)));
}

QCoro::Task<bool> ApiService::reorder(QList<qint64> ids)
{
    Json list = Json::array();
    for (qint64 id : ids) {
        list.push_back(id);
    }
    co_return co_await action(QStringLiteral("/api/registrations/reorder"),
                              fieldBody("ids", std::move(list)));
}

QCoro::Task<bool> ApiService::setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                                  AddonQuantities addonQuantities)
{
    Json body = Json::object();
    if (packageId) {
        body["package_id"] = *packageId;
    }
    Json addons = Json::array();
    for (const auto& [addonId, quantity] : addonQuantities) {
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
    QList<std::pair<QString, QString>> query;
    if (date) {
        query.append({u"date"_s, *date});
    }
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/schedule"), std::move(query));
    if (r.status != 200) {
        co_return std::nullopt;
    }
    co_return ScheduleData::fromJson(objectBody(r));
}

QCoro::Task<bool> ApiService::refreshSchedule()
{
    co_return co_await action(QStringLiteral("/api/schedule/refresh"));
}

QCoro::Task<bool> ApiService::scheduleCheckin(QString confirmationCode)
{
    const HttpResponse r = co_await request("POST", QStringLiteral("/api/schedule/checkin"), {},
                                            confirmationBody(confirmationCode));
    if (r.status == 503) {
        throw CloudUnavailableException::fromResponse(r.status, r.body);
    }
    co_return isSuccess(r.status);
}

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
    if (trimmed.size() < 3) {
        co_return QList<BookingMatch>{};
    }
    QList<std::pair<QString, QString>> params{{u"q"_s, trimmed}};
    if (byName) {
        params.append({u"by"_s, u"name"_s});
    }
    const HttpResponse r =
        co_await request("GET", QStringLiteral("/api/reservations/lookup"), std::move(params));
    if (r.status != 200) {
        throw CloudUnavailableException::fromResponse(r.status, r.body);
    }
    co_return bookingMatchesFrom(r.body);
}

QList<BookingMatch> ApiService::bookingMatchesFrom(const QByteArray& body)
{
    QList<BookingMatch> matches;
    try {
        const Json answer = json::parse(body);
        requireObject(answer, "lookup answer");
        if (const Json* list = given(answer, "reservations")) {
            if (!list->is_array()) {
                throw JsonError("reservations is not a list");
            }
            for (const Json& element : *list) {
                matches.append(BookingMatch::fromJson(requireObject(element, "reservation")));
            }
        }
    } catch (const JsonError&) {
        throw CloudUnavailableException::badAnswer();
    }
    return matches;
}

// --- Catalog and configuration ---------------------------------------------------

QCoro::Task<std::optional<CatalogData>> ApiService::getCatalog()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/catalog"));
    if (!isSuccess(r.status)) {
        co_return std::nullopt;
    }
    co_return CatalogData::fromJson(objectBody(r));
}

QCoro::Task<std::optional<QString>> ApiService::getNextCode()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/nextcode"));
    if (r.status != 200) {
        co_return std::nullopt;
    }
    const Json body = objectBody(r);
    const Json* code = given(body, "code");
    if (!code || !code->is_string()) {
        co_return std::nullopt;
    }
    co_return toQString(code->get_ref<const std::string&>());
}

QCoro::Task<Json> ApiService::getConfigStations()
{
    co_return co_await getObject(QStringLiteral("/api/config/stations"));
}

QCoro::Task<Json> ApiService::getConfigSections()
{
    co_return co_await getObject(QStringLiteral("/api/config/sections"));
}

QCoro::Task<Json> ApiService::getConfigFields()
{
    co_return co_await getObject(QStringLiteral("/api/config/fields"));
}

QCoro::Task<Json> ApiService::getConfigEntitlements()
{
    co_return co_await getObject(QStringLiteral("/api/config/entitlements"));
}

QCoro::Task<Json> ApiService::getConfigTheme()
{
    co_return co_await getObject(QStringLiteral("/api/config/theme"));
}

QCoro::Task<Json> ApiService::getConfigThemes()
{
    const Json body = co_await getObject(QStringLiteral("/api/config/themes"));
    const Json* themes = given(body, "themes");
    if (!themes) {
        co_return Json::array();
    }
    if (!themes->is_array()) {
        throw JsonError("themes is not a list");
    }
    co_return *themes;
}

// --- Entitlements and operations -------------------------------------------------

QCoro::Task<Json> ApiService::getEntitlements(QString code)
{
    co_return co_await getObject(QStringLiteral("/api/entitlements/") + pathSegment(code));
}

QCoro::Task<Json> ApiService::addEntitlements(QString code, qint64 amount)
{
    const QString path =
        QStringLiteral("/api/entitlements/") + pathSegment(code) + QStringLiteral("/add");
    co_return objectBody(co_await request("POST", path, {}, fieldBody("amount", amount)));
}

QCoro::Task<Json> ApiService::getOperationsCapabilities()
{
    try {
        const HttpResponse r =
            co_await request("GET", QStringLiteral("/api/operations/capabilities"));
        if (isSuccess(r.status)) {
            co_return objectBody(r);
        }
    } catch (...) {
        // Whatever went wrong, this device is simply not a manager device now.
    }
    co_return noCapabilities();
}

QCoro::Task<Json> ApiService::getOperationsBlocks()
{
    const HttpResponse r = co_await request("GET", QStringLiteral("/api/operations/blocks"));
    if (!isSuccess(r.status)) {
        co_return Json::object();
    }
    co_return objectBody(r);
}

QCoro::Task<Json> ApiService::declareBlocksClosure(Json blockIds, QString customerMessage,
                                                   QString reasonCode)
{
    Json body = closureBody(std::move(blockIds), customerMessage, reasonCode);
    co_return objectBody(
        co_await request("POST", QStringLiteral("/api/operations/closure"), {}, std::move(body)));
}

QCoro::Task<Json> ApiService::sendPersonNotification(QString kind, qint64 minutes, QString syncId)
{
    Json body = notifyBody(kind, minutes, syncId);
    co_return objectBody(co_await request("POST", QStringLiteral("/api/operations/notify_person"),
                                          {}, std::move(body)));
}

// --- Pairing and the station PIN -----------------------------------------------

QCoro::Task<QString> ApiService::pair(QString code, QString name)
{
    QNetworkRequest req =
        freshRequest(QUrl(baseUrl_ + QStringLiteral("/api/pair"), QUrl::StrictMode));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                     QNetworkRequest::ManualRedirectPolicy);
    const HttpResponse r = co_await Http::send(std::move(req), "POST", dump(pairBody(code, name)));
    const Json body = objectBody(r);
    const Json* token = given(body, "token");
    if (r.status == 200 && token && token->is_string()) {
        const QString paired = toQString(token->get_ref<const std::string&>());
        token_ = paired;
        // A const copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        co_return paired;
    }
    const Json* message = given(body, "message");
    throw PairingCodeException(message && message->is_string()
                                   ? toQString(message->get_ref<const std::string&>())
                                   : QStringLiteral("Pairing failed. Try a new code."));
}

QCoro::Task<bool> ApiService::verifyStationPIN(QString pin)
{
    try {
        QNetworkRequest req =
            freshRequest(QUrl(baseUrl_ + QStringLiteral("/api/device/pin"), QUrl::StrictMode));
        req.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
        const QByteArray form = "pin=" + QUrl::toPercentEncoding(pin) +
                                "&return=" + QUrl::toPercentEncoding(QStringLiteral("/api/status"));
        const HttpResponse r = co_await Http::send(std::move(req), "POST", form);
        co_return r.status == 302;
    } catch (...) {
        co_return false;
    }
}

// --- Made of the operations above ----------------------------------------------

QCoro::Task<std::optional<Registration>> ApiService::createWalkIn(Json body)
{
    const std::optional<Registration> created = co_await createRegistration(std::move(body));
    if (!created) {
        co_return std::nullopt;
    }
    if (created->status == u"registered") {
        co_await checkin(created->id);
    }
    co_await start(created->id);
    co_return created;
}

QCoro::Task<bool> ApiService::checkInBooking(FoundBooking booking, bool andStart)
{
    // Not as a conditional expression: g++ 12 destroys what a co_await inside one
    // leaves behind twice.
    bool done = false;
    if (booking.action == u"return_to_queue") {
        done = co_await restore(booking.id);
    } else {
        done = co_await checkin(booking.id);
    }
    if (!done) {
        co_return false;
    }
    if (andStart) {
        co_await start(booking.id);
    }
    co_return true;
}

QCoro::Task<std::optional<Registration>> ApiService::createTestCustomer()
{
    co_return co_await createRegistration(testCustomerBody(clock_.now().toMSecsSinceEpoch()));
}

}  // namespace vorn
