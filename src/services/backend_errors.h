#pragma once

// Every failure a backend operation raises, in one place. Callers catch what they
// must react to; a failure they only need to survive is a BackendError or, for an
// answer that could not be read, a JsonError.

#include "json/json_readers.h"
#include "models/booking_found.h"  // BookingFoundException
#include "models/cloud_status.h"   // CloudUnavailableException

#include <QString>

#include <stdexcept>
#include <string>

namespace vorn {

// The base of the failures a backend raises itself.
class BackendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The request could not be completed: no route, a refused or dropped connection, a
// redirect to another origin, an answer cut short.
class TransportError : public BackendError {
public:
    using BackendError::BackendError;
};

// The caller's time limit passed before the answer came; the request was aborted.
class TimeoutError : public TransportError {
public:
    TimeoutError() : TransportError("time limit passed") {}
};

// The on-device backend of Local Mode cannot do this; it fails as a Core that
// cannot be reached would, so callers need no case of their own for it.
class LocalModeUnsupported : public TransportError {
public:
    explicit LocalModeUnsupported(const char* operation)
        : TransportError(std::string(operation) + ": not available in Local Mode")
    {
    }
};

// A failure that carries a text meant for people.
class MessageError : public BackendError {
public:
    explicit MessageError(QString message)
        : BackendError(message.toStdString()), message_(std::move(message))
    {
    }
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The Core refuses this device until it pairs again.
class PairingRequiredException : public MessageError {
public:
    using MessageError::MessageError;
};

// The Core did not accept a pairing code.
class PairingCodeException : public MessageError {
public:
    using MessageError::MessageError;
};

}  // namespace vorn
