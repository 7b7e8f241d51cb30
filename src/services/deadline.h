#pragma once

#include "services/http_client.h"
#include "services/timings.h"

#include <QTimer>

namespace vorn {

// A time limit over the requests of one scope: when it passes, every request the
// scope holds is aborted, so whoever awaits them resumes at once with a failure.
class Deadline {
public:
    Deadline(RequestScope& scope, Millis limit)
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this, &scope] {
            passed_ = true;
            scope.abort();
        });
        timer_.start(limit);
    }

    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;

    bool passed() const { return passed_; }

private:
    QTimer timer_;
    bool passed_ = false;
};

}  // namespace vorn
