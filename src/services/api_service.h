#pragma once

#include "json/json_readers.h"
#include "models/booking_found.h"
#include "models/booking_match.h"
#include "models/catalog.h"
#include "models/overview_stats.h"
#include "models/pre_book_order.h"
#include "models/registration.h"
#include "models/schedule.h"
#include "services/api_errors.h"
#include "services/http_client.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <utility>

namespace vorn {

class Clock;

// Add-on id → quantity, in the order the guest chose them.
using AddonQuantities = QList<std::pair<qint64, qint64>>;

// The client of the Core's REST interface for one base URL and device token.
// Every operation is virtual so that the on-device backend can answer it instead.
//
// Actions answer true for any 2xx status; reads that may be absent answer none
// for a bad status; JSON reads fail (JsonError) when the body is not the shape
// they need. A 401 "pairing_required" throws PairingRequiredException from every
// operation but pair and verifyStationPIN; no answer at all throws TransportError.
class ApiService {
public:
    ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock);
    virtual ~ApiService();

    ApiService(const ApiService&) = delete;
    ApiService& operator=(const ApiService&) = delete;

    const QString& baseUrl() const { return baseUrl_; }
    const std::optional<QString>& token() const { return token_; }
    void setToken(std::optional<QString> token) { token_ = std::move(token); }

    // The device's local date as "YYYY-MM-DD".
    QString todayDateString() const;

    // --- Status, queues and registrations -------------------------------------
    virtual QCoro::Task<Json> getStatus();
    virtual QCoro::Task<QList<Registration>> getQueue(QString stationId);
    virtual QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date);
    virtual QCoro::Task<Registration> getRegistration(qint64 id);
    virtual QCoro::Task<OverviewStats> getOverview();
    virtual QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id);
    // The answer object, or {"has_handoff": false} for a bad status.
    virtual QCoro::Task<Json> getLatestHandoff(QString station);
    // Throws BookingFoundException when the Core refuses a walk-in that matches
    // today's bookings.
    virtual QCoro::Task<std::optional<Registration>> createRegistration(Json body);
    virtual QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields);

    // --- Stage moves -------------------------------------------------------------
    virtual QCoro::Task<bool> checkin(qint64 id);
    virtual QCoro::Task<bool> uncheckin(qint64 id);
    virtual QCoro::Task<bool> start(qint64 id);
    virtual QCoro::Task<bool> advance(qint64 id);
    virtual QCoro::Task<bool> retake(qint64 id);
    virtual QCoro::Task<bool> returnToQueue(qint64 id);
    virtual QCoro::Task<bool> cancel(qint64 id);
    virtual QCoro::Task<bool> restore(qint64 id);
    virtual QCoro::Task<bool> reassign(qint64 id, QString station);
    virtual QCoro::Task<bool> reorder(QList<qint64> ids);
    virtual QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                                  AddonQuantities addonQuantities);

    // --- Schedule and lookups ----------------------------------------------------
    virtual QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString> date);
    virtual QCoro::Task<bool> refreshSchedule();
    // Throws CloudUnavailableException for a 503.
    virtual QCoro::Task<bool> scheduleCheckin(QString confirmationCode);
    virtual QCoro::Task<bool> scheduleArrive(QString confirmationCode);
    virtual QCoro::Task<bool> scheduleCancel(QString confirmationCode);
    // Throws CloudUnavailableException for any status but 200 or an unreadable answer.
    virtual QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName);

    // --- Catalog and configuration -----------------------------------------------
    virtual QCoro::Task<std::optional<CatalogData>> getCatalog();
    virtual QCoro::Task<std::optional<QString>> getNextCode();
    virtual QCoro::Task<Json> getConfigStations();
    virtual QCoro::Task<Json> getConfigSections();
    virtual QCoro::Task<Json> getConfigFields();
    virtual QCoro::Task<Json> getConfigEntitlements();
    virtual QCoro::Task<Json> getConfigTheme();
    // The list under "themes"; an empty list when it is missing.
    virtual QCoro::Task<Json> getConfigThemes();

    // --- Entitlements and operations ---------------------------------------------
    virtual QCoro::Task<Json> getEntitlements(QString code);
    virtual QCoro::Task<Json> addEntitlements(QString code, qint64 amount);
    // Never fails: any failure gives the all-false capabilities.
    virtual QCoro::Task<Json> getOperationsCapabilities();
    virtual QCoro::Task<Json> getOperationsBlocks();
    virtual QCoro::Task<Json> declareBlocksClosure(Json blockIds, QString customerMessage,
                                                   QString reasonCode);
    virtual QCoro::Task<Json> sendPersonNotification(QString kind, qint64 minutes, QString syncId);

    // --- Pairing and the station PIN ---------------------------------------------
    // Stores and returns the device token; throws PairingCodeException when the
    // Core does not accept the code.
    virtual QCoro::Task<QString> pair(QString code, QString name);
    // True only for the Core's redirect after an accepted PIN.
    virtual QCoro::Task<bool> verifyStationPIN(QString pin);

    // --- Made of the operations above --------------------------------------------
    virtual QCoro::Task<std::optional<Registration>> createWalkIn(Json body);
    QCoro::Task<bool> checkInBooking(FoundBooking booking, bool andStart = false);
    QCoro::Task<std::optional<Registration>> createTestCustomer();

protected:
    const Clock& clock() const { return clock_; }

    // The common request procedure: URL, token header, JSON body, pairing check.
    QCoro::Task<HttpResponse> request(QByteArray method, QString path,
                                      QList<std::pair<QString, QString>> query = {},
                                      std::optional<Json> body = std::nullopt);
    QCoro::Task<bool> action(QString path, std::optional<Json> body = std::nullopt);
    QCoro::Task<Json> getObject(QString path);

    // A path segment made from outside text, encoded so it can never change the path.
    // Texts that cannot be one ("", ".", "..") throw TransportError: nothing is sent.
    static QString pathSegment(const QString& text);
    // The pairing demand a 401 answer carries, if it is one.
    static std::optional<PairingRequiredException> pairingDemand(const QByteArray& body);
    static QList<BookingMatch> bookingMatchesFrom(const QByteArray& body);
    // The capabilities of a device that is not a manager device.
    static Json noCapabilities();

private:
    const Clock& clock_;
    QString baseUrl_;
    std::optional<QString> token_;
};

// The JSON body of an answer as an object; JsonError otherwise.
Json objectBody(const HttpResponse& response);

// The clock's local date as "YYYY-MM-DD".
QString todayDateString(const Clock& clock);

}  // namespace vorn
