/*
 * Pairs devices with the simulated Core and tells whether a request's token belongs to one of
 * them. pair stores the SHA-256 hash of a fresh random token and hands the token itself back in
 * its result; the later calls hash the token they are given and search devices_ for it through
 * deviceFor. Two separate doors count wrong pairing codes and wrong PINs, so a lock on one leaves
 * the other open. Locks and stamps both read the injected clock.
 */
#include "sim_devices.h"

#include "sim_event.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace vorn::sim {

using json::toStd;

const char* tokenStateName(TokenState state)
{
    switch (state) {
        case TokenState::absent:
            return "absent";
        case TokenState::valid:
            return "valid";
        case TokenState::invalid:
            return "invalid";
    }
    return "invalid";
}

DeviceRegistry::DeviceRegistry(const Clock& clock, QString pairingCode, QString pin,
                               bool pairingRequired)
    : clock_(clock),
      pairingCode_(std::move(pairingCode)),
      pin_(std::move(pin)),
      pairingRequired_(pairingRequired)
{
}

QString DeviceRegistry::randomDigits(int count)
{
    QString digits;
    for (int i = 0; i < count; ++i) {
        digits.append(QChar(u'0' + static_cast<char16_t>(QRandomGenerator::system()->bounded(10))));
    }
    return digits;
}

bool DeviceRegistry::isPairingCode(const QString& text)
{
    if (text.size() != 8) {
        return false;
    }
    for (QChar c : text) {
        // Compares with ASCII digits; QChar::isDigit would also accept the digits of other
        // scripts.
        if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

QByteArray DeviceRegistry::hashOf(const QByteArray& token)
{
    return QCryptographicHash::hash(token, QCryptographicHash::Sha256);
}

bool DeviceRegistry::isLocked(const Door& door) const
{
    // A door that was not locked yet has an invalid time and is open. At exactly lockedUntil it
    // opens again.
    return door.lockedUntil.isValid() && clock_.now() < door.lockedUntil;
}

void DeviceRegistry::fail(Door& door)
{
    // The fifth failure locks the door and starts a new count, so five more tries follow the lock.
    // Failures do not expire with time; a success clears them.
    if (++door.failures >= allowedFailures) {
        door.failures = 0;
        door.lockedUntil = clock_.now().addSecs(lockSeconds);
    }
}

DeviceRegistry::Pairing DeviceRegistry::pair(const QString& code, const QString& name)
{
    Pairing result;
    // Checked before the code, so even the right code is refused during a lock, and tries made
    // then are not counted.
    if (isLocked(pairingDoor_)) {
        result.locked = true;
        result.message =
            QStringLiteral("Too many wrong pairing codes. Wait half a minute and try again.");
        return result;
    }
    if (pairingRequired_ && code.trimmed() != pairingCode_) {
        fail(pairingDoor_);
        result.message =
            QStringLiteral("That pairing code is not valid. Check the code shown on the Core.");
        return result;
    }
    pairingDoor_ = {};
    // 32 random bytes become 64 hex characters. The hash below covers that hex text, so a lookup
    // must be given the same text.
    QByteArray raw(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    const QByteArray token = raw.toHex();
    Device device;
    device.id = nextId_++;
    device.name = name.trimmed().isEmpty() ? QStringLiteral("Unnamed station") : name.trimmed();
    device.tokenHash = hashOf(token);
    device.pairedAt = clock_.now();
    device.lastSeen = device.pairedAt;
    devices_.append(device);
    result.token = QString::fromLatin1(token);
    result.deviceId = device.id;
    return result;
}

DeviceRegistry::PinCheck DeviceRegistry::checkPin(const QString& pin)
{
    if (isLocked(pinDoor_)) {
        return PinCheck::locked;
    }
    // An empty PIN is refused before the comparison, so it cannot match an empty pin_.
    if (pin.trimmed().isEmpty() || pin.trimmed() != pin_) {
        fail(pinDoor_);
        return PinCheck::refused;
    }
    pinDoor_ = {};
    return PinCheck::accepted;
}

DeviceRegistry::Device* DeviceRegistry::deviceFor(const std::optional<QByteArray>& token)
{
    if (!token || token->isEmpty()) {
        return nullptr;
    }
    // Revoked devices are passed over, so their token looks like an unknown one. The pointer
    // returned leads into devices_ and must not be kept across a pairing, which appends to the
    // list.
    const QByteArray hash = hashOf(*token);
    for (Device& device : devices_) {
        if (!device.revoked && device.tokenHash == hash) {
            return &device;
        }
    }
    return nullptr;
}

const DeviceRegistry::Device* DeviceRegistry::deviceFor(
    const std::optional<QByteArray>& token) const
{
    return const_cast<DeviceRegistry*>(this)->deviceFor(token);
}

TokenState DeviceRegistry::classify(const std::optional<QByteArray>& token) const
{
    // No token at all is absent; an empty token is invalid.
    if (!token) {
        return TokenState::absent;
    }
    return deviceFor(token) ? TokenState::valid : TokenState::invalid;
}

bool DeviceRegistry::admits(const std::optional<QByteArray>& token) const
{
    return !pairingRequired_ || classify(token) == TokenState::valid;
}

void DeviceRegistry::noteStation(const std::optional<QByteArray>& token, const QString& station)
{
    if (Device* device = deviceFor(token)) {
        device->station = station;
    }
}

std::optional<QString> DeviceRegistry::stationOf(const std::optional<QByteArray>& token) const
{
    const Device* device = deviceFor(token);
    return device ? device->station : std::nullopt;
}

void DeviceRegistry::noteSeen(const std::optional<QByteArray>& token)
{
    if (Device* device = deviceFor(token)) {
        device->lastSeen = clock_.now();
    }
}

int DeviceRegistry::revoke(std::optional<qint64> id, std::optional<QString> name)
{
    int count = 0;
    for (Device& device : devices_) {
        // `id` wins when both are given. Devices already revoked are not counted again.
        const bool chosen = id ? device.id == *id : name ? device.name == *name : true;
        if (chosen && !device.revoked) {
            device.revoked = true;
            ++count;
        }
    }
    return count;
}

Json DeviceRegistry::list() const
{
    Json list = Json::array();
    for (const Device& device : devices_) {
        Json entry = Json::object();
        entry["id"] = device.id;
        entry["name"] = toStd(device.name);
        entry["paired_at"] = toStd(utcStamp(device.pairedAt));
        entry["last_seen"] = toStd(utcStamp(device.lastSeen));
        entry["station"] = device.station ? Json(toStd(*device.station)) : Json();
        entry["revoked"] = device.revoked;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace vorn::sim
