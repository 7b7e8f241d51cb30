/*
 * Turns a registration and its optional order into the finished texts of the customer data panel,
 * without touching widgets or app state. orderViewOf gathers them into a value that can be
 * compared, which lets the station tell whether anything on screen would change. The watching and
 * waiting texts look up their station through handoffStations, so a new station needs an entry
 * only there.
 */
#include "stations/customer_data_model.h"

#include "models/money.h"
#include "widgets/queue_card.h"

#include <QCoreApplication>

namespace vorn {

namespace {

// Free functions have no translation context of their own. This one borrows the station's, so the
// name must stay equal to that class's.
QString tr(const char* text)
{
    return QCoreApplication::translate("vorn::CustomerDataStation", text);
}

}  // namespace

QList<HandoffStation> handoffStations()
{
    return {{QStringLiteral("camera"), tr("Camera")},
            {QStringLiteral("preview"), tr("Preview")},
            {QStringLiteral("checkout"), tr("Checkout")}};
}

QString handoffStationName(const QString& key)
{
    for (const HandoffStation& station : handoffStations()) {
        if (station.key == key) {
            return station.name;
        }
    }
    return key;
}

QString watchingText(const QString& key)
{
    return tr("Watching: ") + handoffStationName(key);
}

QString waitingText(const QString& key, bool connected)
{
    if (!connected) {
        return tr("Connecting…");
    }
    return tr("Waiting for the next ") + handoffStationName(key) + QStringLiteral("…");
}

QString customerName(const Registration& registration)
{
    const QString name = registration.fullName().trimmed();
    return name.isEmpty() ? tr("Customer") : name;
}

QString lineAmount(const PreBookItem& item)
{
    // Converts the unit price to cents before multiplying, so the product is exact: 19.99 × 3 is
    // 1999 × 3 = 5997 cents.
    return formatCents(toCents(item.price) * item.quantity);
}

OrderView orderViewOf(const Registration& r, const std::optional<PreBookOrder>& order)
{
    OrderView view;
    view.name = customerName(r);
    if (const QString code = shownCode(r); !code.isEmpty()) {
        view.facts.append(tr("Code ") + code);
    }
    if (r.reservationTime) {
        if (const QString time = formatTime(*r.reservationTime); !time.isEmpty()) {
            view.facts.append(time);
        }
    }
    // `status` stands in only when statusDisplay is absent; one that is present but empty adds no
    // fact.
    if (const QString stage = r.statusDisplay.value_or(r.status); !stage.isEmpty()) {
        view.facts.append(stage);
    }
    if (r.stationMarker && r.stationMarker->packageName) {
        view.packageName = *r.stationMarker->packageName;
    }
    if (order) {
        for (const PreBookItem& item : order->packages) {
            QString title = item.title;
            if (item.quantity >= 2) {
                title += QStringLiteral(" ×") + QString::number(item.quantity);
            }
            view.items.append({title, item.isAddon, lineAmount(item)});
        }
        // Taken from the order itself, not summed from the lines, and set even when the order has
        // no packages.
        view.prepaidTotal = formatMoney(order->total);
    }
    if (r.promoCode && !r.promoCode->isEmpty()) {
        view.promo = tr("Promo: ") + *r.promoCode;
    }
    if (r.orderText) {
        view.notes = r.orderText->trimmed();
    }
    return view;
}

}  // namespace vorn
