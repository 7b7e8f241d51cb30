#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace vorn {

// Raised by a store whose operation must fail when its save did not reach the disk.
class PreferencesWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The device's preference store: typed values by key. A typed read of a key that
// holds another type answers none, as an absent key does. A write answers false
// when the value could not be stored durably (no access, disk full); the value is
// then still held in memory and goes to disk with the next write that succeeds.
class Preferences {
public:
    virtual ~Preferences() = default;

    virtual bool contains(const QString& key) const = 0;
    virtual std::optional<QString> text(const QString& key) const = 0;
    virtual std::optional<bool> boolean(const QString& key) const = 0;
    virtual std::optional<qint64> integer(const QString& key) const = 0;
    virtual std::optional<double> real(const QString& key) const = 0;

    virtual bool setText(const QString& key, const QString& value) = 0;
    virtual bool setBoolean(const QString& key, bool value) = 0;
    virtual bool setInteger(const QString& key, qint64 value) = 0;
    virtual bool setReal(const QString& key, double value) = 0;
    virtual bool remove(const QString& key) = 0;
};

}  // namespace vorn
