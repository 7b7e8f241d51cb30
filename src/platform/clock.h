#pragma once

#include <QDateTime>

namespace vorn {

// The current time, injectable so that tests can move it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
};

}  // namespace vorn
