#pragma once

#include "json/json_readers.h"

#include <QString>

#include <optional>

namespace vorn {

// The latest hand-off of a station: which customer was last handed on, and when.
// Read leniently: a value of another type is simply not given.
struct Handoff {
    bool hasHandoff = false;               // only the JSON literal true
    std::optional<qint64> registrationId;  // any number, truncated
    std::optional<QString> timestamp;

    // Throws JsonError unless `answer` is an object.
    static Handoff fromJson(const Json& answer);

    // A hand-off that names a customer to load.
    bool namesCustomer() const { return hasHandoff && registrationId.has_value(); }

    bool operator==(const Handoff&) const = default;
};

}  // namespace vorn
