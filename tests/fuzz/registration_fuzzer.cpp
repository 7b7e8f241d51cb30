// Arbitrary bytes give a registration or a JsonError; a registration keeps the
// invariants its readers promise.

#include "fuzz_support.h"
#include "models/registration.h"

#include <QSet>

using namespace vorn;

// A decoded registration is checked against itself: its promo codes are gathered into a lower-case
// set, which then has to agree with hasPromo(), and its own name and phone have to find it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto decoded = fuzz::decoded(data, size, &Registration::fromJson);
    if (!decoded) {
        return 0;
    }
    const Registration& r = *decoded;
    for (const AddedPackage& p : r.addedPackages) {
        fuzz::require(!p.label.isEmpty());
    }
    QSet<QString> seen;
    for (const QString& code : r.promoCodes()) {
        fuzz::require(!code.isEmpty() && code == code.trimmed());
        // Case is ignored, so "SAVE" followed by "save" traps as a duplicate.
        fuzz::require(!seen.contains(code.toLower()));
        seen.insert(code.toLower());
    }
    fuzz::require(r.hasPromo() == !seen.isEmpty());
    fuzz::require(r.createdDate().size() <= 10);
    fuzz::require(r.matchesQuery(r.fullName().toLower()));
    // A missing phone becomes an empty query, which has to match too.
    fuzz::require(r.matchesQuery(r.phone.value_or(QString())));
    if (r.stationMarker) {
        fuzz::require(!(r.stationMarker->isVip() && r.stationMarker->isCorporate()));
    }
    return 0;
}
