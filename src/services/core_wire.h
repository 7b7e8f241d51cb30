#pragma once

// What the Core client puts on the wire and how it reads the Core's refusals: the
// paths, the request bodies in the Core's key order, and the answers that are
// failures rather than records. Bodies are built here, outside the client's
// coroutines, where g++ 12 rejects string literals in braced lists.

#include "json/json_readers.h"
#include "models/booking_match.h"
#include "models/stage_move.h"
#include "services/backend_errors.h"
#include "services/core_session.h"
#include "services/http_client.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace vorn::wire {

// "/api/registrations/" + id + suffix.
QString idPath(qint64 id, const char* suffix = "");
// The last segment of a move's path ("/checkin", "/return", …).
const char* movePath(StageMove move);

Json fieldBody(const char* key, Json value);
Json confirmationBody(const QString& code);
Json addonEntry(qint64 addonId, qint64 quantity);
Json pairBody(const QString& code, const QString& name);
Json closureBody(const QList<qint64>& blockIds, const QString& message, const QString& reason);
Json notifyBody(const QString& kind, qint64 minutes, const QString& syncId);

// A request outside the common procedure: no token, and a redirect is the answer.
QNetworkRequest untokenedRequest(const CoreSession& session, const QString& path,
                                 const QByteArray& contentType);

// The pairing demand a 401 answer carries, if it is one.
std::optional<PairingRequiredException> pairingDemand(const QByteArray& body);
// The matches of a lookup answer; CloudUnavailableException when it cannot be read.
QList<BookingMatch> bookingMatchesFrom(const QByteArray& body);
// The JSON body of an answer as an object; JsonError otherwise.
Json objectBody(const HttpResponse& response);

}  // namespace vorn::wire
