#pragma once

#include "services/answer_decoder.h"
#include "services/backend.h"
#include "services/core_session.h"
#include "services/http_client.h"

namespace vorn {

// The client of the Core's REST interface: every operation is one request built by
// the Core session (the composite ones of Backend a few), so the device token goes
// to the Core's origin only.
//
// Actions answer true for any 2xx status; reads that may be absent answer none for
// a bad status; reads of records fail (JsonError) when the body is not the shape
// they need. A 401 "pairing_required" throws PairingRequiredException from every
// operation but pair and verifyStationPIN. No time limit is set here: callers
// apply theirs.
class ApiService : public Backend {
public:
    ApiService(QString baseUrl, std::optional<QString> token, const Clock& clock);
    ~ApiService() override;

    const CoreSession& session() const { return session_; }
    const QString& baseUrl() const { return session_.baseUrl(); }
    const std::optional<QString>& token() const { return session_.token(); }
    void setToken(std::optional<QString> token) { session_.setToken(std::move(token)); }

    QCoro::Task<CoreStatus> getStatus() override;
    QCoro::Task<QList<Registration>> getQueue(QString stationId) override;
    QCoro::Task<QList<Registration>> getRegistrations(std::optional<QString> date) override;
    QCoro::Task<Registration> getRegistration(qint64 id) override;
    QCoro::Task<OverviewStats> getOverview() override;
    QCoro::Task<std::optional<PreBookOrder>> getOrder(qint64 id) override;
    QCoro::Task<Handoff> getLatestHandoff(QString station) override;
    QCoro::Task<std::optional<Registration>> createRegistration(Json body) override;
    QCoro::Task<std::optional<Registration>> updateRegistration(qint64 id, Json fields) override;

    QCoro::Task<bool> move(StageMove move, qint64 id) override;
    QCoro::Task<bool> reassign(qint64 id, QString station) override;
    QCoro::Task<bool> reorder(QList<qint64> ids) override;
    QCoro::Task<bool> setCatalogSelection(qint64 id, std::optional<qint64> packageId,
                                          AddonQuantities addonQuantities) override;

    QCoro::Task<std::optional<ScheduleData>> getSchedule(std::optional<QString> date) override;
    QCoro::Task<bool> refreshSchedule() override;
    QCoro::Task<bool> scheduleCheckin(QString confirmationCode) override;
    QCoro::Task<bool> scheduleArrive(QString confirmationCode) override;
    QCoro::Task<bool> scheduleCancel(QString confirmationCode) override;
    QCoro::Task<QList<BookingMatch>> lookupReservations(QString query, bool byName) override;

    QCoro::Task<std::optional<CatalogData>> getCatalog() override;
    QCoro::Task<std::optional<QString>> getNextCode() override;
    QCoro::Task<StationSettings> getConfigStations() override;
    QCoro::Task<SectionVisibility> getConfigSections() override;
    QCoro::Task<FieldConfig> getConfigFields() override;
    QCoro::Task<EntitlementConfig> getConfigEntitlements() override;
    QCoro::Task<ServerTheme> getConfigTheme() override;
    // The list under "themes"; an empty list when it is missing.
    QCoro::Task<QList<ServerTheme>> getConfigThemes() override;

    QCoro::Task<Entitlements> getEntitlements(QString code) override;
    QCoro::Task<Entitlements> addEntitlements(QString code, qint64 amount) override;
    QCoro::Task<OperationsCapabilities> getOperationsCapabilities() override;
    // An empty answer for a refused request.
    QCoro::Task<OperationsBlocks> getOperationsBlocks() override;
    QCoro::Task<ClosureResult> declareBlocksClosure(QList<qint64> blockIds, QString customerMessage,
                                                    QString reasonCode) override;
    QCoro::Task<NotificationResult> sendPersonNotification(QString kind, qint64 minutes,
                                                           QString syncId) override;

    QCoro::Task<QString> pair(QString code, QString name) override;
    // True only for the Core's redirect after an accepted PIN.
    QCoro::Task<bool> verifyStationPIN(QString pin) override;

    // A path segment made from outside text, encoded so it can never change the path.
    // Texts that cannot be one ("", ".", "..") throw TransportError: nothing is sent.
    static QString pathSegment(const QString& text);

private:
    // The common request procedure: the session's request, the JSON body, the
    // pairing check.
    QCoro::Task<HttpResponse> request(QByteArray method, QString path, QueryItems query = {},
                                      std::optional<Json> body = std::nullopt);
    QCoro::Task<bool> action(QString path, std::optional<Json> body = std::nullopt);
    // The object an answer holds, read away from the UI thread when it is large.
    QCoro::Task<Json> getObject(QString path);
    // An answer's body as a JSON object, read by the decoder: away from the UI
    // thread when it is large, and for a polled `key` not read again when equal.
    QCoro::Task<Json> readObject(QByteArray body, QString key = {});
    // A polled list: the same answer as last time gives back the same (shared) list.
    QCoro::Task<QList<Registration>> getRegistrationList(QString path, QueryItems query = {});

    CoreSession session_;
    AnswerDecoder decoder_;
};

}  // namespace vorn
