/*
 * Holds the rules for choosing a package as functions over a PackageChoice and the catalog, with
 * no widget involved. select() and change() modify the choice; the free functions only read it and
 * derive what the page lists, charges and asks. The total walks the same two add-on lists that the
 * page shows, so the amount on the save button follows the visible rows.
 */
#include "screens/walkin/package_select_model.h"

#include <QObject>
#include <QSet>

namespace vorn {

qint64 PackageChoice::quantity(qint64 addonId) const
{
    for (const auto& [id, count] : quantities) {
        if (id == addonId) {
            return count;
        }
    }
    return 0;
}

void PackageChoice::change(qint64 addonId, qint64 delta)
{
    for (auto& [id, count] : quantities) {
        if (id == addonId) {
            // The entry stays in the list at 0 instead of being removed, so it keeps its place.
            // With a count of 2, a delta of -3 gives 0.
            count = std::max<qint64>(0, count + delta);
            return;
        }
    }
    // Lowering an add-on that was never chosen adds no entry.
    if (delta > 0) {
        quantities.append({addonId, delta});
    }
}

void PackageChoice::select(const CatalogPackage& package)
{
    // Compared before selected is overwritten. Choosing the same id again keeps the quantities but
    // still stores the new copy, which may carry other prices.
    if (!selected || selected->id != package.id) {
        quantities.clear();
    }
    selected = package;
}

QList<CatalogAddon> suggestedAddons(const PackageChoice& choice)
{
    return choice.selected ? choice.selected->suggestedAddons : QList<CatalogAddon>{};
}

QList<CatalogAddon> alsoLikeAddons(const CatalogData& catalog, const PackageChoice& choice)
{
    QList<CatalogAddon> shown;
    if (!choice.selected) {
        return shown;
    }
    QSet<qint64> suggested;
    for (const CatalogAddon& a : choice.selected->suggestedAddons) {
        suggested.insert(a.id);
    }
    for (const CatalogAddon& a : catalog.alsoLike) {
        if (!suggested.contains(a.id)) {
            shown.append(a);
        }
    }
    return shown;
}

Cents totalCents(const CatalogData& catalog, const PackageChoice& choice)
{
    if (!choice.selected) {
        return 0;
    }
    Cents total = toCents(choice.selected->basePrice);
    // An add-on in both lists counts only through the suggested one, because alsoLikeAddons()
    // drops it. A base of 5000 cents plus two of an add-on at 750 gives 6500.
    for (const QList<CatalogAddon>& addons :
         {suggestedAddons(choice), alsoLikeAddons(catalog, choice)}) {
        for (const CatalogAddon& a : addons) {
            total += toCents(a.price) * choice.quantity(a.id);
        }
    }
    return total;
}

QString saveButtonText(const CatalogData& catalog, const PackageChoice& choice)
{
    if (!choice.selected) {
        return QObject::tr("Select a Package");
    }
    return QObject::tr("Save — ") + formatCents(totalCents(catalog, choice));
}

std::optional<QString> compareAtText(const CatalogPackage& package)
{
    // Both prices are compared in cents, and an equal reference price is not shown either.
    if (!package.compareAtPrice || toCents(*package.compareAtPrice) <= toCents(package.basePrice)) {
        return std::nullopt;
    }
    return formatMoney(*package.compareAtPrice);
}

std::optional<QString> featuredBadge(const CatalogPackage& package)
{
    if (!package.isFeatured) {
        return std::nullopt;
    }
    if (package.featuredLabel && !package.featuredLabel->isEmpty()) {
        return *package.featuredLabel;
    }
    return QObject::tr("Most Popular");
}

bool skipOffered(const std::optional<CatalogData>& catalog)
{
    return !catalog || catalog->allowNoPackage;
}

std::optional<CatalogNudge> nudgeToAsk(const std::optional<CatalogData>& catalog,
                                       const PackageChoice& choice)
{
    if (choice.nudged || !catalog || !choice.selected) {
        return std::nullopt;
    }
    for (const CatalogNudge& n : catalog->nudges) {
        // An entry lowered back to 0 counts as not chosen, so its question can still come up. The
        // caller sets nudged; this function only reads it.
        if (choice.quantity(n.addon.id) <= 0) {
            return n;
        }
    }
    return std::nullopt;
}

QString nudgeQuestion(const CatalogNudge& nudge)
{
    if (!nudge.nudgeText.isEmpty()) {
        return nudge.nudgeText;
    }
    return QObject::tr("Add ") + nudge.addon.name + QObject::tr(" for ") +
           formatMoney(nudge.addon.price) + u'?';
}

QString nudgeAddLabel(const CatalogNudge& nudge)
{
    return QObject::tr("Add — ") + formatMoney(nudge.addon.price);
}

}  // namespace vorn
