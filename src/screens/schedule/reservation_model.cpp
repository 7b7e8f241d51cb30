/*
 * Prepares a reservation: a starting time, name capitalisation during typing, and the request
 * body.
 */
#include "screens/schedule/reservation_model.h"

#include "json/json_readers.h"

#include <algorithm>

namespace vorn {

QDateTime initialReservationTime(const QDateTime& now)
{
    // QTime wraps at midnight: 23:57 becomes 00:02.
    const QTime later = now.time().addSecs(5 * 60);
    // Past midnight the hour wraps to 0 and is held to the first hour: the sheet
    // always books today.
    const int hour = std::clamp(later.hour(), reservationEarliest().hour(), reservationLatest().hour());
    // Integer division rounds down to a whole step; a step of 15 would turn 44 into 30.
    const int minute = later.minute() / reservationStepMinutes * reservationStepMinutes;
    return QDateTime(now.date(), QTime(hour, minute), now.timeSpec());
}

QString capitalizeTypedWordStart(const QString& text, int cursor)
{
    // The cursor stands after the typed character: in "anna m" with the cursor at 6, index 5 is
    // checked and gives "anna M". One character replaces one, so cursor positions stay valid.
    const qsizetype at = cursor - 1;
    if (at < 0 || at >= text.size() || !text[at].isLower()) {
        return text;
    }
    if (at > 0 && !text[at - 1].isSpace()) {
        return text;
    }
    QString capitalized = text;
    capitalized[at] = text[at].toUpper();
    return capitalized;
}

std::optional<Json> reservationBody(const QString& firstName, const QString& lastName,
                                    qint64 groupSize, const QDateTime& time)
{
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    // Names of only spaces count as missing and give no body. The group size is not checked here.
    if (first.isEmpty() || last.isEmpty()) {
        return std::nullopt;
    }
    Json body = Json::object();
    body["first_name"] = json::toStd(first);
    body["last_name"] = json::toStd(last);
    body["group_size"] = groupSize;
    body["source_type"] = 1;
    // Local time without a zone, with milliseconds: 2025-12-20T14:30:00.000.
    body["reservation_time"] =
        json::toStd(time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")));
    return body;
}

}  // namespace vorn
