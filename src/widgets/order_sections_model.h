#pragma once

#include "json/json_readers.h"
#include "models/field_config.h"
#include "models/pre_book_order.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vorn {

// --- Pre-booked items ----------------------------------------------------------

// An order status the Core gives an order once it was paid at checkout.
inline constexpr qint64 kOrderCompleted = 3;

// A pre-booked item's row title: the title, " ×N" from two on, "  (add-on)".
QString preBookRowTitle(const PreBookItem& item);
// True when there is an order with at least one item.
bool hasPreBookedItems(const std::optional<PreBookOrder>& order);

// --- Opt-ins ---------------------------------------------------------------------

// A customer's consent choices, key → on, in the order the keys were met.
class OptInChoices {
public:
    bool value(const QString& key) const;  // false when absent
    bool contains(const QString& key) const;
    void set(const QString& key, bool on);
    const QList<std::pair<QString, bool>>& entries() const { return entries_; }

    bool operator==(const OptInChoices&) const = default;

private:
    QList<std::pair<QString, bool>> entries_;
};

// The choices a registration's opt-ins text holds: for a JSON object, each key is
// on exactly when its value is the literal true. Anything else holds none.
OptInChoices seedOptIns(const std::optional<QString>& text);
// Adds every configured opt-in not chosen yet, off (a missing key counts as "").
void addConfiguredOptIns(OptInChoices& choices, const QList<OptInField>& configured);
// The key a configured opt-in is saved under.
QString optInKey(const OptInField& field);
// Its row title: the label (or the key), with " *" when it is required.
QString optInTitle(const OptInField& field);
// What saving the choices sends: {"optins": every choice, "optin": marketing is on}.
Json optInsBody(const OptInChoices& choices);

}  // namespace vorn
