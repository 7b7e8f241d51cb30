// Arbitrary bytes give the overview counts or a JsonError.

#include "fuzz_support.h"
#include "models/overview_stats.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (const auto s = fuzz::decoded(data, size, &OverviewStats::fromJson)) {
        fuzz::require(*s == *s);
    }
    return 0;
}
