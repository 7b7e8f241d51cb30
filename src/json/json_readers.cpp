/*
 * Turns JSON text into nlohmann documents and back, and reads typed values out of them by
 * instantiating the generic rule templates for Json. Control runs both ways: most readers here
 * forward to a rule, while the rules call back into wrongType, missingKey and parseStamp, which
 * are defined once here for every value type. Nothing is kept between calls, and failures leave as
 * JsonError.
 */
#include "json/json_readers.h"

#include <QTimeZone>

#include <string>

namespace vorn::json {

void wrongType(std::string_view key, const char* expected)
{
    throw JsonError("key \"" + std::string(key) + "\" is not " + expected);
}

void missingKey(std::string_view key)
{
    throw JsonError("key \"" + std::string(key) + "\" is missing");
}

Json parse(std::string_view text)
{
    try {
        // The whole range must be one JSON value, so empty text or trailing characters throw and
        // are translated below.
        return Json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(e.what());
    }
}

Json parse(const QByteArray& text)
{
    return parse(std::string_view(text.constData(), static_cast<size_t>(text.size())));
}

QByteArray dump(const Json& value)
{
    // Invalid UTF-8 in a text must not throw: it can only have come from outside.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The bytes are copied, since the local string dies on return.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString toQString(const std::string& text)
{
    return utf8ToQString(text);
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

const Json& requireObject(const Json& value, std::string_view what)
{
    return rules::requireObject(value, what);
}

const Json* given(const Json& object, std::string_view key)
{
    return rules::given(object, key);
}

QString textValue(const Json& value, std::string_view key)
{
    return rules::text(value, key);
}

bool boolValue(const Json& value, std::string_view key)
{
    return rules::boolean(value, key);
}

qint64 intValue(const Json& value, std::string_view key)
{
    return rules::integer(value, key);
}

std::optional<qint64> truncatedNumber(const Json& value)
{
    return rules::truncatedNumber(value);
}

// Unlike truncatedNumber, failure throws: -2.9 gives -2, but 1e19 lies outside the accepted range
// and raises a JsonError.
qint64 truncatedValue(const Json& value, std::string_view key)
{
    return rules::truncated(value, key);
}

double realValue(const Json& value, std::string_view key)
{
    return rules::real(value, key);
}

std::optional<QString> optText(const Json& object, std::string_view key)
{
    return rules::optText(object, key);
}

QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    return rules::textOr(object, key, fallback);
}

std::optional<bool> optBool(const Json& object, std::string_view key)
{
    return rules::optBool(object, key);
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    // The fallback covers only an absent or null value; a value of the wrong type has already
    // thrown inside optBool.
    return optBool(object, key).value_or(fallback);
}

std::optional<qint64> optInt(const Json& object, std::string_view key)
{
    return rules::optInt(object, key);
}

qint64 intOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optInt(object, key).value_or(fallback);
}

qint64 requiredInt(const Json& object, std::string_view key)
{
    return rules::requiredInt(object, key);
}

std::optional<qint64> optTruncated(const Json& object, std::string_view key)
{
    return rules::optTruncated(object, key);
}

qint64 truncatedOr(const Json& object, std::string_view key, qint64 fallback)
{
    // A real is accepted here, so 2.7 gives 2, where intOr would throw.
    return optTruncated(object, key).value_or(fallback);
}

qint64 requiredTruncated(const Json& object, std::string_view key)
{
    return rules::requiredTruncated(object, key);
}

std::optional<double> optReal(const Json& object, std::string_view key)
{
    return rules::optReal(object, key);
}

std::optional<QString> textIfText(const Json* value)
{
    return rules::textIfText(value);
}

const Json* optObject(const Json& object, std::string_view key)
{
    return rules::optObject(object, key);
}

const Json* objectOrNull(const Json& object, std::string_view key)
{
    return rules::objectOrNull(object, key);
}

QList<const Json*> objectsIn(const Json* value)
{
    QList<const Json*> out;
    // The pointers refer to elements inside the caller's document, so they last only as long as it
    // lives unchanged.
    rules::forEachObjectIn(value, [&out](const Json& element) { out.append(&element); });
    return out;
}

double asDouble(const Json& value)
{
    return rules::asDouble(value);
}

QDateTime parseStamp(const QString& text)
{
    QDateTime stamp = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!stamp.isValid()) {
        // An invalid stamp signals failure without throwing; stampIfText turns it into none.
        return {};
    }
    // A stamp without a zone is read as UTC, so the same text means the same
    // instant on every device.
    if (stamp.timeSpec() == Qt::LocalTime) {
        // This relabels the clock reading without shifting it: 10:00 with no zone becomes 10:00
        // UTC.
        stamp.setTimeSpec(Qt::UTC);
    }
    // A stamp with an offset is converted here: 10:00+02:00 becomes 08:00 UTC.
    return stamp.toUTC();
}

std::optional<QDateTime> stampIfText(const Json* value)
{
    return rules::stampIfText(value);
}

// A number under the key throws, while text that is no readable stamp gives none.
std::optional<QDateTime> optStamp(const Json& object, std::string_view key)
{
    return rules::optStamp(object, key);
}

}  // namespace vorn::json
