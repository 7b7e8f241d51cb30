#pragma once

#include "platform/preferences.h"

#include <QMap>
#include <QVariant>

namespace vorn {

// Preferences in one JSON file under the user's configuration folder. JSON keeps
// each value's type, so a bool written reads back as a bool and an integer as an
// integer. Every write replaces the whole file atomically (a new file, synced,
// renamed over the old one), so a crash or a kill at any moment leaves either
// the previous or the new file, never a torn one, and nothing else on disk: no
// lock file that could hold up the next start.
//
// The file is read once, at construction, when the leftovers of saves cut short
// by a kill are removed; this process is its only writer.
class JsonFilePreferences : public Preferences {
public:
    // `path` empty: the default location for this application.
    explicit JsonFilePreferences(const QString& path = QString());

    bool contains(const QString& key) const override;
    std::optional<QString> text(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<double> real(const QString& key) const override;

    bool setText(const QString& key, const QString& value) override;
    bool setBoolean(const QString& key, bool value) override;
    bool setInteger(const QString& key, qint64 value) override;
    bool setReal(const QString& key, double value) override;
    bool remove(const QString& key) override;

    QString fileName() const { return path_; }

private:
    // The value under `key` when it is of that type.
    template <class T>
    std::optional<T> typed(const QString& key, QMetaType::Type type) const;
    bool write(const QString& key, QVariant value);
    // Puts every value held in memory into the file.
    bool persist() const;

    QString path_;
    QMap<QString, QVariant> values_;
};

}  // namespace vorn
