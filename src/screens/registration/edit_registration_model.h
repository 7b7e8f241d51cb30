#pragma once

// What the edit registration page starts with and what it sends, decided apart
// from how it is drawn.

#include "json/json_readers.h"
#include "models/registration.h"

#include <QString>

namespace vorn {

// The page's inputs, as typed.
struct EditValues {
    QString first;
    QString last;
    QString email;
    QString phone;
    QString code;
    QString children;
    QString postal;
    QString petType;
    QString petBreed;
    QString notes;
    qint64 groupSize = 1;

    bool operator==(const EditValues&) const = default;
};

// The registration's values, absent ones as empty text; the test customer's code
// is not shown, and a group of 0 or less opens as 1.
EditValues editValuesFrom(const Registration& registration);

// The update's body, in the Core's key order: trimmed texts, the names always,
// the other texts as null when emptied, so that emptying an input clears that
// value. A test customer's code left empty is not sent, so that saving keeps the
// customer a test customer.
Json editBody(const EditValues& values, const Registration& original);

}  // namespace vorn
