#pragma once

// The devices paired with the simulated Core: the pairing code that admits a new
// device, the device tokens it hands out, and the station PIN. Tokens are kept only
// as hashes and never printed. Wrong codes and PINs lock the door for a while, so
// that neither can be found by trying every number.

#include "json/json_readers.h"
#include "platform/clock.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace vorn::sim {

enum class TokenState { absent, valid, invalid };

const char* tokenStateName(TokenState state);

class DeviceRegistry {
public:
    static constexpr int allowedFailures = 5;
    static constexpr int lockSeconds = 30;

    // `pairingRequired` false: every request is admitted, with or without a token.
    DeviceRegistry(const Clock& clock, QString pairingCode, QString pin, bool pairingRequired);

    // `count` random decimal digits from the system's secure generator.
    static QString randomDigits(int count);
    static bool isPairingCode(const QString& text);

    bool pairingRequired() const { return pairingRequired_; }

    struct Pairing {
        std::optional<QString> token;  // set when paired
        bool locked = false;           // too many wrong codes: try again later
        QString message;               // why not, when not paired
        qint64 deviceId = 0;
    };
    Pairing pair(const QString& code, const QString& name);

    enum class PinCheck { accepted, refused, locked };
    PinCheck checkPin(const QString& pin);

    TokenState classify(const std::optional<QByteArray>& token) const;
    // Whether a request with this token may use the Core.
    bool admits(const std::optional<QByteArray>& token) const;
    // Notes that the device asked for `station`'s queue: that is the station it works as.
    void noteStation(const std::optional<QByteArray>& token, const QString& station);
    std::optional<QString> stationOf(const std::optional<QByteArray>& token) const;
    void noteSeen(const std::optional<QByteArray>& token);

    // Revokes the device with `id`, the devices named `name`, or (neither given)
    // every device; returns how many lost their token.
    int revoke(std::optional<qint64> id, std::optional<QString> name);
    // Every device: id, name, paired and last-seen times, station, revoked. No tokens.
    Json list() const;

private:
    struct Device {
        qint64 id = 0;
        QString name;
        QByteArray tokenHash;
        QDateTime pairedAt;
        QDateTime lastSeen;
        std::optional<QString> station;
        bool revoked = false;
    };
    struct Door {
        int failures = 0;
        QDateTime lockedUntil;
    };

    static QByteArray hashOf(const QByteArray& token);
    Device* deviceFor(const std::optional<QByteArray>& token);
    const Device* deviceFor(const std::optional<QByteArray>& token) const;
    bool isLocked(const Door& door) const;
    void fail(Door& door);

    const Clock& clock_;
    QString pairingCode_;
    QString pin_;
    bool pairingRequired_;
    QList<Device> devices_;
    qint64 nextId_ = 1;
    Door pairingDoor_;
    Door pinDoor_;
};

}  // namespace vorn::sim
