// Arbitrary bytes give a catalog or a JsonError; prices are always finite.

#include "fuzz_support.h"
#include "models/catalog.h"

#include <cmath>

using namespace vorn;

// Input that does not decode ends the run early; otherwise the catalog's availability is checked
// first, then the prices of packages, their suggested add-ons, the also-like list and the nudges,
// trapping at the first infinity or NaN.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decoded = fuzz::decoded(data, size, &CatalogData::fromJson);
    if (!decoded) {
        return 0;
    }
    const CatalogData& c = *decoded;
    fuzz::require(c.available() == (c.enabled && !c.packages.isEmpty()));
    const auto finiteAddon = [](const CatalogAddon& a) { return std::isfinite(a.price); };
    for (const CatalogPackage& p : c.packages) {
        fuzz::require(std::isfinite(p.basePrice));
        // An absent compare-at price passes; testing for it first keeps the empty optional from
        // being dereferenced.
        fuzz::require(!p.compareAtPrice || std::isfinite(*p.compareAtPrice));
        for (const CatalogAddon& a : p.suggestedAddons) {
            fuzz::require(finiteAddon(a));
        }
    }
    for (const CatalogAddon& a : c.alsoLike) {
        fuzz::require(finiteAddon(a));
    }
    for (const CatalogNudge& n : c.nudges) {
        fuzz::require(finiteAddon(n.addon));
    }
    return 0;
}
