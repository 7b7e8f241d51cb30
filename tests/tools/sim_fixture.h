#pragma once

// A clock that stands still, and an empty simulated event on it, for the tests of
// the Core simulator's rules.

#include "core_api.h"
#include "sim_event.h"
#include "sim_seed.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

namespace vorn::test {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(QDateTime at) { at_ = std::move(at); }
    void advanceSecs(qint64 seconds) { at_ = at_.addSecs(seconds); }

private:
    QDateTime at_;
};

// 2:00 PM on a December day: the schedule runs from noon to 7 PM.
inline QDateTime afternoon()
{
    return QDateTime(QDate(2025, 12, 15), QTime(14, 0));
}

// An event with the documents and the schedule but nobody in it yet.
class EmptyEventTest : public ::testing::Test {
protected:
    EmptyEventTest() { sim::seedEvent(event, {1, true}); }

    // A registration of today in `status`.
    qint64 add(const char* status, const char* first = "Ana")
    {
        Json r = sim::SimEvent::blankRecord();
        r["first_name"] = first;
        r["last_name"] = "Test";
        r["status"] = status;
        return event.addRecord(std::move(r));
    }

    Json record(qint64 id) const { return *event.registration(id); }
    std::string status(qint64 id) const { return record(id)["status"].get<std::string>(); }

    // The ids of a station's queue, in order.
    std::vector<qint64> queueIds(const char* station) const
    {
        std::vector<qint64> ids;
        const std::optional<Json> queue = event.queue(QString::fromLatin1(station));
        for (const Json& r : queue.value()) {
            ids.push_back(r["id"].get<qint64>());
        }
        return ids;
    }

    FixedClock clock{afternoon()};
    sim::SimEvent event{clock};
};

}  // namespace vorn::test
