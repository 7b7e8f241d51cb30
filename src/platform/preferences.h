#pragma once

#include <QString>

#include <optional>

namespace vorn {

// The device's preference store: typed values by key. A typed read of a key that
// holds another type answers none, as an absent key does.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool contains(const QString& key) const = 0;
    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    virtual std::optional<double> real(const QString& key) const = 0;

    virtual void setText(const QString& key, const QString& value) = 0;
    virtual void setBoolean(const QString& key, bool value) = 0;
    virtual void setInteger(const QString& key, qint64 value) = 0;
    virtual void setReal(const QString& key, double value) = 0;
    virtual void remove(const QString& key) = 0;
};

}  // namespace vorn
