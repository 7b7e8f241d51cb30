#pragma once

// A synthetic line of guests for the flow model's tests and benchmark: guests
// arrive at a steady pace, each stage serves one guest at a time in arrival order,
// and every few seconds a "poll" reports where everyone stands. Deterministic.

#include "models/flow_model.h"

#include <array>
#include <deque>
#include <vector>

namespace vorn::test {

class FlowLine {
public:
    // Seconds between arrivals; seconds each stage spends on one guest.
    int arrivalEvery = 60;
    std::array<int, flowStageCount> service{30, 30, 30, 30, 30};
    int pollEvery = 3;
    // No arrivals after this many (0: no limit).
    int arrivalLimit = 0;

    explicit FlowLine(QDateTime start) : start_(std::move(start)) {}

    // Runs the line for `seconds` and answers where everyone stands then.
    const std::vector<FlowSighting>& run(int seconds)
    {
        for (int i = 0; i < seconds; ++i) {
            tick();
        }
        sightings_.clear();
        for (size_t id = 0; id < places_.size(); ++id) {
            sightings_.push_back({static_cast<qint64>(id + 1), places_[id]});
        }
        return sightings_;
    }
    QDateTime now() const { return start_.addSecs(t_); }
    qint64 arrived() const { return static_cast<qint64>(places_.size()); }

    // Runs for `seconds`, polling `model` at every poll.
    void feed(FlowModel& model, int seconds)
    {
        for (int done = 0; done < seconds; done += pollEvery) {
            const std::vector<FlowSighting>& seen = run(pollEvery);
            model.observe(now(), seen);
        }
    }

private:
    void tick()
    {
        ++t_;
        if (t_ >= nextArrival_ && (arrivalLimit == 0 || arrived() < arrivalLimit)) {
            places_.push_back(FlowPlace::checkedIn);
            lines_[0].push_back(places_.size() - 1);
            nextArrival_ = t_ + arrivalEvery;
        }
        for (int s = flowStageCount - 1; s >= 0; --s) {
            auto& line = lines_[static_cast<size_t>(s)];
            auto& until = busyUntil_[static_cast<size_t>(s)];
            if (!line.empty() && until > 0 && t_ >= until) {
                const size_t guest = line.front();
                line.pop_front();
                places_[guest] = static_cast<FlowPlace>(s + 1);
                if (s + 1 < flowStageCount) {
                    lines_[static_cast<size_t>(s + 1)].push_back(guest);
                }
                until = 0;
            }
            if (!line.empty() && until == 0) {
                until = t_ + service[static_cast<size_t>(s)];
            }
        }
    }

    QDateTime start_;
    qint64 t_ = 0;
    qint64 nextArrival_ = 0;
    std::vector<FlowPlace> places_;  // by id - 1
    std::array<std::deque<size_t>, flowStageCount> lines_;
    std::array<qint64, flowStageCount> busyUntil_{};
    std::vector<FlowSighting> sightings_;
};

}  // namespace vorn::test
