#pragma once

// One-pass decoding for records with many keys. An ordered_json object finds a key
// by walking its members, so reading thirty fields with thirty finds walks the
// object hundreds of times; the registrations list is decoded on every poll. A
// FieldTable instead walks the members once and looks each key up in a hash of
// readers. Null members are skipped (the field keeps its default, as for an
// absent key) and keys the table does not name are ignored.

#include "json/json_readers.h"

#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace vorn::json {

template <class Record>
class FieldTable {
public:
    using Reader = void (*)(Record& record, const Json& value, std::string_view key);

    FieldTable(std::initializer_list<std::pair<const std::string_view, Reader>> readers)
        : readers_(readers)
    {
    }

    // `object` must be a JSON object.
    void read(Record& record, const Json& object) const
    {
        for (const auto& [key, value] : object.get_ref<const Json::object_t&>()) {
            if (value.is_null()) {
                continue;
            }
            const auto reader = readers_.find(key);
            if (reader != readers_.end()) {
                reader->second(record, value, key);
            }
        }
    }

private:
    std::unordered_map<std::string_view, Reader> readers_;
};

// Readers that store one member of the record, named by a pointer to it.
namespace field {

template <auto member, class Record>
void text(Record& record, const Json& value, std::string_view key)
{
    record.*member = textValue(value, key);
}

template <auto member, class Record>
void flag(Record& record, const Json& value, std::string_view key)
{
    record.*member = boolValue(value, key);
}

template <auto member, class Record>
void integer(Record& record, const Json& value, std::string_view key)
{
    record.*member = intValue(value, key);
}

template <auto member, class Record>
void real(Record& record, const Json& value, std::string_view key)
{
    record.*member = realValue(value, key);
}

// A key the record accepts and type-checks but does not keep.
template <auto check, class Record>
void checked(Record& /*record*/, const Json& value, std::string_view key)
{
    check(value, key);
}

}  // namespace field
}  // namespace vorn::json
