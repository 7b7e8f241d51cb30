#pragma once

#include "json/json_readers.h"

#include <functional>
#include <string_view>

namespace vorn::json {

// Reads `text`, which must be a JSON list of objects, and hands each object to
// `visit` as soon as its closing brace is read. Only one element exists as a Json
// value at a time: a list of ten thousand registrations never becomes one large
// document, which keeps memory small and the allocator's blocks warm. Anything
// but a list, or an element that is not an object, is a JsonError, as is a
// syntax error anywhere in the text (elements before it may have been visited).
void forEachObjectInList(std::string_view text, const std::function<void(const Json&)>& visit);

// The errors of a text that is not a list of objects.
[[noreturn]] void notAList();
[[noreturn]] void notAnObjectInList();

}  // namespace vorn::json
