/*
 * Reads a JSON array of objects one element at a time and holds the result against a parse of the
 * whole text. Every element must come out the same as in the whole document, and anything other
 * than a single list of objects must end in a JsonError.
 */
#include "json/object_list_reader.h"

#include <gtest/gtest.h>

namespace vorn::json {
namespace {

// Copies each element out of the callback. If reading throws partway, the elements gathered so far
// are lost with the vector.
std::vector<Json> readAll(std::string_view text)
{
    std::vector<Json> out;
    forEachObjectInList(text, [&out](const Json& element) { out.push_back(element); });
    return out;
}

TEST(ObjectListReader, ElementsReadAsInTheWholeDocument)
{
    const std::vector<std::string_view> lists = {
        R"([])",
        R"([{}])",
        R"( [ {"a": 1, "b": [1, [2, {"c": null}], {}], "d": {"e": {"f": "g"}}},
              {"z": 1, "a": 2, "z": 3, "u": 18446744073709551615, "r": -0.5e-3,
               "s": "Zo\u00eb \ud83c\udf85 圣诞", "t": true, "n": null} ] )",
    };
    for (std::string_view text : lists) {
        const Json whole = parse(text);
        const std::vector<Json> elements = readAll(text);
        // Equal sizes come first, as the loop indexes whole by the position in elements.
        ASSERT_EQ(elements.size(), whole.size()) << text;
        for (size_t i = 0; i < elements.size(); ++i) {
            EXPECT_EQ(dump(elements[i]), dump(whole[i])) << text;
        }
    }
}

TEST(ObjectListReader, AnythingButAListOfObjectsIsAnError)
{
    // Several of these begin with a valid object, so the error must also come when the fault lies
    // later: in a second element, in a missing bracket or in text after the list.
    const std::vector<const char*> cases = {
        "",        "null",         "{}",     R"({"a": [{}]})",  "3",    R"("[]")",
        "[1]",     "[{}, null]",   "[[{}]]", "[{}, []]",        "[{}",  "[{}] x",
        "[{}] []", R"([{"a": }])", "[{},]",  "[{\"a\": 1} {}]", "\xff", R"([{"\ud800": 1}])",
    };
    for (const char* text : cases) {
        EXPECT_THROW(readAll(text), JsonError) << text;
    }
}

}  // namespace
}  // namespace vorn::json
