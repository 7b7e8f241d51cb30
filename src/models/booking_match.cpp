/*
 * Reads one booking from a lookup answer into a BookingMatch, leaving absent texts empty and an
 * absent status unset.
 */
#include "models/booking_match.h"

namespace vorn {

using namespace json;

BookingMatch BookingMatch::fromJson(const Json& object)
{
    requireObject(object, "booking match");
    BookingMatch m;
    m.confirmationCode = textOr(object, "confirmation_code", {});
    m.firstName = textOr(object, "first_name", {});
    m.lastName = textOr(object, "last_name", {});
    m.status = optText(object, "status");
    m.reservationDate = textOr(object, "reservation_date", {});
    m.startTime = textOr(object, "start_time", {});
    // These four results are discarded, so the values can affect the outcome only if a reader
    // throws.
    optText(object, "email");
    optText(object, "phone");
    optText(object, "sync_id");
    optReal(object, "party_size");
    return m;
}

}  // namespace vorn
