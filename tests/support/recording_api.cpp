/*
 * Answers backend calls from fields the test fills in, with no request sent. Moves, reassignments,
 * check-ins, lookups and updates are noted in lists before their answer or failure is settled, so
 * a failed one still shows up. Held answers suspend on one shared gate, and a single open()
 * resumes every call waiting there. Operations without a script throw TransportError, the type
 * also used here for an unreachable Core.
 */
#include "recording_api.h"

#include <QCoroSignal>

namespace vorn::test {

namespace {

// Ends by throwing; the message names the operation, which shows which call the test left without
// a script.
[[noreturn]] void unscripted(const char* operation)
{
    throw TransportError(std::string("not scripted in this test: ") + operation);
}

}  // namespace

RecordingApi::RecordingApi(const Clock& clock) : Backend(clock) {}

void RecordingApi::failIfUnreachable() const
{
    if (unreachable) {
        throw TransportError("the Core cannot be reached");
    }
}

// Doesn't look at `unreachable`, so the status check still answers while the poll's reads fail.
QCoro::Task<CoreStatus> RecordingApi::getStatus()
{
    co_return CoreStatus(status);
}

QCoro::Task<QList<Registration>> RecordingApi::getQueue(QString)
{
    // Counted ahead of the check, so `polls` also grows on reads that fail.
    ++polls;
    failIfUnreachable();
    co_return QList<Registration>(queue);
}

QCoro::Task<QList<Registration>> RecordingApi::getRegistrations(std::optional<QString> date)
{
    failIfUnreachable();
    // Every date gets the same `registrations` list; only a missing date picks `allTime` and can
    // be held.
    if (!date) {
        ++allTimeFetches;
        if (holdAllTime) {
            co_await qCoro(gate.get(), &AnswerGate::opened);
        }
        co_return QList<Registration>(allTime);
    }
    co_return QList<Registration>(registrations);
}

QCoro::Task<OverviewStats> RecordingApi::getOverview()
{
    failIfUnreachable();
    co_return OverviewStats(overview);
}

QCoro::Task<bool> RecordingApi::move(StageMove move, qint64 id)
{
    // Recorded even when the move then fails. A moveAnswer of false is a reply of false, while
    // none is an exception.
    calls.append({move, id});
    if (!moveAnswer) {
        throw TransportError("the Core cannot be reached");
    }
    co_return *moveAnswer;
}

// clang-format off
QCoro::Task<Registration> RecordingApi::getRegistration(qint64) { unscripted("getRegistration"); co_return {}; }
// The co_return after the throw is never reached, but it makes the function a coroutine: the
// exception is kept in the task and comes out when the caller awaits it, not at the call itself.
QCoro::Task<std::optional<PreBookOrder>> RecordingApi::getOrder(qint64) { unscripted("getOrder"); co_return {}; }
QCoro::Task<Handoff> RecordingApi::getLatestHandoff(QString) { unscripted("getLatestHandoff"); co_return {}; }
QCoro::Task<std::optional<Registration>> RecordingApi::createRegistration(Json) { unscripted("createRegistration"); co_return {}; }
QCoro::Task<bool> RecordingApi::reorder(QList<qint64>) { unscripted("reorder"); co_return false; }
QCoro::Task<bool> RecordingApi::setCatalogSelection(qint64, std::optional<qint64>, AddonQuantities) { unscripted("setCatalogSelection"); co_return false; }
QCoro::Task<std::optional<ScheduleData>> RecordingApi::getSchedule(std::optional<QString>) { unscripted("getSchedule"); co_return {}; }
QCoro::Task<bool> RecordingApi::refreshSchedule() { unscripted("refreshSchedule"); co_return false; }
QCoro::Task<bool> RecordingApi::scheduleArrive(QString) { unscripted("scheduleArrive"); co_return false; }
QCoro::Task<bool> RecordingApi::scheduleCancel(QString) { unscripted("scheduleCancel"); co_return false; }
QCoro::Task<std::optional<CatalogData>> RecordingApi::getCatalog() { unscripted("getCatalog"); co_return {}; }
QCoro::Task<std::optional<QString>> RecordingApi::getNextCode() { unscripted("getNextCode"); co_return {}; }
QCoro::Task<StationSettings> RecordingApi::getConfigStations() { unscripted("getConfigStations"); co_return {}; }
QCoro::Task<SectionVisibility> RecordingApi::getConfigSections() { unscripted("getConfigSections"); co_return {}; }
QCoro::Task<FieldConfig> RecordingApi::getConfigFields() { unscripted("getConfigFields"); co_return {}; }
QCoro::Task<EntitlementConfig> RecordingApi::getConfigEntitlements() { unscripted("getConfigEntitlements"); co_return {}; }
QCoro::Task<ServerTheme> RecordingApi::getConfigTheme() { unscripted("getConfigTheme"); co_return {}; }
QCoro::Task<QList<ServerTheme>> RecordingApi::getConfigThemes() { unscripted("getConfigThemes"); co_return {}; }
QCoro::Task<Entitlements> RecordingApi::getEntitlements(QString) { unscripted("getEntitlements"); co_return {}; }
QCoro::Task<Entitlements> RecordingApi::addEntitlements(QString, qint64) { unscripted("addEntitlements"); co_return {}; }
QCoro::Task<OperationsCapabilities> RecordingApi::getOperationsCapabilities() { unscripted("getOperationsCapabilities"); co_return {}; }
QCoro::Task<OperationsBlocks> RecordingApi::getOperationsBlocks() { unscripted("getOperationsBlocks"); co_return {}; }
QCoro::Task<ClosureResult> RecordingApi::declareBlocksClosure(QList<qint64>, QString, QString) { unscripted("declareBlocksClosure"); co_return {}; }
QCoro::Task<NotificationResult> RecordingApi::sendPersonNotification(QString, qint64, QString) { unscripted("sendPersonNotification"); co_return {}; }
QCoro::Task<QString> RecordingApi::pair(QString, QString) { unscripted("pair"); co_return {}; }
// Unlike its neighbours this one answers, refusing every PIN.
QCoro::Task<bool> RecordingApi::verifyStationPIN(QString) { co_return false; }
// clang-format on

QCoro::Task<bool> RecordingApi::reassign(qint64 id, QString station)
{
    reassigns.append({id, station});
    co_return true;
}

QCoro::Task<bool> RecordingApi::scheduleCheckin(QString confirmationCode)
{
    checkins.append(confirmationCode);
    if (checkinRefusal) {
        throw *checkinRefusal;
    }
    co_return true;
}

QCoro::Task<QList<BookingMatch>> RecordingApi::lookupReservations(QString query, bool byName)
{
    // Taken before the append, so the first lookup gets answer 0. Past the end, value() gives a
    // default LookupAnswer: no matches, no refusal, not held.
    const qsizetype index = lookups.size();
    lookups.append({query, byName});
    const LookupAnswer answer = lookupAnswers.value(index);
    if (answer.held) {
        co_await qCoro(gate.get(), &AnswerGate::opened);
    }
    // Counted after the gate: with the first of two lookups held and the second not, `lookups` has
    // 2 entries while this stays at 1 until the gate opens.
    ++lookupsAnswered;
    if (answer.refusal) {
        throw *answer.refusal;
    }
    co_return answer.matches;
}

QCoro::Task<std::optional<Registration>> RecordingApi::updateRegistration(qint64, Json fields)
{
    // Only the body is kept, not the id. updateAnswer is read after the gate, so it may be set
    // while the update is held.
    updates.append(fields);
    if (holdUpdates) {
        co_await qCoro(gate.get(), &AnswerGate::opened);
    }
    co_return updateAnswer;
}

}  // namespace vorn::test
