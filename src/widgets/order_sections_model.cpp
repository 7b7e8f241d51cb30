/*
 * Turns pre-booked items and consent choices into the row titles and JSON the order sections work
 * with. Consent choices start from saved text in seedOptIns, gain the configured fields through
 * addConfiguredOptIns, change through set, and leave as a request body from optInsBody.
 */
#include "widgets/order_sections_model.h"

#include <QCoreApplication>

namespace vorn {

QString preBookRowTitle(const PreBookItem& item)
{
    QString title = item.title;
    if (item.quantity >= 2) {
        title += QStringLiteral(" ×") + QString::number(item.quantity);
    }
    if (item.isAddon) {
        title += QCoreApplication::translate("vorn::PreBookSection", "  (add-on)");
    }
    return title;
}

bool hasPreBookedItems(const std::optional<PreBookOrder>& order)
{
    return order && !order->packages.isEmpty();
}

bool OptInChoices::value(const QString& key) const
{
    for (const auto& [k, on] : entries_) {
        if (k == key) {
            return on;
        }
    }
    return false;
}

bool OptInChoices::contains(const QString& key) const
{
    for (const auto& entry : entries_) {
        if (entry.first == key) {
            return true;
        }
    }
    return false;
}

// An existing key changes in place, so it keeps its position and no key is stored twice; a new key
// goes to the end.
void OptInChoices::set(const QString& key, bool on)
{
    for (auto& entry : entries_) {
        if (entry.first == key) {
            entry.second = on;
            return;
        }
    }
    entries_.append({key, on});
}

OptInChoices seedOptIns(const std::optional<QString>& text)
{
    OptInChoices choices;
    if (!text || text->isEmpty()) {
        return choices;
    }
    Json parsed;
    try {
        parsed = json::parse(text->toUtf8());
    } catch (const std::exception&) {
        return choices;  // a text that is no JSON holds no choices
    }
    if (!parsed.is_object()) {
        return choices;
    }
    for (const auto& [key, value] : parsed.items()) {
        // A value such as 1 or "true" is stored as off, yet its key now counts as present for
        // addConfiguredOptIns.
        choices.set(json::toQString(key), value.is_boolean() && value.get<bool>());
    }
    return choices;
}

QString optInKey(const OptInField& field)
{
    return field.key.value_or(QString());
}

void addConfiguredOptIns(OptInChoices& choices, const QList<OptInField>& configured)
{
    for (const OptInField& field : configured) {
        // Only absent keys are added, so a choice already on stays on. Fields without a key share
        // the one entry "".
        if (!choices.contains(optInKey(field))) {
            choices.set(optInKey(field), false);
        }
    }
}

QString optInTitle(const OptInField& field)
{
    QString title = field.label.value_or(optInKey(field));
    if (field.required) {
        title += QStringLiteral(" *");
    }
    return title;
}

Json optInsBody(const OptInChoices& choices)
{
    Json map = Json::object();
    for (const auto& [key, on] : choices.entries()) {
        map[key.toStdString()] = on;
    }
    Json body = Json::object();
    body["optins"] = std::move(map);
    // A choice list without "marketing" sends false here, since value() answers false for an
    // absent key.
    body["optin"] = choices.value(QStringLiteral("marketing"));
    return body;
}

}  // namespace vorn
