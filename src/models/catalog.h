#pragma once

#include "json/json_readers.h"

#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// Prices are read leniently: a number as is, a text holding a decimal number as
// that number, anything else 0.
using json::asDouble;

// An add-on that can be bought with a package.
struct CatalogAddon {
    qint64 id = 0;  // required; any JSON number, truncated
    QString name{};
    double price = 0;
    std::optional<QString> imageUrl{};  // a path on the Core

    static CatalogAddon fromJson(const Json& object);

    bool operator==(const CatalogAddon&) const = default;
};

// A photo package a guest can choose.
struct CatalogPackage {
    qint64 id = 0;  // required; any JSON number, truncated
    QString name{};
    std::optional<QString> description{};
    std::optional<QString> inclusions{};
    double basePrice = 0;
    std::optional<double> compareAtPrice{};  // present whenever the key is not null
    std::optional<QString> imageUrl{};       // a path on the Core
    bool isFeatured = false;
    std::optional<QString> featuredLabel{};
    QList<CatalogAddon> suggestedAddons{};

    static CatalogPackage fromJson(const Json& object);

    bool operator==(const CatalogPackage&) const = default;
};

// A one-question upsell prompt for an add-on.
struct CatalogNudge {
    CatalogAddon addon{};  // required
    QString nudgeText{};   // empty: the sheet words its own question

    static CatalogNudge fromJson(const Json& object);

    bool operator==(const CatalogNudge&) const = default;
};

// The packages, add-ons and nudges a guest can choose from at registration.
struct CatalogData {
    bool enabled = false;
    QList<CatalogPackage> packages{};
    QList<CatalogAddon> alsoLike{};  // offered with every package
    QList<CatalogNudge> nudges{};    // in priority order
    bool allowNoPackage = true;

    static CatalogData fromJson(const Json& object);

    bool available() const { return enabled && !packages.isEmpty(); }

    bool operator==(const CatalogData&) const = default;
};

}  // namespace vorn
