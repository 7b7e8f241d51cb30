#pragma once

#include "models/catalog.h"
#include "models/money.h"
#include "services/backend.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// What the guest chose on the package page so far.
struct PackageChoice {
    std::optional<CatalogPackage> selected;
    AddonQuantities quantities;  // add-on id → quantity, in the order first chosen
    bool nudged = false;         // the one upsell question of this page was asked

    qint64 quantity(qint64 addonId) const;
    // Changes an add-on's quantity by `delta`, never below 0.
    void change(qint64 addonId, qint64 delta);
    // Selects `package`; choosing a different one clears every add-on.
    void select(const CatalogPackage& package);
};

// The selected package's suggested add-ons.
QList<CatalogAddon> suggestedAddons(const PackageChoice& choice);
// "You may also like": shown once a package is selected, without the ones the
// package already suggests.
QList<CatalogAddon> alsoLikeAddons(const CatalogData& catalog, const PackageChoice& choice);
// The package's price and every visible add-on times its quantity; quantities of
// add-ons not shown do not count.
Cents totalCents(const CatalogData& catalog, const PackageChoice& choice);
// "Select a Package" until one is chosen, then "Save — $…".
QString saveButtonText(const CatalogData& catalog, const PackageChoice& choice);
// The reference price, only when it is above the price.
std::optional<QString> compareAtText(const CatalogPackage& package);
// The badge of a featured package; none for the others.
std::optional<QString> featuredBadge(const CatalogPackage& package);
// Whether "Skip" is offered: without a catalog, or when it allows no package.
bool skipOffered(const std::optional<CatalogData>& catalog);

// The upsell question to ask before saving, if any: the first nudge whose add-on
// is not chosen yet, once per page and only with a package selected.
std::optional<CatalogNudge> nudgeToAsk(const std::optional<CatalogData>& catalog,
                                       const PackageChoice& choice);
QString nudgeQuestion(const CatalogNudge& nudge);
QString nudgeAddLabel(const CatalogNudge& nudge);

inline const QString packageSaveFailed =
    QStringLiteral("Could not save the package selection. Try again.");

}  // namespace vorn
