#pragma once

#include "json/json_readers.h"

#include <QString>

#include <optional>

namespace vorn {

// One online booking found by a reservation lookup.
struct BookingMatch {
    QString confirmationCode{};
    QString firstName{};
    QString lastName{};
    std::optional<QString> status{};
    QString reservationDate{};
    QString startTime{};

    static BookingMatch fromJson(const Json& object);

    // The first name, a blank and the last name, trimmed.
    QString fullName() const { return (firstName + u' ' + lastName).trimmed(); }

    bool operator==(const BookingMatch&) const = default;
};

}  // namespace vorn
