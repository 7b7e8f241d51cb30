#pragma once

#include "json/json_readers.h"

#include <QString>

#include <optional>

namespace vorn {

// The Core's answer about one photo code's entitlements, to a look-up or an addition.
// Counts are read leniently: a number (truncated) or a text holding a decimal
// integer; anything else counts as 0.
struct Entitlements {
    bool ok = false;  // only the JSON literal true
    qint64 available = 0;
    qint64 purchased = 0;
    qint64 used = 0;
    bool exists = false;  // the Core has a record for the code
    std::optional<QString> error;

    // Throws JsonError unless `answer` is an object.
    static Entitlements fromJson(const Json& answer);
    // The answer of a backend that keeps no entitlements.
    static Entitlements refused(const QString& error);

    bool operator==(const Entitlements&) const = default;
};

}  // namespace vorn
