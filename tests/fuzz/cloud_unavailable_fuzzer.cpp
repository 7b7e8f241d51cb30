// A refused lookup: any status and body give an exception with a code and a text
// to show; never a failure of its own.

#include "fuzz_support.h"
#include "models/cloud_status.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Response answer = fuzz::response(data, size, 503);
    const auto refusal = CloudUnavailableException::fromResponse(answer.status, answer.body);
    fuzz::require(!refusal.error().isEmpty());
    fuzz::require(!refusal.message().trimmed().isEmpty());
    fuzz::require(refusal.message().toStdString() == refusal.what());
    fuzz::require(answer.status == 503 || !refusal.reason());
    return 0;
}
