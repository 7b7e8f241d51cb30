#pragma once

// The rules of the messaging operations page: finding a customer synced from the
// online bookings and sending them one text about their appointment. The page
// holds one MessagingOpsState and changes it only through these functions.

#include "models/operations.h"
#include "models/registration.h"
#include "screens/operations/operations_model.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// A customer who can be messaged, made from a registration.
struct CustomerEntry {
    QString syncId;
    QString name;
    QString code;  // empty when the registration has none
    QString status;

    bool operator==(const CustomerEntry&) const = default;
};

struct MessagingOpsState {
    OpsCapabilityState capabilities;
    QList<qint64> minuteChoices{5, 10, 15, 30};
    bool searching = false;
    QList<CustomerEntry> results;
    std::optional<QString> searchNote;
    std::optional<CustomerEntry> selected;
    QString kind = QStringLiteral("behind");
    qint64 minutes = 15;
    bool sending = false;
    std::optional<QString> sendResult;
    bool sendIsError = false;

    bool operator==(const MessagingOpsState&) const = default;
};

OpsWarning messagingWarning(OpsGate gate);

// --- Capabilities and minutes --------------------------------------------------------

// The Core's minute choices; 5, 10, 15 and 30 when it sent none.
QList<qint64> minuteChoicesFrom(const OperationsCapabilities& answer);
// Takes a readable answer; the chosen minutes become the first choice when the
// Core does not offer them.
void applyCapabilities(MessagingOpsState& state, const OperationsCapabilities& answer);

// --- Message kinds ------------------------------------------------------------------

struct MessageKind {
    QString kind;  // as sent
    QString label;
};
// "behind", "ahead", "ready", in the order offered.
QList<MessageKind> messageKinds();
QString kindLabel(const QString& kind);
// Only "behind" and "ahead" say by how much.
bool kindTakesMinutes(const QString& kind);
qint64 minutesToSend(const QString& kind, qint64 minutes);
// "15 min" (the "By" row) and "15 minutes" (the picker).
QString minutesValue(qint64 minutes);
QString minutesChoiceLabel(qint64 minutes);

// --- Finding the customer -----------------------------------------------------------

CustomerEntry customerEntry(const Registration& registration);
// The first 20 registrations that match, of which those with a sync id. The limit
// comes first, so fewer than 20 can be listed although more would qualify.
QList<CustomerEntry> messageableMatches(const QList<Registration>& all, const QString& query);
// The note when nothing that can be messaged matched `query` (as typed, trimmed).
QString noMatchNote(const QString& query);
QString searchFailedNote();

void startSearch(MessagingOpsState& state);
// The search's outcome: the entries for `query`, or the no-match note.
void applySearch(MessagingOpsState& state, const QList<Registration>& all, const QString& query);
void failSearch(MessagingOpsState& state);

// "C12 · Checked In"; the status alone for a customer without a code.
QString customerDetail(const CustomerEntry& entry);
// Selects the customer, or clears the selection when it was the selected one.
void toggleCustomer(MessagingOpsState& state, const CustomerEntry& entry);

// --- Sending ----------------------------------------------------------------------------

// What the confirmation asks before anything is sent.
QString sendConfirmationText(const MessagingOpsState& state);
bool sendEnabled(const MessagingOpsState& state);
void startSending(MessagingOpsState& state);
void applySendResult(MessagingOpsState& state, const NotificationResult& answer);
void failSend(MessagingOpsState& state);

}  // namespace vorn
