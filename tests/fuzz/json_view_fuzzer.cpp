// Whatever text the fast parser takes, nlohmann takes too and reads alike, as the
// field readers see it (kinds, numbers bit for bit, texts, each key once).

#include "fuzz_support.h"
#include "json/json_view.h"
#include "json_trace.h"

#include <optional>
#include <string>

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::optional<std::string> viewed;
    json::withFastParse(
        text, [&viewed](const json::JsonView& root) { viewed = testing_support::trace(root); });
    if (!viewed) {
        return 0;
    }
    const auto parsed = fuzz::parsed(data, size);
    fuzz::require(parsed.has_value());
    fuzz::require(*viewed == testing_support::trace(*parsed));
    return 0;
}
