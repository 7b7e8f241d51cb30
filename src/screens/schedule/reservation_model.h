#pragma once

// The rules of the reservation sheet, apart from its widgets.

#include "json/json_value.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace vorn {

// Reservations are taken from 9:00 to 16:55, every 5 minutes.
inline QTime reservationEarliest()
{
    return {9, 0};
}
inline QTime reservationLatest()
{
    return {16, 55};
}
inline constexpr int reservationStepMinutes = 5;

// The time the sheet opens on: five minutes from now, its hour held to 9–16 and
// its minute rounded down to a multiple of 5, on today's date (8:47 → 9:50,
// 17:30 → 16:35).
QDateTime initialReservationTime(const QDateTime& now);

// A name input capitalises each word as it is typed: the letter just typed at
// `cursor` − 1 is upper-cased when it begins a word.
QString capitalizeTypedWordStart(const QString& text, int cursor);

// The create request's body, in the Core's key order; none when a trimmed name
// is empty.
std::optional<Json> reservationBody(const QString& firstName, const QString& lastName,
                                    qint64 groupSize, const QDateTime& time);

}  // namespace vorn
