/*
 * Checks how a catalog of packages, add-ons and nudges is read from JSON, and when it counts as
 * available. The text is parsed and handed to CatalogData::fromJson, which reads the nested
 * packages and add-ons as well, so an error deep inside surfaces from that one call. Prices are
 * the lenient part: odd values become 0 or stay unset. Ids, flags, texts and lists are strict and
 * throw JsonError on a wrong type.
 */
#include "models/catalog.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

CatalogData catalog(std::string_view text)
{
    return CatalogData::fromJson(json::parse(text));
}

TEST(Catalog, ReadsPackagesAddonsAndNudges)
{
    // Prices come in three forms: the text "49.00", the number 59 and " 4.5 " with spaces around
    // it. The id 7.9 is cut to 7, and the second nudge has no text of its own.
    const CatalogData c = catalog(R"({
        "enabled": true, "allow_no_package": false,
        "packages": [{"id": 7.9, "name": "Gold ✨", "description": "Best value",
                      "inclusions": "3 prints\n1 frame", "base_price": "49.00",
                      "compare_at_price": 59, "image_url": "/media/gold.png",
                      "is_featured": true, "featured_label": "Popular",
                      "suggested_addons": [{"id": 2, "name": "Mug", "price": 12.5,
                                            "description": "Ceramic", "compare_at_price": "x"}]}],
        "also_like": [{"id": 3, "name": "Keyring", "price": " 4.5 ", "image_url": null}],
        "nudges": [{"addon": {"id": 4, "name": "Frame"}, "nudge_text": "Add a frame?"},
                   {"addon": {"id": 5}}]
    })");
    EXPECT_TRUE(c.available());
    EXPECT_FALSE(c.allowNoPackage);
    ASSERT_EQ(c.packages.size(), 1);
    const CatalogPackage& p = c.packages[0];
    EXPECT_EQ(p.id, 7);
    EXPECT_EQ(p.name, QString::fromUtf8("Gold ✨"));
    EXPECT_EQ(p.inclusions, "3 prints\n1 frame");
    EXPECT_DOUBLE_EQ(p.basePrice, 49.0);
    // The optional is compared with a plain number, which also fails if it is empty; 59 is exact
    // as a double, so no tolerance is needed.
    EXPECT_EQ(p.compareAtPrice, 59.0);
    EXPECT_TRUE(p.isFeatured);
    EXPECT_EQ(p.featuredLabel, "Popular");
    ASSERT_EQ(p.suggestedAddons.size(), 1);
    EXPECT_DOUBLE_EQ(p.suggestedAddons[0].price, 12.5);
    ASSERT_EQ(c.alsoLike.size(), 1);
    EXPECT_DOUBLE_EQ(c.alsoLike[0].price, 4.5);
    // A null image is the same as none, not an empty address.
    EXPECT_FALSE(c.alsoLike[0].imageUrl);
    ASSERT_EQ(c.nudges.size(), 2);
    EXPECT_EQ(c.nudges[0].addon.name, "Frame");
    EXPECT_EQ(c.nudges[0].nudgeText, "Add a frame?");
    EXPECT_EQ(c.nudges[1].nudgeText, "");
}

TEST(Catalog, AvailableNeedsEnabledAndPackages)
{
    const CatalogData empty = catalog("{}");
    EXPECT_FALSE(empty.enabled);
    EXPECT_TRUE(empty.allowNoPackage);  // skipping is allowed unless the Core says otherwise
    EXPECT_FALSE(empty.available());
    // Each of the first two catalogs meets one condition and misses the other; the third, with a
    // single package that has nothing but an id, meets both.
    EXPECT_FALSE(catalog(R"({"enabled": true, "packages": []})").available());
    EXPECT_FALSE(catalog(R"({"enabled": false, "packages": [{"id": 1}]})").available());
    EXPECT_TRUE(catalog(R"({"enabled": true, "packages": [{"id": 1}]})").available());
}

// An empty compareAt means that the key was absent or null. A value that is present but unreadable
// is expected as 0.0 instead, so the two must not be merged.
struct PriceCase {
    const char* package;
    double basePrice;
    std::optional<double> compareAt;
};

TEST(Catalog, PricesAreLenient)
{
    // "1e400" is beyond the range of a double and reads as 0, like "free". A negative price is
    // passed on as it is, and " 7 " reads as 7.
    const std::vector<PriceCase> cases = {
        {R"({"id": 1, "base_price": "12.50"})", 12.5, std::nullopt},
        {R"({"id": 1, "base_price": "free"})", 0, std::nullopt},
        {R"({"id": 1})", 0, std::nullopt},
        {R"({"id": 1, "base_price": true, "compare_at_price": null})", 0, std::nullopt},
        {R"({"id": 1, "base_price": [20], "compare_at_price": 0})", 0, 0.0},
        {R"({"id": 1, "base_price": "1e400", "compare_at_price": "n/a"})", 0, 0.0},
        {R"({"id": 1, "base_price": -3, "compare_at_price": " 7 "})", -3, 7.0},
    };
    for (const auto& c : cases) {
        const CatalogPackage p = CatalogPackage::fromJson(json::parse(c.package));
        EXPECT_DOUBLE_EQ(p.basePrice, c.basePrice) << c.package;
        EXPECT_EQ(p.compareAtPrice, c.compareAt) << c.package;
    }
}

TEST(Catalog, WrongTypeOrMissingIdMakesItUnreadable)
{
    // One bad element anywhere makes the whole catalog unreadable; it is not skipped. The first
    // case is a JSON text as root, its inner quotes being part of the JSON. An id given as the
    // text "7" is refused, although a price in that form would be read.
    const std::vector<const char*> cases = {
        R"("catalog")",
        R"({"enabled": "yes"})",
        R"({"allow_no_package": 0})",
        R"({"packages": {}})",
        R"({"packages": [1]})",
        R"({"packages": [{"name": "No id"}]})",
        R"({"packages": [{"id": "7"}]})",
        R"({"packages": [{"id": 1, "name": 5}]})",
        R"({"packages": [{"id": 1, "description": []}]})",
        R"({"packages": [{"id": 1, "is_featured": "true"}]})",
        R"({"packages": [{"id": 1, "suggested_addons": [{"name": "No id"}]}]})",
        R"({"also_like": [{"id": 2, "image_url": 3}]})",
        R"({"also_like": [{"id": 2, "description": 3}]})",
        R"({"nudges": [{"nudge_text": "Frame?"}]})",
        R"({"nudges": [{"addon": "frame"}]})",
        R"({"nudges": [{"addon": {"id": 1}, "nudge_text": 1}]})",
    };
    for (const char* text : cases) {
        EXPECT_THROW(catalog(text), JsonError) << text;
    }
}

}  // namespace
