/*
 * Reads the Core's status answer, leaving the cloud part to CloudStatus::fromStatus.
 */
#include "models/core_status.h"

namespace vorn {

CoreStatus CoreStatus::fromJson(const Json& answer)
{
    json::requireObject(answer, "status answer");
    CoreStatus status;
    status.eventName = json::textIfText(json::given(answer, "event_name"));
    status.locationName = json::textIfText(json::given(answer, "location_name"));
    // Trims only a name that was given; one made of blanks stays present as empty text, not as
    // none.
    if (status.locationName) {
        status.locationName = status.locationName->trimmed();
    }
    status.cloud = CloudStatus::fromStatus(answer);
    return status;
}

}  // namespace vorn
