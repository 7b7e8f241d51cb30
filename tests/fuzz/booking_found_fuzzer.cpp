// A refused walk-in: any status and body give an exception with readable
// bookings, or none; never a failure of its own.

#include "fuzz_support.h"
#include "models/booking_found.h"

#include <cstring>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Response answer = fuzz::response(data, size, 409);
    const auto refusal = BookingFoundException::fromResponse(answer.status, answer.body);
    if (!refusal) {
        return 0;
    }
    fuzz::require(answer.status == 409);
    fuzz::require(!refusal->bookings().isEmpty());
    for (const FoundBooking& b : refusal->bookings()) {
        fuzz::require(b.id > 0);
        fuzz::require(!b.name().isEmpty() && !b.meta().isEmpty());
        fuzz::require(b.states().size() == (b.isLate ? 2 : 1));
    }
    fuzz::require(!refusal->title().isEmpty() && !refusal->customerTitle().isEmpty());
    fuzz::require(std::strlen(refusal->what()) > 0);
    const Json body = BookingFoundException::overrideBody(json::parse(answer.body), "host");
    fuzz::require(body["walkin_not_booking"] == true && body["station"] == "host");
    return 0;
}
