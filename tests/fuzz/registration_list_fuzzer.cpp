// The registrations list is read element by element from the bytes; it must agree
// with decoding the whole parsed document: both fail, or both give the same list.

#include "fuzz_support.h"
#include "models/registration.h"

#include <optional>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<QList<Registration>> streamed;
    std::optional<QList<Registration>> whole;
    try {
        streamed = Registration::listFromJson(body);
    } catch (const JsonError&) {
    }
    try {
        whole = Registration::listFromJson(json::parse(body));
    } catch (const JsonError&) {
    }
    fuzz::require(streamed == whole);
    return 0;
}
