#pragma once

#include "json/json_readers.h"

#include <QList>
#include <QString>

namespace vorn {

// One line of what a customer bought online in advance.
struct PreBookItem {
    QString title{};
    double price = 0;  // read leniently, as catalog prices are
    bool isAddon = false;
    qint64 quantity = 1;  // any JSON number, truncated

    static PreBookItem fromJson(const Json& object);

    bool operator==(const PreBookItem&) const = default;
};

// What a customer bought online in advance, as the Core answers a
// registration's order request.
struct PreBookOrder {
    qint64 orderStatus = 0;  // any JSON number, truncated
    double total = 0;
    QList<PreBookItem> packages{};

    static PreBookOrder fromJson(const Json& object);

    bool operator==(const PreBookOrder&) const = default;
};

}  // namespace vorn
