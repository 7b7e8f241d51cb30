// Arbitrary bytes give the overview counts or a JsonError.

#include "fuzz_support.h"
#include "models/overview_stats.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const OverviewStats s = OverviewStats::fromJson(json::parse(fuzz::text(data, size)));
        fuzz::require(s == s);
    } catch (const JsonError&) {
    }
    return 0;
}
