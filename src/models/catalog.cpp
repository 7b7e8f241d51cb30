/*
 * Builds the registration catalog from the Core's JSON, from the top down: CatalogData reads its
 * lists through the fromJson of packages, add-ons and nudges, and packages read their suggested
 * add-ons the same way. Ids are required, while names fall back to empty text and prices to 0.
 */
#include "models/catalog.h"

namespace vorn {

using namespace json;

namespace {

// Absent and null read as 0, like any other value that is not a price.
double priceIn(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? asDouble(*v) : 0.0;
}

}  // namespace

CatalogAddon CatalogAddon::fromJson(const Json& object)
{
    requireObject(object, "catalog add-on");
    CatalogAddon a;
    a.id = requiredTruncated(object, "id");
    a.name = textOr(object, "name", {});
    a.price = priceIn(object, "price");
    a.imageUrl = optText(object, "image_url");
    // The description is read but not kept; CatalogAddon has no field for it.
    optText(object, "description");
    return a;
}

CatalogPackage CatalogPackage::fromJson(const Json& object)
{
    requireObject(object, "catalog package");
    CatalogPackage p;
    p.id = requiredTruncated(object, "id");
    p.name = textOr(object, "name", {});
    p.description = optText(object, "description");
    p.inclusions = optText(object, "inclusions");
    p.basePrice = priceIn(object, "base_price");
    // Set only when the key is given, so "no comparison price" stays distinct from 0. A text such
    // as "n/a" still yields a present 0.
    if (const Json* compareAt = given(object, "compare_at_price")) {
        p.compareAtPrice = asDouble(*compareAt);
    }
    p.imageUrl = optText(object, "image_url");
    // Passing the field's current value as the fallback keeps the struct's initialiser as the
    // single place for the default.
    p.isFeatured = boolOr(object, "is_featured", p.isFeatured);
    p.featuredLabel = optText(object, "featured_label");
    p.suggestedAddons = listOf<CatalogAddon>(object, "suggested_addons", &CatalogAddon::fromJson);
    return p;
}

CatalogNudge CatalogNudge::fromJson(const Json& object)
{
    requireObject(object, "catalog nudge");
    // A nudge is meaningless without its add-on, so absence is an error here, unlike the nudge
    // text, which may be empty.
    const Json* addon = optObject(object, "addon");
    if (!addon) {
        throw JsonError("key \"addon\" is missing");
    }
    return {.addon = CatalogAddon::fromJson(*addon), .nudgeText = textOr(object, "nudge_text", {})};
}

CatalogData CatalogData::fromJson(const Json& object)
{
    requireObject(object, "catalog");
    CatalogData c;
    c.enabled = boolOr(object, "enabled", c.enabled);
    c.packages = listOf<CatalogPackage>(object, "packages", &CatalogPackage::fromJson);
    c.alsoLike = listOf<CatalogAddon>(object, "also_like", &CatalogAddon::fromJson);
    c.nudges = listOf<CatalogNudge>(object, "nudges", &CatalogNudge::fromJson);
    // Defaults to true, so a catalog that leaves the key out lets the guest go on without a
    // package.
    c.allowNoPackage = boolOr(object, "allow_no_package", c.allowNoPackage);
    return c;
}

}  // namespace vorn
