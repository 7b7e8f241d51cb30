#pragma once

#include "json/json_readers.h"

#include <QByteArray>
#include <QDateTime>
#include <QHashFunctions>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace vorn {

// The health of the Core's connection to the online booking service.
enum class CloudState { connected, reconnecting, offline, paused, notSetUp, unknown };

// "connected", "reconnecting", "offline", "paused", "not_set_up"; anything else
// (other letter case included) is unknown.
CloudState cloudStateFromWire(const QString& text);

// What the Core reports about its cloud connection. Every field but the state is
// read leniently: a value of another type is simply not given.
struct CloudStatus {
    CloudState state = CloudState::unknown;
    QString message{};
    std::optional<QDateTime> lastSyncAt{};  // stamps are UTC instants
    std::optional<QDateTime> lastScheduleAt{};
    std::optional<QDateTime> offlineSince{};
    qint64 failures = 0;
    std::optional<QString> lastError{};
    std::optional<QDateTime> checkedAt{};

    // None unless `value` is an object whose "state" is text.
    static std::optional<CloudStatus> fromJson(const Json& value);
    // The "cloud" block of the Core's status answer.
    static std::optional<CloudStatus> fromStatus(const Json& statusAnswer);

    // The Core's message when it has one, else a fixed sentence for the state.
    QString bannerText() const;

    // Stamps compare as instants. The app notifies its screens only when a new
    // status differs from the one it holds.
    bool operator==(const CloudStatus&) const = default;
};

size_t qHash(const CloudStatus& status, size_t seed = 0) noexcept;

// A lookup or a booking check-in that could not reach the cloud, with the text to
// show. Raised by the Core client, caught by the screens.
class CloudUnavailableException : public std::exception {
public:
    CloudUnavailableException(QString error, QString message,
                              std::optional<QString> reason = std::nullopt,
                              std::optional<CloudStatus> cloud = std::nullopt);

    // From a refused lookup or check-in: the Core's own words for a 503 that
    // carries a message, otherwise couldNotCheck of the status.
    static CloudUnavailableException fromResponse(int httpStatus, const QByteArray& body);
    static QString couldNotCheck(int httpStatus);

    // The lookup answered 200 with a body that could not be read.
    static CloudUnavailableException badAnswer();
    // The Core could not be reached for a lookup.
    static CloudUnavailableException coreUnreachable();
    // The Core demanded pairing during a lookup; `message` is the pairing failure's.
    static CloudUnavailableException pairingRequired(const QString& message);

    // The Core's "error" text, "http_" and the status, "bad_answer",
    // "core_unreachable" or "pairing_required".
    const QString& error() const { return error_; }
    const QString& message() const { return message_; }
    const std::optional<QString>& reason() const { return reason_; }
    const std::optional<CloudStatus>& cloud() const { return cloud_; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString error_;
    QString message_;
    std::optional<QString> reason_;
    std::optional<CloudStatus> cloud_;
    std::string what_;
};

}  // namespace vorn

template <>
struct std::hash<vorn::CloudStatus> {
    size_t operator()(const vorn::CloudStatus& status) const noexcept
    {
        return vorn::qHash(status);
    }
};
