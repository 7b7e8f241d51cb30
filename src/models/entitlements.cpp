/*
 * Reads the Core's entitlement answer leniently, so that past the object check odd values fall
 * back to false, 0 or none.
 */
#include "models/entitlements.h"

namespace vorn {

using namespace json;

namespace {

bool isTrue(const Json* value)
{
    // The type test comes first because get<bool> throws on a value that is not a bool.
    return value && value->is_boolean() && value->get<bool>();
}

qint64 count(const Json& answer, std::string_view key)
{
    const Json* value = given(answer, key);
    if (!value) {
        return 0;
    }
    if (value->is_number()) {
        return truncatedNumber(*value).value_or(0);
    }
    if (value->is_string()) {
        bool ok = false;
        // The whole trimmed text must be an integer: " 12 " gives 12, but "12.5" gives 0, whereas
        // the JSON number 12.5 is truncated to 12.
        const qint64 n = toQString(value->get_ref<const std::string&>()).trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

}  // namespace

Entitlements Entitlements::fromJson(const Json& answer)
{
    requireObject(answer, "entitlements answer");
    Entitlements e;
    e.ok = isTrue(given(answer, "ok"));
    e.available = count(answer, "available");
    e.purchased = count(answer, "purchased");
    e.used = count(answer, "used");
    e.exists = isTrue(given(answer, "exists"));
    e.error = textIfText(given(answer, "error"));
    return e;
}

// Sets only the error, so ok and exists stay false and the counts 0.
Entitlements Entitlements::refused(const QString& error)
{
    Entitlements e;
    e.error = error;
    return e;
}

}  // namespace vorn
