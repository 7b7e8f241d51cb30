/*
 * Holds the stateless helpers that translate between Qt values and the JSON exchanged with the
 * Core. On the way out, small builders assemble paths and bodies, and untokenedRequest prepares a
 * request by way of CoreSession. On the way in, the readers differ in what an unreadable body
 * means: pairingDemand takes it as no demand, bookingMatchesFrom as an unavailable cloud, and
 * objectBody leaves the JsonError to its caller.
 */
#include "services/core_wire.h"

namespace vorn::wire {

using namespace json;

QString idPath(qint64 id, const char* suffix)
{
    // The suffix brings its own slash, as the results of movePath do: 42 with "/checkin" gives
    // "/api/registrations/42/checkin".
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
    // The code is sent as a JSON string, not a number, so "0042" keeps its leading zeros.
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

Json closureBody(const QList<qint64>& blockIds, const QString& message, const QString& reason)
{
    // Starting from an explicit array makes an empty blockIds go out as [] rather than null.
    Json ids = Json::array();
    for (qint64 id : blockIds) {
        ids.push_back(id);
    }
    Json body = Json::object();
    body["block_ids"] = std::move(ids);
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

// The last segment of a move's path.
const char* movePath(StageMove move)
{
    // There is no default label, so a compiler can warn when a new StageMove has no case here; a
    // value that matches no case falls through to "/start".
    switch (move) {
        case StageMove::checkIn:
            return "/checkin";
        case StageMove::undoCheckIn:
            return "/uncheckin";
        case StageMove::start:
            return "/start";
        case StageMove::advance:
            return "/advance";
        case StageMove::retake:
            return "/retake";
        case StageMove::returnToQueue:
            return "/return";
        case StageMove::cancel:
            return "/cancel";
        case StageMove::restore:
            return "/restore";
    }
    return "/start";
}

// The pairing demand a 401 answer carries, if it is one.
std::optional<PairingRequiredException> pairingDemand(const QByteArray& body)
{
    try {
        const Json answer = json::parse(body);
        const Json* error = given(answer, "error");
        // The type is tested before get_ref, which throws when the value is not a string.
        if (!error || !error->is_string() ||
            error->get_ref<const std::string&>() != "pairing_required") {
            return std::nullopt;
        }
        // The message is optional: if it is missing or not a string, the demand still stands and
        // carries the fixed text.
        const Json* message = given(answer, "message");
        return PairingRequiredException(message && message->is_string()
                                            ? toQString(message->get_ref<const std::string&>())
                                            : QStringLiteral("This device must be paired."));
    } catch (const JsonError&) {
        return std::nullopt;  // not JSON: an ordinary answer
    }
}

QList<BookingMatch> bookingMatchesFrom(const QByteArray& body)
{
    QList<BookingMatch> matches;
    try {
        const Json answer = json::parse(body);
        requireObject(answer, "lookup answer");
        // An answer without "reservations" counts as no matches and returns an empty list; only a
        // value of the wrong type is an error.
        if (const Json* list = given(answer, "reservations")) {
            if (!list->is_array()) {
                throw JsonError("reservations is not a list");
            }
            for (const Json& element : *list) {
                // One element that cannot be read fails the whole lookup: the matches gathered so
                // far are dropped with the exception, so a caller never gets a partial list.
                matches.append(BookingMatch::fromJson(requireObject(element, "reservation")));
            }
        }
    } catch (const JsonError&) {
        throw CloudUnavailableException::badAnswer();
    }
    return matches;
}

// A request outside the common procedure: no token, and a redirect is the answer.
QNetworkRequest untokenedRequest(const CoreSession& session, const QString& path,
                                 const QByteArray& contentType)
{
    QNetworkRequest request = session.request(path, {}, CoreSession::Credential::none);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // This has to follow session.request, whose result already has a policy that follows redirects
    // within the origin; the attribute set last is the one that counts.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    return request;
}

Json objectBody(const HttpResponse& response)
{
    Json body = json::parse(response.body);
    requireObject(body, "answer");
    return body;
}

}  // namespace vorn::wire
