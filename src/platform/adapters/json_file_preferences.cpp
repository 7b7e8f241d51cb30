/*
 * Keeps the preferences in a map that mirrors one JSON object on disk. The constructor fills the
 * map from the file; after that the getters answer from memory alone. Each setter and remove()
 * changes the map first, then rewrites the whole file from it and returns whether that save
 * succeeded. The type a value has in the map decides both which getter returns it and which JSON
 * type it is saved as.
 */
#include "platform/adapters/json_file_preferences.h"

#include "json/json_readers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

namespace vorn {

namespace {

// A file that cannot be opened, text that does not parse and a root that is not an object all give
// an empty map. Nulls, arrays and nested objects are skipped, so the next save writes the file
// without them.
QMap<QString, QVariant> readValues(const QString& path)
{
    QMap<QString, QVariant> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return values;
    }
    // A stray byte that is not UTF-8 must cost one text, not every preference:
    // the JSON parser refuses the whole file for it.
    const QByteArray text = QString::fromUtf8(file.readAll()).toUtf8();
    Json root;
    try {
        root = json::parse(text);
    } catch (const JsonError&) {
        return values;  // unreadable: the app starts as on a new device
    }
    if (!root.is_object()) {
        return values;
    }
    for (const auto& [key, value] : root.items()) {
        const QString name = json::toQString(key);
        if (value.is_boolean()) {
            values.insert(name, value.get<bool>());
        } else if (value.is_number_unsigned()) {
            // Unsigned is tested before the general integer case, which matches unsigned numbers
            // too.
            const auto u = value.get<std::uint64_t>();
            // 9223372036854775807 still fits qint64; one more would turn negative in the cast, so
            // such a number is left out and its key reads as missing.
            if (u <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                values.insert(name, QVariant::fromValue<qint64>(static_cast<qint64>(u)));
            }
        } else if (value.is_number_integer()) {
            values.insert(name, QVariant::fromValue<qint64>(value.get<qint64>()));
        } else if (value.is_number_float()) {
            // A file holding 2.5 lands here and answers real(); one holding 2 was taken above and
            // answers integer() only.
            values.insert(name, value.get<double>());
        } else if (value.is_string()) {
            values.insert(name, json::toQString(value.get_ref<const std::string&>()));
        }
    }
    return values;
}

// A save killed before its rename leaves its new file behind under the name
// QSaveFile gave it: the file's name, a dot and six random letters or digits.
void removeUnfinishedSaves(const QString& path)
{
    const QFileInfo info(path);
    // The file name is escaped so that its own dot matches only a dot: preferences.json.aB3xY9 is
    // removed, preferences.json.bak is kept.
    const QRegularExpression unfinished(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    QDir folder = info.absoluteDir();
    for (const QString& name :
         folder.entryList({info.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
        if (unfinished.match(name).hasMatch()) {
            folder.remove(name);
        }
    }
}

}  // namespace

JsonFilePreferences::JsonFilePreferences(const QString& path) : path_(path)
{
    if (path_.isEmpty()) {
        path_ = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
                QStringLiteral("/preferences.json");
    }
    values_ = readValues(path_);
    // This must not run during a save, whose temporary file has the same form of name.
    removeUnfinishedSaves(path_);
}

// True for a value of whichever type, so a typed getter can still return nothing for the key.
bool JsonFilePreferences::contains(const QString& key) const
{
    return values_.contains(key);
}

// Nothing is converted: a stored integer 1 asked for as a boolean gives nullopt. A missing key
// yields an invalid QVariant, which fails the same type check.
template <class T>
std::optional<T> JsonFilePreferences::typed(const QString& key, QMetaType::Type type) const
{
    const QVariant v = values_.value(key);
    if (v.typeId() != type) {
        return std::nullopt;
    }
    return v.value<T>();
}

std::optional<QString> JsonFilePreferences::text(const QString& key) const
{
    return typed<QString>(key, QMetaType::QString);
}

std::optional<bool> JsonFilePreferences::boolean(const QString& key) const
{
    return typed<bool>(key, QMetaType::Bool);
}

std::optional<qint64> JsonFilePreferences::integer(const QString& key) const
{
    return typed<qint64>(key, QMetaType::LongLong);
}

std::optional<double> JsonFilePreferences::real(const QString& key) const
{
    return typed<double>(key, QMetaType::Double);
}

// The map keeps the new value even when the save fails, so the getters return it and the next
// successful save includes it.
bool JsonFilePreferences::write(const QString& key, QVariant value)
{
    values_.insert(key, std::move(value));
    return persist();
}

bool JsonFilePreferences::setText(const QString& key, const QString& value)
{
    return write(key, value);
}

bool JsonFilePreferences::setBoolean(const QString& key, bool value)
{
    return write(key, value);
}

bool JsonFilePreferences::setInteger(const QString& key, qint64 value)
{
    // Wrapped as qint64 so that the stored type is LongLong, the one integer() asks for.
    return write(key, QVariant::fromValue<qint64>(value));
}

bool JsonFilePreferences::setReal(const QString& key, double value)
{
    return write(key, value);
}

bool JsonFilePreferences::remove(const QString& key)
{
    values_.remove(key);
    return persist();
}

bool JsonFilePreferences::persist() const
{
    Json root = Json::object();
    for (auto it = values_.cbegin(); it != values_.cend(); ++it) {
        const std::string key = json::toStd(it.key());
        const QVariant& v = it.value();
        switch (v.typeId()) {
            case QMetaType::Bool:
                root[key] = v.toBool();
                break;
            case QMetaType::LongLong:
                root[key] = v.toLongLong();
                break;
            case QMetaType::Double:
                root[key] = v.toDouble();
                break;
            default:
                // Texts come here, as the other three types that enter the map have their own
                // case.
                root[key] = json::toStd(v.toString());
                break;
        }
    }
    const QByteArray text = json::dump(root);

    // The folder may not exist yet. If it cannot be made, the open below fails and reports it.
    QDir().mkpath(QFileInfo(path_).absolutePath());
    // QSaveFile writes a new file, syncs it to disk and only then renames it over
    // the old one; any failure on the way leaves the old file as it was.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(text);
    // commit() also returns false when the write before it failed, so that result needs no check
    // of its own.
    return file.commit();
}

}  // namespace vorn
