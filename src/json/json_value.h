#pragma once

// What the field readers ask of a JSON value. The readers are written once, as
// templates over the value type, and run over two parsers: nlohmann's documents
// (small answers, stored records, values built in code) and the fast parser's
// views (the big lists, json_view.h). Each value type provides the same free
// functions: kindOf, textOf, boolOf, integerOf, realOf, memberOf, forEachMember,
// forEachElement and sizeOf; a type whose objects may hold a key twice also sets
// keysMayRepeat and provides forEachRawMember.
//
// Both follow nlohmann's reading of a text, which the app has always had: an
// object that repeats a key keeps one member, at the first key's place, with the
// last value.

#include <nlohmann/json.hpp>

#include <QString>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace vorn {

using Json = nlohmann::ordered_json;

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace json {

class TextPool;

inline QString utf8ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The kinds the readers tell apart. A bigInteger is a whole number above the
// qint64 range that still fits 64 unsigned bits; larger ones are reals, as
// nlohmann reads them.
enum class Kind { null, boolean, integer, bigInteger, real, text, list, object, other };

inline bool isNumber(Kind kind)
{
    return kind == Kind::integer || kind == Kind::bigInteger || kind == Kind::real;
}

inline Kind kindOf(const Json& value) noexcept
{
    switch (value.type()) {
        case Json::value_t::null:
            return Kind::null;
        case Json::value_t::boolean:
            return Kind::boolean;
        case Json::value_t::number_integer:
            return Kind::integer;
        case Json::value_t::number_unsigned:
            return value.get_ref<const Json::number_unsigned_t&>() >
                           static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                       ? Kind::bigInteger
                       : Kind::integer;
        case Json::value_t::number_float:
            return Kind::real;
        case Json::value_t::string:
            return Kind::text;
        case Json::value_t::array:
            return Kind::list;
        case Json::value_t::object:
            return Kind::object;
        default:
            return Kind::other;
    }
}

// Each of these expects a value of the matching kind.
inline std::string_view textOf(const Json& value)
{
    return value.get_ref<const std::string&>();
}
inline bool boolOf(const Json& value)
{
    return value.get<bool>();
}
inline qint64 integerOf(const Json& value)
{
    return value.is_number_unsigned() ? static_cast<qint64>(value.get<std::uint64_t>())
                                      : value.get<qint64>();
}
// Any number, as a real.
inline double realOf(const Json& value)
{
    return value.get<double>();
}

// The member under `key` (null included); nullptr when absent or not an object.
inline const Json* memberOf(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The members of an object in order, each key once.
template <class Visit>
void forEachMember(const Json& object, Visit&& visit)
{
    for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
        visit(std::string_view(key), value);
    }
}

template <class Visit>
void forEachElement(const Json& list, Visit&& visit)
{
    for (const Json& element : list) {
        visit(element);
    }
}

inline std::size_t sizeOf(const Json& listOrObject)
{
    return listOrObject.size();
}

// A parsed nlohmann document never holds a key twice.
template <class V>
inline constexpr bool keysMayRepeat = false;

// Texts of nlohmann documents are not pooled (text_pool.h).
inline TextPool* textPoolOf(const Json& /*value*/)
{
    return nullptr;
}

// A value that may be absent: what memberOf answers for the value type.
template <class V>
using Maybe = decltype(memberOf(std::declval<const V&>(), std::string_view()));

}  // namespace json
}  // namespace vorn
