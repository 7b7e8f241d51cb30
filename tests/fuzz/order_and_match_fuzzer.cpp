// The smaller strict records of the Core's answers: a pre-booked order and a
// reservation lookup match. Arbitrary bytes give a record or a JsonError.

#include "fuzz_support.h"
#include "models/booking_match.h"
#include "models/pre_book_order.h"

#include <cmath>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Json value;
    try {
        value = json::parse(fuzz::text(data, size));
    } catch (const JsonError&) {
        return 0;
    }
    try {
        const PreBookOrder order = PreBookOrder::fromJson(value);
        fuzz::require(std::isfinite(order.total));
        for (const PreBookItem& item : order.packages) {
            fuzz::require(std::isfinite(item.price));
        }
    } catch (const JsonError&) {
    }
    try {
        const BookingMatch match = BookingMatch::fromJson(value);
        fuzz::require(match.fullName() == match.fullName().trimmed());
    } catch (const JsonError&) {
    }
    return 0;
}
