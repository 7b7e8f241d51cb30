#pragma once

// A value as the field readers see it, written out as text: its kind and, for each
// kind, what the readers can ask of it (json_value.h). Two parsers read a text
// alike when their traces of it are equal. Reals are written bit for bit, so that
// -0.0 and 0.0 differ.

#include "json/json_value.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vorn::testing_support {

template <class V>
void traceInto(const V& value, std::string& out)
{
    using namespace vorn::json;
    const auto number = [&out](char mark, double d) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        out += mark;
        out += std::to_string(bits);
        out += ';';
    };
    const auto text = [&out](std::string_view t) {
        out += std::to_string(t.size());
        out += ':';
        out.append(t);
    };
    switch (kindOf(value)) {
        case Kind::null:
            out += 'n';
            break;
        case Kind::boolean:
            out += boolOf(value) ? 't' : 'f';
            break;
        case Kind::integer:
            out += 'i';
            out += std::to_string(integerOf(value));
            out += ';';
            break;
        case Kind::bigInteger:
            number('u', realOf(value));
            break;
        case Kind::real:
            number('r', realOf(value));
            break;
        case Kind::text:
            out += 's';
            text(textOf(value));
            break;
        case Kind::list:
            out += '[';
            forEachElement(value, [&out](const auto& element) { traceInto(element, out); });
            out += ']';
            break;
        case Kind::object:
            out += '{';
            forEachMember(value, [&](std::string_view key, const auto& member) {
                text(key);
                traceInto(member, out);
            });
            out += '}';
            break;
        case Kind::other:
            out += '?';
            break;
    }
}

template <class V>
std::string trace(const V& value)
{
    std::string out;
    traceInto(value, out);
    return out;
}

}  // namespace vorn::testing_support
