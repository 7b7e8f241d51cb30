#pragma once

// The rules of the Core's JSON, once, for any value type of json_value.h: an
// absent key and a null value mean "not given", and a value of the wrong JSON
// type makes the whole record unreadable (JsonError), never a silently wrong
// field. json_readers.h offers them for nlohmann documents under the names every
// record's fromJson uses; records decoded from the fast parser too call these.

#include "json/json_value.h"
#include "json/key_index.h"
#include "json/text_pool.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace vorn::json {

// Throws the JsonError for a value under `key` that is not `expected`.
[[noreturn]] void wrongType(std::string_view key, const char* expected);
// Throws the JsonError for a required key that is absent or null.
[[noreturn]] void missingKey(std::string_view key);

// Parses an ISO-8601 stamp text into a UTC instant; invalid QDateTime on failure.
QDateTime parseStamp(const QString& text);

namespace rules {

// Readers of one value that is present and not null; `key` only names it in the
// error.

// Only the type of a text the record checks but does not keep: nothing is made.
template <class V>
void checkText(const V& value, std::string_view key)
{
    if (kindOf(value) != Kind::text) {
        wrongType(key, "a text");
    }
}

template <class V>
QString text(const V& value, std::string_view key)
{
    checkText(value, key);
    return utf8ToQString(textOf(value));
}

// The same for a text that many records repeat: shared between them when the
// value comes with a pool (text_pool.h).
template <class V>
QString sharedText(const V& value, std::string_view key)
{
    checkText(value, key);
    return json::sharedText(textPoolOf(value), textOf(value));
}

template <class V>
bool boolean(const V& value, std::string_view key)
{
    if (kindOf(value) != Kind::boolean) {
        wrongType(key, "a bool");
    }
    return boolOf(value);
}

// JSON integers only: a real such as 2.5 or 2.0 is the wrong type.
template <class V>
qint64 integer(const V& value, std::string_view key)
{
    switch (kindOf(value)) {
        case Kind::integer:
            return integerOf(value);
        case Kind::bigInteger:
            wrongType(key, "an integer in range");
        default:
            wrongType(key, "an integer");
    }
}

// Any number truncated toward zero; none for anything else or out of range.
template <class V>
std::optional<qint64> truncatedNumber(const V& value)
{
    switch (kindOf(value)) {
        case Kind::integer:
            return integerOf(value);
        case Kind::real: {
            const double d = std::trunc(realOf(value));
            // Out-of-range reals (and NaN, which JSON cannot carry) have no integer.
            if (!(d >= -9.2e18 && d <= 9.2e18)) {
                return std::nullopt;
            }
            return static_cast<qint64>(d);
        }
        default:
            return std::nullopt;
    }
}

template <class V>
qint64 truncated(const V& value, std::string_view key)
{
    if (!isNumber(kindOf(value))) {
        wrongType(key, "a number");
    }
    const auto number = truncatedNumber(value);
    if (!number) {
        wrongType(key, "a number in range");
    }
    return *number;
}

// Any JSON number, as a real.
template <class V>
double real(const V& value, std::string_view key)
{
    if (!isNumber(kindOf(value))) {
        wrongType(key, "a number");
    }
    return realOf(value);
}

template <class V>
const V& requireObject(const V& value, std::string_view what)
{
    if (kindOf(value) != Kind::object) {
        throw JsonError(std::string(what) + " is not a JSON object");
    }
    return value;
}

// The value under `key` when it is present and not null.
template <class V>
Maybe<V> given(const V& object, std::string_view key)
{
    auto value = memberOf(object, key);
    if (value && kindOf(*value) == Kind::null) {
        return {};
    }
    return value;
}

// Whether a member found by memberOf or membersOf is given: present, not null.
template <class M>
bool isGiven(const M& member)
{
    return member && kindOf(*member) != Kind::null;
}

// What memberOf answers for each of `keys`, in one pass over the object: for
// records that read a few keys of a small object.
template <std::size_t N, class V>
std::array<Maybe<V>, N> membersOf(const V& object, const std::array<std::string_view, N>& keys)
{
    std::array<Maybe<V>, N> found{};
    if constexpr (keysMayRepeat<V>) {
        if (kindOf(object) != Kind::object) {
            return found;
        }
        forEachRawMember(object, [&](std::string_view key, const V& value) {
            for (std::size_t i = 0; i < N; ++i) {
                if (sameKey(keys[i], key)) {
                    found[i] = value;
                    return;
                }
            }
        });
    } else {
        for (std::size_t i = 0; i < N; ++i) {
            found[i] = memberOf(object, keys[i]);
        }
    }
    return found;
}

template <class V>
std::optional<QString> optText(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    return v ? std::optional(text(*v, key)) : std::nullopt;
}

template <class V>
QString textOr(const V& object, std::string_view key, const QString& fallback)
{
    const auto v = given(object, key);
    return v ? text(*v, key) : fallback;
}

template <class V>
std::optional<bool> optBool(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    return v ? std::optional(boolean(*v, key)) : std::nullopt;
}

template <class V>
std::optional<qint64> optInt(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    return v ? std::optional(integer(*v, key)) : std::nullopt;
}

template <class V>
qint64 requiredInt(const V& object, std::string_view key)
{
    const auto value = optInt(object, key);
    if (!value) {
        missingKey(key);
    }
    return *value;
}

template <class V>
std::optional<qint64> optTruncated(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    return v ? std::optional(truncated(*v, key)) : std::nullopt;
}

template <class V>
qint64 requiredTruncated(const V& object, std::string_view key)
{
    const auto value = optTruncated(object, key);
    if (!value) {
        missingKey(key);
    }
    return *value;
}

template <class V>
std::optional<double> optReal(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    return v ? std::optional(real(*v, key)) : std::nullopt;
}

// The object under `key`; none when absent or null; any other type is an error.
template <class V>
Maybe<V> optObject(const V& object, std::string_view key)
{
    auto v = given(object, key);
    if (v && kindOf(*v) != Kind::object) {
        wrongType(key, "an object");
    }
    return v;
}

// The object under `key` when the value is an object; none for anything else.
template <class V>
Maybe<V> objectOrNull(const V& object, std::string_view key)
{
    auto v = given(object, key);
    if (v && kindOf(*v) != Kind::object) {
        return {};
    }
    return v;
}

// Lenient readers of a value that may be absent (a Maybe): none for a value of
// any other type.
template <class M>
std::optional<QString> textIfText(const M& value)
{
    if (!value || kindOf(*value) != Kind::text) {
        return std::nullopt;
    }
    return utf8ToQString(textOf(*value));
}

template <class M>
std::optional<QDateTime> stampIfText(const M& value)
{
    const auto text = textIfText(value);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime stamp = parseStamp(*text);
    if (!stamp.isValid()) {
        return std::nullopt;
    }
    return stamp;
}

// An ISO-8601 stamp as a UTC instant; none when absent, null or not a readable
// stamp. A non-text value is an error.
template <class V>
std::optional<QDateTime> optStamp(const V& object, std::string_view key)
{
    const auto v = given(object, key);
    if (v && kindOf(*v) != Kind::text) {
        wrongType(key, "a text");
    }
    return stampIfText(v);
}

// Hands `visit` the elements of a list that are objects, in order; anything but
// a list gives none.
template <class M, class Visit>
void forEachObjectIn(const M& value, Visit&& visit)
{
    if (!value || kindOf(*value) != Kind::list) {
        return;
    }
    forEachElement(*value, [&visit](const auto& element) {
        if (kindOf(element) == Kind::object) {
            visit(element);
        }
    });
}

// The list under `key`, every element an object read by `read`, in order. Absent
// or null gives an empty list; anything but a list, or an element that is not an
// object, is an error.
template <class T, class V, class Read>
QList<T> listOf(const V& object, std::string_view key, Read&& read)
{
    QList<T> out;
    const auto list = given(object, key);
    if (!list) {
        return out;
    }
    if (kindOf(*list) != Kind::list) {
        wrongType(key, "a list");
    }
    out.reserve(static_cast<qsizetype>(sizeOf(*list)));
    forEachElement(*list, [&](const auto& element) {
        if (kindOf(element) != Kind::object) {
            wrongType(key, "a list of objects");
        }
        out.append(read(element));
    });
    return out;
}

// A number as is; a text holding a decimal number as that number; anything else 0.
template <class V>
double asDouble(const V& value)
{
    const Kind kind = kindOf(value);
    if (isNumber(kind)) {
        return realOf(value);
    }
    if (kind == Kind::text) {
        bool ok = false;
        const double d = utf8ToQString(textOf(value)).trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return 0.0;
}

}  // namespace rules
}  // namespace vorn::json
