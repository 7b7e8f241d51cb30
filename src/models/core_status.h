#pragma once

#include "json/json_readers.h"
#include "models/cloud_status.h"

#include <QString>

#include <optional>

namespace vorn {

// The Core's answer to a status check: the event it runs and its cloud connection.
struct CoreStatus {
    std::optional<QString> eventName;
    std::optional<QString> locationName;  // trimmed
    std::optional<CloudStatus> cloud;     // none when the Core does not report one

    // Throws JsonError unless `answer` is an object. A name of another type than
    // text is left out rather than failing the check.
    static CoreStatus fromJson(const Json& answer);

    bool operator==(const CoreStatus&) const = default;
};

}  // namespace vorn
