#pragma once

#include "platform/preferences.h"

#include <QSettings>

#include <memory>

namespace vorn {

// Preferences in a JSON file under the user's configuration folder. JSON keeps
// each value's type, so a bool written reads back as a bool and an integer as an
// integer; QSettings replaces the file atomically on every save.
class QSettingsPreferences : public Preferences {
public:
    // `path` empty: the default location for this application.
    explicit QSettingsPreferences(const QString& path = QString());
    ~QSettingsPreferences() override;

    bool contains(const QString& key) const override;
    std::optional<QString> text(const QString& key) const override;
    std::optional<bool> boolean(const QString& key) const override;
    std::optional<qint64> integer(const QString& key) const override;
    std::optional<double> real(const QString& key) const override;

    void setText(const QString& key, const QString& value) override;
    void setBoolean(const QString& key, bool value) override;
    void setInteger(const QString& key, qint64 value) override;
    void setReal(const QString& key, double value) override;
    void remove(const QString& key) override;

    QString fileName() const;

private:
    void write(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> settings_;
};

}  // namespace vorn
