/*
 * Decides which customers the entitlements desk lists and how one customer's detail page moves
 * between loading, adding, success and failure, without touching a widget or the network. Rows
 * come from the day's list first and from an index of every day second. The detail state expects
 * startLoading() or startAdding() before a request, then loaded(), added() or unreachable() with
 * its outcome. Nothing here sets `failed` back to false, so one failure lasts as long as the state
 * object.
 */
#include "stations/entitlements_model.h"

#include "stations/customer_data_model.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>

namespace vorn {

namespace {

// Free functions have no tr() of their own; this one looks texts up under the station class's
// translation context.
QString tr(const char* text)
{
    return QCoreApplication::translate("vorn::EntitlementsStation", text);
}

// Expects `query` trimmed and in lower case already, as only the record's side is lowered here. A
// missing code or e-mail counts as empty text and so can't match.
bool matches(const Registration& r, const QString& query)
{
    const QString name = (r.firstName + u' ' + r.lastName).toLower();
    return name.contains(query) || r.code.value_or(QString()).toLower().contains(query) ||
           r.email.value_or(QString()).toLower().contains(query);
}

QString plural(qint64 amount)
{
    return amount == 1 ? QString() : QStringLiteral("s");
}

}  // namespace

bool hasEntitlementCode(const Registration& r)
{
    return r.code && !r.code->isEmpty() && !r.isTest();
}

QString codeLine(const Registration& r)
{
    return hasEntitlementCode(r) ? *r.code : tr("Walk-in — no photo code");
}

bool searchesAllTime(const QString& query)
{
    // Outer spaces don't count: "a " is one character and gives false, "an" is two and gives true.
    return query.trimmed().size() > 1;
}

QList<Registration> entitlementRows(const QString& query, const QList<Registration>& today,
                                    const QList<Registration>& allTime)
{
    RegistrationSearchIndex index(kEntitlementFields);
    index.index(allTime);
    QList<Registration> rows;
    // The pointers reach into `today` and into the list of the local index, so the records are
    // copied before that index goes.
    for (const Registration* r : entitlementMatches(query, today, index)) {
        rows.append(*r);
    }
    return rows;
}

QList<const Registration*> entitlementMatches(const QString& query,
                                              const QList<Registration>& today,
                                              const RegistrationSearchIndex& allTime)
{
    const QString q = query.trimmed().toLower();
    QList<const Registration*> rows;
    if (q.isEmpty()) {
        for (const Registration& r : today) {
            if (r.status == u"complete") {
                rows.append(&r);
            }
        }
        return rows;
    }
    // Of each id only its first record counts, matching or not: the day's first,
    // then every day's.
    QSet<qint64> seen;
    for (const Registration& r : today) {
        if (seen.contains(r.id)) {
            continue;
        }
        // Marked before the match is tried: if today's record 7 is "Ann" and an older record 7 is
        // "Anna", searching "anna" lists neither.
        seen.insert(r.id);
        if (matches(r, q)) {
            rows.append(&r);
        }
    }
    const QList<Registration>& every = allTime.list();
    allTime.forEachMatch(q, [&](qsizetype i) {
        const Registration& r = every[i];
        if (allTime.isFirstOfItsId(i) && !seen.contains(r.id)) {
            rows.append(&r);
        }
        return true;
    });
    return rows;
}

void EntitlementsDetail::startLoading()
{
    loadingCounts = true;
    errorMessage.reset();
}

void EntitlementsDetail::loaded(const Entitlements& answer)
{
    loadingCounts = false;
    if (!answer.ok) {
        errorMessage = answer.error.value_or(tr("Could not load entitlements."));
        // The counts keep their earlier values; only a successful answer replaces them.
        failed = true;
        return;
    }
    available = answer.available;
    purchased = answer.purchased;
    used = answer.used;
    exists = answer.exists;
}

bool EntitlementsDetail::refuseAmount(qint64 amount)
{
    if (amount > 0) {
        return false;
    }
    errorMessage = tr("Choose an amount greater than zero.");
    return true;
}

void EntitlementsDetail::startAdding()
{
    adding = true;
    errorMessage.reset();
    successMessage.reset();
}

void EntitlementsDetail::added(const Entitlements& answer, qint64 amount)
{
    adding = false;
    if (!answer.ok) {
        errorMessage = answer.error.value_or(tr("Could not add entitlements."));
        failed = true;
        return;
    }
    // The answer's totals replace the old ones; `amount` only goes into the message.
    available = answer.available;
    purchased = answer.purchased;
    used = answer.used;
    exists = answer.exists;
    successMessage = addedMessage(amount);
}

void EntitlementsDetail::unreachable()
{
    // Either kind of request may have ended here, so both flags are cleared.
    loadingCounts = false;
    adding = false;
    errorMessage = tr("Could not reach the server.");
    failed = true;
}

QString countsLine(const EntitlementsDetail& d)
{
    if (!d.exists) {
        return tr("No entitlements on record yet");
    }
    return tr("Purchased %1 · Used %2").arg(d.purchased).arg(d.used);
}

QString countsAccessibleText(const EntitlementsDetail& d)
{
    if (d.loadingCounts) {
        return tr("Checking entitlements");
    }
    return tr("%1 entitlements available").arg(d.available);
}

QString addedMessage(qint64 amount)
{
    return tr("Added %1 entitlement%2.").arg(amount).arg(plural(amount));
}

QList<qint64> presetAmounts(const EntitlementConfig& config)
{
    return config.presetValues.isEmpty() ? QList<qint64>{1} : config.presetValues;
}

QString presetLabel(qint64 amount)
{
    return QStringLiteral("+") + QString::number(amount);
}

QString presetAccessibleName(qint64 amount)
{
    return tr("Add %1 entitlement%2").arg(amount).arg(plural(amount));
}

qint64 sliderTop(const EntitlementConfig& config)
{
    // A configured 0 gives 1, so the slider has somewhere to go besides 0.
    return std::max<qint64>(1, config.sliderMax);
}

}  // namespace vorn
