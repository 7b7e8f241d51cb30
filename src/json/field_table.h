#pragma once

// One-pass decoding for records with many keys. An ordered_json object finds a key
// by walking its members, so reading thirty fields with thirty finds walks the
// object hundreds of times; the registrations list is decoded on every poll. A
// FieldTable instead walks the members once and looks each key up in an index of
// readers. Null members are skipped (the field keeps its default, as for an
// absent key) and keys the table does not name are ignored.
//
// `V` is the value type read (json_value.h). Written as a function template over
// `V`, one table serves both parsers; its readers are then the generic ones below
// or generic lambdas taking `const auto&`.

#include "json/json_readers.h"
#include "json/key_index.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vorn::json {

// Whether a key may be left out (absent or null: the field keeps its default) or
// must be there, on pain of a JsonError.
enum class Presence { optional, required };

template <class Record, class V = Json>
class FieldTable {
public:
    using Reader = void (*)(Record& record, const V& value, std::string_view key);

    struct Field {
        std::string_view key;
        Reader read;
        Presence presence = Presence::optional;
    };

    FieldTable(std::initializer_list<Field> fields) : fields_(fields), index_(keysOf(fields))
    {
        if (fields_.size() > kMaxFields) {
            throw std::logic_error("a field table has too many keys");
        }
        for (std::size_t place = 0; place < fields_.size(); ++place) {
            if (fields_[place].presence == Presence::required) {
                required_.push_back(place);
            }
        }
    }

    // `object` must be a JSON object. A required key that is absent or null is a
    // JsonError.
    void read(Record& record, const V& object) const
    {
        if constexpr (keysMayRepeat<V>) {
            readRepeating(record, object);
        } else {
            for (const std::size_t place : required_) {
                const Field& field = fields_[place];
                const auto value = memberOf(object, field.key);
                if (!value || kindOf(*value) == Kind::null) {
                    missingKey(field.key);
                }
                field.read(record, *value, field.key);
            }
            forEachMember(object, [&](std::string_view key, const V& value) {
                if (kindOf(value) == Kind::null) {
                    return;
                }
                const int place = index_.find(key);
                if (place >= 0 &&
                    fields_[static_cast<std::size_t>(place)].presence == Presence::optional) {
                    fields_[static_cast<std::size_t>(place)].read(record, value, key);
                }
            });
        }
    }

private:
    static constexpr std::size_t kMaxFields = 128;
    static_assert(kMaxFields % 64 == 0);

    static std::vector<std::string_view> keysOf(std::initializer_list<Field> fields)
    {
        std::vector<std::string_view> keys;
        for (const Field& field : fields) {
            keys.push_back(field.key);
        }
        return keys;
    }

    // Objects hardly ever repeat a key, so each member is read as it comes. When a
    // key comes back, or a member is unreadable (a later value of its key might
    // have replaced it), the object is read again, gathered first.
    void readRepeating(Record& record, const V& object) const
    {
        try {
            if (readAsItComes(record, object)) {
                return;
            }
        } catch (const JsonError&) {
        }
        record = Record{};
        readGathered(record, object);
    }

    // False when a key the table knows comes twice.
    bool readAsItComes(Record& record, const V& object) const
    {
        std::uint64_t seen[kMaxFields / 64] = {};
        std::uint64_t given[kMaxFields / 64] = {};
        bool repeated = false;
        forEachRawMember(object, [&](std::string_view key, const V& value) {
            const int place = index_.find(key);
            if (place < 0 || repeated) {
                return;
            }
            const std::uint64_t bit = std::uint64_t(1) << (place % 64);
            std::uint64_t& seenWord = seen[place / 64];
            if (seenWord & bit) {
                repeated = true;
                return;
            }
            seenWord |= bit;
            if (kindOf(value) != Kind::null) {
                given[place / 64] |= bit;
                const Field& field = fields_[static_cast<std::size_t>(place)];
                field.read(record, value, field.key);
            }
        });
        if (repeated) {
            return false;
        }
        for (const std::size_t place : required_) {
            if (!(given[place / 64] & (std::uint64_t(1) << (place % 64)))) {
                missingKey(fields_[place].key);
            }
        }
        return true;
    }

    // A key given twice is read once, at its first place, with its last value:
    // the members are gathered first and read after.
    void readGathered(Record& record, const V& object) const
    {
        static_assert(std::is_trivially_copyable_v<V> && std::is_trivially_destructible_v<V>);
        struct Found {
            std::uint8_t place;
            union {
                V value;
            };
            Found() {}
        };
        Found found[kMaxFields];
        std::uint8_t foundAt[kMaxFields];
        std::fill_n(foundAt, fields_.size(), kNotFound);
        std::size_t count = 0;
        forEachRawMember(object, [&](std::string_view key, const V& value) {
            const int place = index_.find(key);
            if (place < 0) {
                return;
            }
            std::uint8_t& at = foundAt[place];
            if (at == kNotFound) {
                at = static_cast<std::uint8_t>(count);
                found[count].place = static_cast<std::uint8_t>(place);
                new (&found[count].value) V(value);
                ++count;
            } else {
                found[at].value = value;
            }
        });
        for (const std::size_t place : required_) {
            const Field& field = fields_[place];
            const std::uint8_t at = foundAt[place];
            if (at == kNotFound || kindOf(found[at].value) == Kind::null) {
                missingKey(field.key);
            }
            field.read(record, found[at].value, field.key);
        }
        for (std::size_t i = 0; i < count; ++i) {
            const Field& field = fields_[found[i].place];
            if (field.presence == Presence::optional && kindOf(found[i].value) != Kind::null) {
                field.read(record, found[i].value, field.key);
            }
        }
    }

    static constexpr std::uint8_t kNotFound = 0xFF;

    std::vector<Field> fields_;
    KeyIndex index_;
    std::vector<std::size_t> required_;
};

// Readers that store one member of the record, named by a pointer to it.
namespace field {

template <auto member, class Record, class V>
void text(Record& record, const V& value, std::string_view key)
{
    record.*member = rules::text(value, key);
}

// A text that many records repeat (see rules::sharedText).
template <auto member, class Record, class V>
void sharedText(Record& record, const V& value, std::string_view key)
{
    record.*member = rules::sharedText(value, key);
}

template <auto member, class Record, class V>
void flag(Record& record, const V& value, std::string_view key)
{
    record.*member = rules::boolean(value, key);
}

template <auto member, class Record, class V>
void integer(Record& record, const V& value, std::string_view key)
{
    record.*member = rules::integer(value, key);
}

template <auto member, class Record, class V>
void real(Record& record, const V& value, std::string_view key)
{
    record.*member = rules::real(value, key);
}

// Keys the record accepts and type-checks but does not keep.
template <class Record, class V>
void checkedText(Record& /*record*/, const V& value, std::string_view key)
{
    rules::checkText(value, key);
}

template <class Record, class V>
void checkedBool(Record& /*record*/, const V& value, std::string_view key)
{
    rules::boolean(value, key);
}

template <class Record, class V>
void checkedInt(Record& /*record*/, const V& value, std::string_view key)
{
    rules::integer(value, key);
}

// The same with any reader of one nlohmann value.
template <auto check, class Record>
void checked(Record& /*record*/, const Json& value, std::string_view key)
{
    check(value, key);
}

}  // namespace field
}  // namespace vorn::json
