/*
 * Checks the rules behind the package page without a widget: totals, button texts, visible
 * add-ons, the compare-at price and the upsell question. Each test parses the same small catalog,
 * then drives a `PackageChoice` through `select` and `change` and passes both to free functions
 * that compute the answer afresh from them. The choice carries the state: quantities build up from
 * step to step, and a different package or the `nudged` flag changes later answers, so the order
 * of the calls within a test matters.
 */
#include "screens/walkin/package_select_model.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

// The entries overlap on purpose. The mug is both suggested by Classic and listed under
// "also_like", its price comes once as a string and once as a number, and Classic's compare-at
// price equals its base price.
CatalogData catalog()
{
    return CatalogData::fromJson(json::parse(QByteArray(R"({
        "enabled": true,
        "packages": [
            {"id": 1, "name": "Classic", "base_price": 25.00, "compare_at_price": 25,
             "suggested_addons": [{"id": 10, "name": "Print", "price": 4.50},
                                  {"id": 11, "name": "Mug", "price": "0.10"}]},
            {"id": 2, "name": "Deluxe", "base_price": 0.30, "compare_at_price": 0.35,
             "is_featured": true}],
        "also_like": [{"id": 11, "name": "Mug", "price": 0.10},
                      {"id": 12, "name": "Globe", "price": 0.20}],
        "nudges": [{"addon": {"id": 10, "name": "Print", "price": 4.5}, "nudge_text": ""},
                   {"addon": {"id": 12, "name": "Globe", "price": 0.2},
                    "nudge_text": "A globe?"}]})")));
}

TEST(PackageSelectModel, TotalsInWholeCents)
{
    const CatalogData c = catalog();
    PackageChoice choice;
    EXPECT_EQ(saveButtonText(c, choice), QStringLiteral("Select a Package"));
    choice.select(c.packages[0]);
    // Two prints at 4.50 add 9.00 to the 25.00 package, which gives the 34.00 below.
    choice.change(10, 2);
    EXPECT_EQ(saveButtonText(c, choice), QStringLiteral("Save — $34.00"));

    // Three dimes and two more add up to exactly fifty cents, never 0.49999….
    choice.change(11, 3);
    choice.change(12, 1);
    EXPECT_EQ(totalCents(c, choice), 2500 + 900 + 30 + 20);
    // One globe minus five would be -4; the quantity stops at zero.
    choice.change(12, -5);
    EXPECT_EQ(choice.quantity(12), 0);
    EXPECT_EQ(formatCents(5), QStringLiteral("$0.05"));
    EXPECT_EQ(formatMoney(12.5), QStringLiteral("$12.50"));
}

TEST(PackageSelectModel, VisibleAddonsAndSwitchingPackages)
{
    const CatalogData c = catalog();
    PackageChoice choice;
    EXPECT_TRUE(alsoLikeAddons(c, choice).isEmpty());
    choice.select(c.packages[0]);
    ASSERT_EQ(alsoLikeAddons(c, choice).size(), 1);
    // The mug is left out because Classic already suggests it, so the globe remains.
    EXPECT_EQ(alsoLikeAddons(c, choice)[0].id, 12);

    choice.change(10, 1);
    choice.select(c.packages[0]);
    EXPECT_EQ(choice.quantity(10), 1) << "choosing the same package keeps the add-ons";
    choice.select(c.packages[1]);
    EXPECT_EQ(choice.quantity(10), 0);
    EXPECT_TRUE(choice.quantities.isEmpty());

    // A quantity held for an add-on the package does not show counts for nothing.
    choice.change(10, 4);
    EXPECT_EQ(totalCents(c, choice), 30);
}

TEST(PackageSelectModel, CompareAtPriceOnlyWhenHigherAndTheBadge)
{
    const CatalogData c = catalog();
    EXPECT_EQ(compareAtText(c.packages[0]), std::nullopt);
    EXPECT_EQ(compareAtText(c.packages[1]), QStringLiteral("$0.35"));
    EXPECT_EQ(featuredBadge(c.packages[0]), std::nullopt);
    EXPECT_EQ(featuredBadge(c.packages[1]), QStringLiteral("Most Popular"));
    EXPECT_TRUE(skipOffered(std::nullopt));
    CatalogData strict = c;
    strict.allowNoPackage = false;
    EXPECT_FALSE(skipOffered(strict));
}

TEST(PackageSelectModel, NudgeIsTheFirstNotChosenOncePerPage)
{
    const CatalogData c = catalog();
    PackageChoice choice;
    EXPECT_EQ(nudgeToAsk(c, choice), std::nullopt) << "no package selected";
    choice.select(c.packages[0]);
    ASSERT_TRUE(nudgeToAsk(c, choice));
    EXPECT_EQ(nudgeQuestion(*nudgeToAsk(c, choice)), QStringLiteral("Add Print for $4.50?"));
    EXPECT_EQ(nudgeAddLabel(*nudgeToAsk(c, choice)), QStringLiteral("Add — $4.50"));
    choice.change(10, 1);
    ASSERT_TRUE(nudgeToAsk(c, choice));
    EXPECT_EQ(nudgeQuestion(*nudgeToAsk(c, choice)), QStringLiteral("A globe?"));
    choice.nudged = true;
    EXPECT_EQ(nudgeToAsk(c, choice), std::nullopt);
    // The choice has a package and was not nudged yet, so the absent catalog alone decides the
    // result.
    EXPECT_EQ(nudgeToAsk(std::nullopt, PackageChoice{c.packages[0], {}, false}), std::nullopt);
}

}  // namespace
