/*
 * Holds the messaging page's rules as free functions without widgets or network calls. A search
 * and a send each follow the same path: a start function sets the busy flag and clears old
 * outcomes, then an apply or a fail function clears the flag and records the result. The apply and
 * fail functions rely on that earlier clearing. The remaining functions turn the state into texts
 * and into the values to be sent.
 */
#include "screens/operations/messaging_ops_model.h"

#include <QObject>

namespace vorn {

namespace {

constexpr qsizetype searchLimit = 20;

}  // namespace

// For the gates without a text of their own the result is an empty warning; the page hides its
// warning section when the title is empty.
OpsWarning messagingWarning(OpsGate gate)
{
    switch (gate) {
    case OpsGate::notManager:
        return opsWarning(gate, QObject::tr("This device must be approved as a manager on the "
                                            "Core computer under Settings > Devices before it "
                                            "can send customer messages."));
    case OpsGate::training:
        return opsWarning(gate,
                          QObject::tr("Customer messages are disabled while training mode is on."));
    case OpsGate::cloudRequired:
        return opsWarning(gate, QObject::tr("Enable Cloud Sync and add a credential set with a "
                                            "location code to send customer messages."));
    default:
        return {};
    }
}

// Never returns an empty list, which applyCapabilities() needs before it takes the first element.
QList<qint64> minuteChoicesFrom(const OperationsCapabilities& answer)
{
    if (answer.minuteChoices.isEmpty()) {
        return {5, 10, 15, 30};
    }
    return answer.minuteChoices;
}

void applyCapabilities(MessagingOpsState& state, const OperationsCapabilities& answer)
{
    state.capabilities = capabilitiesFrom(answer);
    state.minuteChoices = minuteChoicesFrom(answer);
    // With choices 10 and 20 a chosen 15 becomes 10; with 5, 10, 15 and 30 it stays.
    if (!state.minuteChoices.contains(state.minutes)) {
        state.minutes = state.minuteChoices.first();
    }
}

// The page maps a picked index back onto this list, so the order must be the same at each call.
QList<MessageKind> messageKinds()
{
    return {{QStringLiteral("behind"), QObject::tr("Running behind schedule")},
            {QStringLiteral("ahead"), QObject::tr("Running ahead of schedule")},
            {QStringLiteral("ready"), QObject::tr("Ready for your appointment")}};
}

QString kindLabel(const QString& kind)
{
    for (const MessageKind& k : messageKinds()) {
        if (k.kind == kind) {
            return k.label;
        }
    }
    // An unknown kind is shown by its raw name rather than as a blank.
    return kind;
}

bool kindTakesMinutes(const QString& kind)
{
    return kind == u"behind" || kind == u"ahead";
}

// A chosen 15 goes out as 15 for "behind" but as 0 for "ready"; the state keeps its 15 either way.
qint64 minutesToSend(const QString& kind, qint64 minutes)
{
    return kindTakesMinutes(kind) ? minutes : 0;
}

QString minutesValue(qint64 minutes)
{
    return QString::number(minutes) + QObject::tr(" min");
}

QString minutesChoiceLabel(qint64 minutes)
{
    return QString::number(minutes) + QObject::tr(" minutes");
}

// A missing sync id or code becomes an empty string, and a missing display status falls back to
// the raw one.
CustomerEntry customerEntry(const Registration& r)
{
    return {r.syncId.value_or(QString()), r.fullName(), r.code.value_or(QString()),
            r.statusDisplay.value_or(r.status)};
}

QList<CustomerEntry> messageableMatches(const QList<Registration>& all, const QString& query)
{
    const QString lower = query.toLower();
    QList<CustomerEntry> entries;
    qsizetype matched = 0;
    for (const Registration& r : all) {
        if (matched == searchLimit) {
            break;
        }
        if (!r.matchesQuery(lower)) {
            continue;
        }
        // Counted before the sync id is looked at: if 25 registrations match and 3 of the first 20
        // have an id, 3 are listed and the last 5 are never examined.
        ++matched;
        if (r.syncId && !r.syncId->isEmpty()) {
            entries.append(customerEntry(r));
        }
    }
    return entries;
}

QString noMatchNote(const QString& query)
{
    return QObject::tr("No customers with a cloud sync ID matched \"") + query +
           QObject::tr("\". Customers must be synced from the cloud to receive texts.");
}

QString searchFailedNote()
{
    return QObject::tr("Could not search. Try again.");
}

// The selection goes too, since its row is about to vanish; this also makes sendEnabled() false
// until a customer is picked again.
void startSearch(MessagingOpsState& state)
{
    state.searching = true;
    state.results.clear();
    state.searchNote.reset();
    state.selected.reset();
    state.sendResult.reset();
}

void applySearch(MessagingOpsState& state, const QList<Registration>& all, const QString& query)
{
    state.results = messageableMatches(all, query);
    state.searching = false;
    if (state.results.isEmpty()) {
        state.searchNote = noMatchNote(query);
    }
}

void failSearch(MessagingOpsState& state)
{
    state.searching = false;
    state.searchNote = searchFailedNote();
}

QString customerDetail(const CustomerEntry& entry)
{
    if (entry.code.isEmpty()) {
        return entry.status;
    }
    return entry.code + QStringLiteral(" \u00b7 ") + entry.status;
}

// Compares whole entries, not just the sync id. The last outcome is dropped because it belonged to
// the selection before this click.
void toggleCustomer(MessagingOpsState& state, const CustomerEntry& entry)
{
    if (state.selected == entry) {
        state.selected.reset();
    } else {
        state.selected = entry;
    }
    state.sendResult.reset();
}

QString sendConfirmationText(const MessagingOpsState& state)
{
    const QString name = state.selected ? state.selected->name : QString();
    QString message = kindLabel(state.kind);
    if (kindTakesMinutes(state.kind)) {
        message += QObject::tr(" by ") + minutesChoiceLabel(state.minutes);
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside a name is left alone.
    // For "behind" and 15 the quoted part reads: Running behind schedule by 15 minutes.
    return QObject::tr("Text %1: \u201c%2.\u201d").arg(name, message);
}

bool sendEnabled(const MessagingOpsState& state)
{
    return state.selected.has_value() && !state.sending;
}

void startSending(MessagingOpsState& state)
{
    state.sending = true;
    state.sendResult.reset();
}

// The answer's own message wins, for errors and successes alike; the fixed texts only fill in when
// it has none.
void applySendResult(MessagingOpsState& state, const NotificationResult& answer)
{
    state.sending = false;
    state.sendIsError = answer.error;
    if (answer.message) {
        state.sendResult = *answer.message;
    } else {
        state.sendResult = answer.error ? QObject::tr("Failed to send.") : QObject::tr("Sent.");
    }
}

void failSend(MessagingOpsState& state)
{
    state.sending = false;
    state.sendResult = QObject::tr("Could not reach the server.");
    state.sendIsError = true;
}

}  // namespace vorn
