#pragma once

#include "models/registration.h"
#include "theme/tint.h"

#include <QList>
#include <QString>

namespace vorn {

// The first character of the first name followed by the first character of the
// last name; an empty name gives no character.
QString initialsOf(const QString& firstName, const QString& lastName);

// The colour a stage is shown in (status pills): grey for stages it does not know.
Tint statusTint(const QString& status);

// One row of a customer's "Details": a title and its value.
struct DetailRow {
    QString title;
    QString value;

    bool operator==(const DetailRow&) const = default;
};

// The rows of "Details" whose values are present, in their fixed order: Email,
// Phone, Children, Group Size, Reservation, Table, Prepaid, Promo, Postal Code,
// Notes.
QList<DetailRow> detailRows(const Registration& registration);

}  // namespace vorn
