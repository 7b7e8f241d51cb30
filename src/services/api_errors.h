#pragma once

#include "services/network_util.h"

#include <QString>

#include <stdexcept>

namespace vorn {

// The caller's time limit passed before the answer came; the request was aborted.
class TimeoutError : public TransportError {
public:
    TimeoutError() : TransportError("time limit passed") {}
};

// The Core refuses this device until it pairs again.
class PairingRequiredException : public std::exception {
public:
    explicit PairingRequiredException(QString message)
        : message_(std::move(message)), what_(message_.toStdString())
    {
    }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

// The Core did not accept a pairing code.
class PairingCodeException : public std::exception {
public:
    explicit PairingCodeException(QString message)
        : message_(std::move(message)), what_(message_.toStdString())
    {
    }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    std::string what_;
};

}  // namespace vorn
