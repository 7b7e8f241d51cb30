#include "json/json_readers.h"

#include <QTimeZone>

#include <cmath>
#include <string>

namespace vorn::json {

namespace {

[[noreturn]] void wrongType(std::string_view key, const char* expected)
{
    throw JsonError("key \"" + std::string(key) + "\" is not " + expected);
}

}  // namespace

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

std::optional<QString> optText(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_string()) {
        wrongType(key, "a text");
    }
    return toQString(v->get_ref<const std::string&>());
}

QString textOr(const Json& object, std::string_view key, const QString& fallback)
{
    return optText(object, key).value_or(fallback);
}

std::optional<bool> optBool(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_boolean()) {
        wrongType(key, "a bool");
    }
    return v->get<bool>();
}

bool boolOr(const Json& object, std::string_view key, bool fallback)
{
    return optBool(object, key).value_or(fallback);
}

std::optional<qint64> optInt(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            wrongType(key, "an integer in range");
        }
        return static_cast<qint64>(u);
    }
    if (!v->is_number_integer()) {
        wrongType(key, "an integer");
    }
    return v->get<qint64>();
}

qint64 intOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optInt(object, key).value_or(fallback);
}

qint64 requiredInt(const Json& object, std::string_view key)
{
    const auto value = optInt(object, key);
    if (!value) {
        throw JsonError("key \"" + std::string(key) + "\" is missing");
    }
    return *value;
}

std::optional<qint64> optTruncated(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (v->is_number_float()) {
        const double d = std::trunc(v->get<double>());
        // Out-of-range reals (and NaN, which JSON cannot carry) have no integer.
        if (!(d >= -9.2e18 && d <= 9.2e18)) {
            wrongType(key, "a number in range");
        }
        return static_cast<qint64>(d);
    }
    return optInt(object, key);
}

qint64 truncatedOr(const Json& object, std::string_view key, qint64 fallback)
{
    return optTruncated(object, key).value_or(fallback);
}

std::optional<double> optReal(const Json& object, std::string_view key)
{
    const Json* v = given(object, key);
    if (!v) {
        return std::nullopt;
    }
    if (!v->is_number()) {
        wrongType(key, "a number");
    }
    return v->get<double>();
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

std::optional<QDateTime> optStamp(const Json& object, std::string_view key)
{
    const auto text = optText(object, key);
    if (!text) {
        return std::nullopt;
    }
    const QDateTime stamp = parseStamp(*text);
    if (!stamp.isValid()) {
        return std::nullopt;
    }
    return stamp;
}

}  // namespace vorn::json
