// The cloud status is read leniently: once the bytes are JSON, reading it never
// fails, and equal statuses hash alike.

#include "fuzz_support.h"
#include "models/cloud_status.h"

using namespace vorn;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto value = fuzz::parsed(data, size);
    if (!value) {
        return 0;
    }
    for (const auto& status : {CloudStatus::fromJson(*value), CloudStatus::fromStatus(*value)}) {
        if (!status) {
            continue;
        }
        const CloudStatus copy = *status;
        fuzz::require(copy == *status);
        fuzz::require(qHash(copy, 7) == qHash(*status, 7));
        fuzz::require(!status->bannerText().trimmed().isEmpty());
        for (const auto& stamp : {status->lastSyncAt, status->lastScheduleAt, status->offlineSince,
                                  status->checkedAt}) {
            fuzz::require(!stamp || (stamp->isValid() && stamp->timeSpec() == Qt::UTC));
        }
    }
    return 0;
}
