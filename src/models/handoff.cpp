/*
 * Builds a Handoff from one JSON answer; has_handoff must be a real boolean, so 1 or "true" reads
 * as false and raises no error.
 */
#include "models/handoff.h"

namespace vorn {

Handoff Handoff::fromJson(const Json& answer)
{
    json::requireObject(answer, "hand-off answer");
    Handoff h;
    const Json* has = json::given(answer, "has_handoff");
    h.hasHandoff = has && has->is_boolean() && has->get<bool>();
    if (const Json* id = json::given(answer, "registration_id")) {
        h.registrationId = json::truncatedNumber(*id);
    }
    h.timestamp = json::textIfText(json::given(answer, "timestamp"));
    return h;
}

}  // namespace vorn
