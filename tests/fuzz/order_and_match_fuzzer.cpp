// The smaller strict records of the Core's answers: a pre-booked order and a
// reservation lookup match. Arbitrary bytes give a record or a JsonError.

#include "fuzz_support.h"
#include "models/booking_match.h"
#include "models/pre_book_order.h"

#include <cmath>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto order = fuzz::decoded(data, size, &PreBookOrder::fromJson)) {
        fuzz::require(std::isfinite(order->total));
        for (const PreBookItem& item : order->packages) {
            fuzz::require(std::isfinite(item.price));
        }
    }
    if (const auto match = fuzz::decoded(data, size, &BookingMatch::fromJson)) {
        fuzz::require(match->fullName() == match->fullName().trimmed());
    }
    return 0;
}
