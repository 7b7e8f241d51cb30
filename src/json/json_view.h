#pragma once

// The fast parser (simdjson) as a value type of the field readers. It parses at
// gigabytes per second, checks the whole text (syntax, UTF-8, escapes, numbers)
// before anything is read, and hands out views into its own buffers, so reading a
// big list straight into records costs little more than the parse.
//
// It refuses a few texts nlohmann reads (whole numbers beyond 64 bits, a leading
// byte-order mark, nesting deeper than 1024), and it keeps every member of an
// object that repeats a key. Callers fall back to nlohmann for a refused text,
// and the readers here give repeated keys nlohmann's meaning (json_value.h).

#include "json/json_value.h"
#include "json/key_index.h"

#include <QByteArray>

#include <simdjson.h>

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn::json {

// One value of a parsed text; valid while the parse that made it lasts. Its texts
// read as shared ones come from the parse's pool.
class JsonView {
public:
    JsonView() = default;
    JsonView(simdjson::dom::element element, TextPool* pool) noexcept
        : element_(element), pool_(pool)
    {
    }

    simdjson::dom::element element() const noexcept { return element_; }
    TextPool* pool() const noexcept { return pool_; }

private:
    simdjson::dom::element element_;
    TextPool* pool_ = nullptr;
};

static_assert(std::is_trivially_copyable_v<JsonView> && std::is_trivially_destructible_v<JsonView>);

template <>
inline constexpr bool keysMayRepeat<JsonView> = true;

namespace detail {

// The kind of each type mark the fast parser writes (a byte), read in one load.
struct KindByMark {
    Kind kinds[256];
    constexpr KindByMark() : kinds()
    {
        using simdjson::dom::element_type;
        for (Kind& kind : kinds) {
            kind = Kind::other;
        }
        kinds[static_cast<unsigned char>(element_type::NULL_VALUE)] = Kind::null;
        kinds[static_cast<unsigned char>(element_type::BOOL)] = Kind::boolean;
        kinds[static_cast<unsigned char>(element_type::INT64)] = Kind::integer;
        // Stored unsigned only above the signed range.
        kinds[static_cast<unsigned char>(element_type::UINT64)] = Kind::bigInteger;
        kinds[static_cast<unsigned char>(element_type::DOUBLE)] = Kind::real;
        kinds[static_cast<unsigned char>(element_type::STRING)] = Kind::text;
        kinds[static_cast<unsigned char>(element_type::ARRAY)] = Kind::list;
        kinds[static_cast<unsigned char>(element_type::OBJECT)] = Kind::object;
    }
};

inline constexpr KindByMark kindByMark;

}  // namespace detail

inline Kind kindOf(const JsonView& value) noexcept
{
    return detail::kindByMark.kinds[static_cast<unsigned char>(value.element().type())];
}

inline TextPool* textPoolOf(const JsonView& value) noexcept
{
    return value.pool();
}

inline std::string_view textOf(const JsonView& value)
{
    return value.element().get_string().value_unsafe();
}
inline bool boolOf(const JsonView& value)
{
    return value.element().get_bool().value_unsafe();
}
inline qint64 integerOf(const JsonView& value)
{
    return value.element().get_int64().value_unsafe();
}
inline double realOf(const JsonView& value)
{
    return value.element().get_double().value_unsafe();
}

inline std::size_t sizeOf(const JsonView& listOrObject)
{
    const simdjson::dom::element e = listOrObject.element();
    return e.is_array() ? e.get_array().value_unsafe().size()
                        : e.get_object().value_unsafe().size();
}

// Every member as written, a repeated key each time.
template <class Visit>
void forEachRawMember(const JsonView& object, Visit&& visit)
{
    // Named first: a range-for over the result of a temporary would dangle.
    const simdjson::dom::object members = object.element().get_object().value_unsafe();
    for (const simdjson::dom::key_value_pair member : members) {
        visit(member.key, JsonView(member.value, object.pool()));
    }
}

// The member under `key` (null included): the last one of a repeated key; none
// when absent or not an object.
inline std::optional<JsonView> memberOf(const JsonView& object, std::string_view key)
{
    std::optional<JsonView> found;
    if (kindOf(object) != Kind::object) {
        return found;
    }
    forEachRawMember(object, [&](std::string_view k, const JsonView& value) {
        if (sameKey(k, key)) {
            found = value;
        }
    });
    return found;
}

bool hasRepeatedKey(const JsonView& object);

// The members of an object with each key once: at its first place, with its
// last value.
std::vector<std::pair<std::string_view, JsonView>> uniqueMembers(const JsonView& object);

template <class Visit>
void forEachMember(const JsonView& object, Visit&& visit)
{
    if (!hasRepeatedKey(object)) {
        forEachRawMember(object, std::forward<Visit>(visit));
        return;
    }
    for (const auto& [key, value] : uniqueMembers(object)) {
        visit(key, value);
    }
}

template <class Visit>
void forEachElement(const JsonView& list, Visit&& visit)
{
    const simdjson::dom::array elements = list.element().get_array().value_unsafe();
    for (const simdjson::dom::element element : elements) {
        visit(JsonView(element, list.pool()));
    }
}

// Parses `text` and hands its root to `use`, which must be done with it when it
// returns; exceptions from `use` pass through. False, without calling `use`, when
// the fast parser refuses the text.
bool withFastParse(const QByteArray& text, const std::function<void(const JsonView& root)>& use);

}  // namespace vorn::json
