#pragma once

// The field readers every record's fromJson is written with, for nlohmann
// documents: the rules of json_rules.h under their everyday names. Each one states
// one rule of the Core's JSON once: an absent key and a null value mean "not
// given", and a value of the wrong JSON type makes the whole record unreadable
// (JsonError), never a silently wrong field.

#include "json/json_rules.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace vorn {

namespace json {

// Parses UTF-8 JSON text; any syntax error becomes a JsonError.
Json parse(std::string_view text);
Json parse(const QByteArray& text);
inline Json parse(const char* text)
{
    return parse(std::string_view(text));
}

// Serialises compactly as UTF-8, keeping key order.
QByteArray dump(const Json& value);

QString toQString(const std::string& text);
std::string toStd(const QString& text);

// Readers of one value that is present and not null; `key` only names it in the
// error. Records decoded in one pass over their members use these directly.
QString textValue(const Json& value, std::string_view key);
bool boolValue(const Json& value, std::string_view key);
qint64 intValue(const Json& value, std::string_view key);
qint64 truncatedValue(const Json& value, std::string_view key);
double realValue(const Json& value, std::string_view key);

// Lenient readers for records that take what they can and never fail: none (or
// "") for a value of any other type.
std::optional<qint64> truncatedNumber(const Json& value);  // none when out of range
std::optional<QString> textIfText(const Json* value);
std::optional<QDateTime> stampIfText(const Json* value);

// Throws unless the value is a JSON object; `what` names the record in the message.
const Json& requireObject(const Json& value, std::string_view what);

// The value under `key` when it is present and not null; otherwise nullptr.
const Json* given(const Json& object, std::string_view key);

std::optional<QString> optText(const Json& object, std::string_view key);
QString textOr(const Json& object, std::string_view key, const QString& fallback);

std::optional<bool> optBool(const Json& object, std::string_view key);
bool boolOr(const Json& object, std::string_view key, bool fallback);

// JSON integers only: a real such as 2.5 or 2.0 is the wrong type.
std::optional<qint64> optInt(const Json& object, std::string_view key);
qint64 intOr(const Json& object, std::string_view key, qint64 fallback);
qint64 requiredInt(const Json& object, std::string_view key);

// Any JSON number, truncated toward zero.
std::optional<qint64> optTruncated(const Json& object, std::string_view key);
qint64 truncatedOr(const Json& object, std::string_view key, qint64 fallback);
qint64 requiredTruncated(const Json& object, std::string_view key);

// Any JSON number, as a real.
std::optional<double> optReal(const Json& object, std::string_view key);

// The object under `key`; nullptr when absent or null; any other type is an error.
const Json* optObject(const Json& object, std::string_view key);

// The object under `key` when the value is an object; nullptr for anything else.
const Json* objectOrNull(const Json& object, std::string_view key);

// The elements of a JSON list that are objects, in order; anything but a list
// gives an empty result.
QList<const Json*> objectsIn(const Json* value);

// The list under `key`, every element an object read by `read`, in order. Absent
// or null gives an empty list; anything but a list, or an element that is not an
// object, is an error.
template <class T, class Read>
QList<T> listOf(const Json& object, std::string_view key, Read read);

// A number as is; a text holding a decimal number as that number; anything else 0.
double asDouble(const Json& value);

// An ISO-8601 stamp (with "Z", an offset, or none meaning UTC) as a UTC instant;
// none when absent, null or not a readable stamp. A non-text value is an error.
std::optional<QDateTime> optStamp(const Json& object, std::string_view key);

template <class T, class Read>
QList<T> listOf(const Json& object, std::string_view key, Read read)
{
    return rules::listOf<T>(object, key, read);
}

}  // namespace json
}  // namespace vorn
