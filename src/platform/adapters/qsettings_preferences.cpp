/*
 * Stores preferences through QSettings, using a custom JSON format whose read and write functions
 * QSettings calls when it loads or saves the file. The getters check the stored type before they
 * answer, so a missing key and a value of another type both give nullopt. Every change is followed
 * by a sync, which runs the JSON writer.
 */
#include "platform/adapters/qsettings_preferences.h"

#include "json/json_readers.h"

#include <QIODevice>
#include <QStandardPaths>

#include <limits>

namespace vorn {

namespace {

// Keys are stored flat: QSettings groups ("a/b") are not used by the app, so a
// slash in a key is kept as part of the name.
bool readJson(QIODevice& device, QSettings::SettingsMap& map)
{
    // QSettings learns of failure from the return value, so a parse error is turned into false
    // here.
    try {
        const Json root = json::parse(device.readAll());
        if (!root.is_object()) {
            return false;
        }
        for (const auto& [key, value] : root.items()) {
            const QString name = json::toQString(key);
            if (value.is_boolean()) {
                map.insert(name, value.get<bool>());
            } else if (value.is_number_integer() && !value.is_number_unsigned()) {
                // Only negative numbers come this way when parsed from text, since the general
                // integer test also matches unsigned ones and they are excluded above.
                map.insert(name, QVariant::fromValue<qint64>(value.get<qint64>()));
            } else if (value.is_number_unsigned()) {
                const auto u = value.get<std::uint64_t>();
                // Numbers beyond 9223372036854775807 do not fit qint64 and are dropped rather than
                // wrapped to a negative value.
                if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                    map.insert(name, QVariant::fromValue<qint64>(static_cast<qint64>(u)));
                }
            } else if (value.is_number_float()) {
                map.insert(name, value.get<double>());
            } else if (value.is_string()) {
                map.insert(name, json::toQString(value.get_ref<const std::string&>()));
            }
        }
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

// Rebuilds the whole JSON object from the map on each save; the variant's type picks the JSON
// type, and types without a case are saved as text.
bool writeJson(QIODevice& device, const QSettings::SettingsMap& map)
{
    Json root = Json::object();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const std::string key = it.key().toStdString();
        const QVariant& v = it.value();
        switch (v.typeId()) {
        case QMetaType::Bool:
            root[key] = v.toBool();
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
            // Narrower integers are widened, so an Int saved here comes back from the file as
            // LongLong.
            root[key] = v.toLongLong();
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            root[key] = v.toDouble();
            break;
        default:
            root[key] = v.toString().toStdString();
            break;
        }
    }
    const QByteArray text = json::dump(root);
    // A short write counts as a failed save.
    return device.write(text) == text.size();
}

// The static registers the format once per process, at first use. Registering on each call would
// use up another of the limited custom formats QSettings offers.
QSettings::Format jsonFormat()
{
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    return format;
}

}  // namespace

QSettingsPreferences::QSettingsPreferences(const QString& path)
{
    QString file = path;
    if (file.isEmpty()) {
        file = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
               QStringLiteral("/preferences.json");
    }
    settings_ = std::make_unique<QSettings>(file, jsonFormat());
}

QSettingsPreferences::~QSettingsPreferences()
{
    // No null check is needed, as the constructor always creates settings_.
    settings_->sync();
}

QString QSettingsPreferences::fileName() const
{
    return settings_->fileName();
}

bool QSettingsPreferences::contains(const QString& key) const
{
    return settings_->contains(key);
}

std::optional<QString> QSettingsPreferences::text(const QString& key) const
{
    const QVariant v = settings_->value(key);
    // Compared exactly because QVariant would otherwise convert: a stored true would come back as
    // the text "true".
    if (v.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return v.toString();
}

std::optional<bool> QSettingsPreferences::boolean(const QString& key) const
{
    const QVariant v = settings_->value(key);
    if (v.typeId() != QMetaType::Bool) {
        return std::nullopt;
    }
    return v.toBool();
}

std::optional<qint64> QSettingsPreferences::integer(const QString& key) const
{
    const QVariant v = settings_->value(key);
    // Int is accepted beside LongLong, since both hold whole numbers that fit qint64.
    if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) {
        return std::nullopt;
    }
    return v.toLongLong();
}

std::optional<double> QSettingsPreferences::real(const QString& key) const
{
    const QVariant v = settings_->value(key);
    // A whole number in the file, such as 2, is loaded as LongLong and so gives nullopt here.
    if (v.typeId() != QMetaType::Double) {
        return std::nullopt;
    }
    return v.toDouble();
}

void QSettingsPreferences::write(const QString& key, const QVariant& value)
{
    settings_->setValue(key, value);
    // Every store writes its whole state when it changes; put it on disk now, not
    // at some later idle moment, so a crash loses nothing that was saved.
    settings_->sync();
}

void QSettingsPreferences::setText(const QString& key, const QString& value)
{
    write(key, value);
}

void QSettingsPreferences::setBoolean(const QString& key, bool value)
{
    write(key, value);
}

void QSettingsPreferences::setInteger(const QString& key, qint64 value)
{
    // The explicit qint64 keeps the variant a LongLong, which integer() accepts and the writer
    // saves as a number.
    write(key, QVariant::fromValue<qint64>(value));
}

void QSettingsPreferences::setReal(const QString& key, double value)
{
    write(key, value);
}

void QSettingsPreferences::remove(const QString& key)
{
    // QSettings treats a slash as a group separator here, so removing "a" also removes "a/b".
    settings_->remove(key);
    settings_->sync();
}

}  // namespace vorn
