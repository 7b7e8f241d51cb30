#include "json/json_readers.h"

#include <QTimeZone>

#include <cmath>
#include <limits>
#include <string>

namespace vorn::json {

void wrongType(std::string_view key, const char* expected)
{
    throw JsonError("key \"" + std::string(key) + "\" is not " + expected);
}

Json parse(std::string_view text)
{
    try {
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
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString toQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

const Json& requireObject(const Json& value, std::string_view what)
{
    if (!value.is_object()) {
        throw JsonError(std::string(what) + " is not a JSON object");
    }
    return value;
}

const Json* given(const Json& object, std::string_view key)
{
    if (!object.is_object()) {
        return nullptr;
    }
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

QString textValue(const Json& value, std::string_view key)
{
    if (!value.is_string()) {
        wrongType(key, "a text");
    }
    return toQString(value.get_ref<const std::string&>());
}

bool boolValue(const Json& value, std::string_view key)
{
    if (!value.is_boolean()) {
        wrongType(key, "a bool");
    }
    return value.get<bool>();
}

qint64 intValue(const Json& value, std::string_view key)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            wrongType(key, "an integer in range");
        }
        return static_cast<qint64>(u);
    }
    if (!value.is_number_integer()) {
        wrongType(key, "an integer");
    }
    return value.get<qint64>();
}

std::optional<qint64> truncatedNumber(const Json& value)
{
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // Out-of-range reals (and NaN, which JSON cannot carry) have no integer.
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            return std::nullopt;
        }
        return static_cast<qint64>(d);
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return std::nullopt;
        }
        return static_cast<qint64>(u);
    }
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return std::nullopt;
}

qint64 truncatedValue(const Json& value, std::string_view key)
{
    if (!value.is_number()) {
        wrongType(key, "a number");
    }
    const auto number = truncatedNumber(value);
    if (!number) {
        wrongType(key, "a number in range");
    }
    return *number;
}

double realValue(const Json& value, std::string_view key)
{
    if (!value.is_number()) {
        wrongType(key, "a number");
    }
    return value.get<double>();
}

std::optional<QString> optText(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? std::optional(textValue(*v, key)) : std::nullopt;
}

QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    const Json* v = given(object, key);
    return v ? textValue(*v, key) : fallback;
}

std::optional<bool> optBool(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? std::optional(boolValue(*v, key)) : std::nullopt;
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    return optBool(object, key).value_or(fallback);
}

std::optional<qint64> optInt(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? std::optional(intValue(*v, key)) : std::nullopt;
}

qint64 intOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optInt(object, key).value_or(fallback);
}

namespace {

[[noreturn]] void missing(std::string_view key)
{
    throw JsonError("key \"" + std::string(key) + "\" is missing");
}

}  // namespace

qint64 requiredInt(const Json& object, std::string_view key)
{
    const auto value = optInt(object, key);
    if (!value) {
        missing(key);
    }
    return *value;
}

std::optional<qint64> optTruncated(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? std::optional(truncatedValue(*v, key)) : std::nullopt;
}

qint64 truncatedOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optTruncated(object, key).value_or(fallback);
}

qint64 requiredTruncated(const Json& object, std::string_view key)
{
    const auto value = optTruncated(object, key);
    if (!value) {
        missing(key);
    }
    return *value;
}

std::optional<double> optReal(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v ? std::optional(realValue(*v, key)) : std::nullopt;
}

std::optional<QString> textIfText(const Json* value)
{
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return toQString(value->get_ref<const std::string&>());
}

const Json* optObject(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (v && !v->is_object()) {
        wrongType(key, "an object");
    }
    return v;
}

const Json* objectOrNull(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    return v && v->is_object() ? v : nullptr;
}

QList<const Json*> objectsIn(const Json* value)
{
    QList<const Json*> out;
    if (!value || !value->is_array()) {
        return out;
    }
    out.reserve(static_cast<qsizetype>(value->size()));
    for (const Json& element : *value) {
        if (element.is_object()) {
            out.append(&element);
        }
    }
    return out;
}

double asDouble(const Json& value)
{
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        bool ok = false;
        const double d = toQString(value.get_ref<const std::string&>()).trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return 0.0;
}

QDateTime parseStamp(const QString& text)
{
    QDateTime stamp = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!stamp.isValid()) {
        return {};
    }
    // A stamp without a zone is read as UTC, so the same text means the same
    // instant on every device.
    if (stamp.timeSpec() == Qt::LocalTime) {
        stamp.setTimeSpec(Qt::UTC);
    }
    return stamp.toUTC();
}

std::optional<QDateTime> stampIfText(const Json* value)
{
    const auto text = textIfText(value);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime stamp = parseStamp(*text);
    if (!stamp.isValid()) {
        return std::nullopt;
    }
    return stamp;
}

std::optional<QDateTime> optStamp(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (v && !v->is_string()) {
        wrongType(key, "a text");
    }
    return stampIfText(v);
}

}  // namespace vorn::json
