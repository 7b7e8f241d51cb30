#pragma once

#include "models/pre_book_order.h"
#include "models/registration.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

// A station whose hand-offs the customer data panel can follow.
struct HandoffStation {
    QString key;   // what the Core calls it
    QString name;  // what staff read
};

// "camera", "preview" and "checkout", in the order they are offered.
QList<HandoffStation> handoffStations();
// The display name of a followed station; a stored key outside the list shows as it is.
QString handoffStationName(const QString& key);
// "Watching: Checkout".
QString watchingText(const QString& key);
// "Waiting for the next Checkout…", or "Connecting…" while the Core is away.
QString waitingText(const QString& key, bool connected);

// First and last name with a space, trimmed; "Customer" when that leaves nothing.
QString customerName(const Registration& registration);

// One line of the order as the guest reads it at the counter.
struct OrderLine {
    QString title;  // the item's title, with " ×N" from two on
    bool isAddon = false;
    QString amount;  // price × quantity as money

    bool operator==(const OrderLine&) const = default;
};

// What the order view shows for the customer just handed off.
struct OrderView {
    QString name;
    // The small facts under the name, in order: "Code …", the reservation time,
    // the stage.
    QStringList facts;
    QString packageName;  // the booking's package chip; empty: no chip
    QList<OrderLine> items;
    std::optional<QString> prepaidTotal;  // only with an order
    QString promo;                        // "Promo: …", or empty
    QString notes;                        // trimmed order text, or empty

    bool operator==(const OrderView&) const = default;
};

OrderView orderViewOf(const Registration& registration, const std::optional<PreBookOrder>& order);

// An item's line amount in money: its price × its quantity, in whole cents.
QString lineAmount(const PreBookItem& item);

}  // namespace vorn
