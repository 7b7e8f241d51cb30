// The registrations list as the app reads it (the fast parser, nlohmann for a text
// the fast parser refuses) must agree with decoding the whole document parsed by
// nlohmann: both fail, or both give the same list. So must the fast parser alone
// whenever it takes the text.

#include "fuzz_support.h"
#include "json/object_list_decoder.h"
#include "models/registration.h"
#include "models/registration_fields.h"

#include <optional>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<QList<Registration>> decoded;
    std::optional<QList<Registration>> whole;
    try {
        decoded = Registration::listFromJson(body);
    } catch (const JsonError&) {
    }
    try {
        whole = Registration::listFromJson(json::parse(body));
    } catch (const JsonError&) {
    }
    fuzz::require(decoded == whole);

    try {
        const auto fast =
            json::fastObjectList<Registration>(body, [](Registration& r, const auto& object) {
                registration_fields::readRegistration(r, object);
            });
        fuzz::require(!fast || fast == whole);
    } catch (const JsonError&) {
        fuzz::require(!whole);
    }
    return 0;
}
