#pragma once

// A rehearsal of a busy day: guests arrive at a steady pace and every station
// serves one guest at a time, in queue order, one station slower than the rest, so
// that a line builds where it would on a real day. It moves the event's customers
// with the same rules the stations' requests use, and catches up with the time
// each time the Core is asked something.

#include "sim_event.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>

namespace vorn::sim {

struct FlowOptions {
    double arrivalsPerHour = 30;
    double serviceMinutes = 1.5;                     // each station's time for one guest
    QString slowStation = QStringLiteral("camera");  // elf, camera, preview, checkout or none
    double slowFactor = 2.5;                         // how much longer it takes
    double speed = 1;  // simulated minutes per real second of the clock

    static bool knownStation(const QString& station);
};

class SimFlow {
public:
    SimFlow(FlowOptions options, const QDateTime& start);

    // Moves the event on to `now`: arrivals and finished guests, in time order.
    void catchUp(SimEvent& event, const QDateTime& now);

    const FlowOptions& options() const { return options_; }
    // A station becomes slow (or none, with an empty text) from now on.
    void setSlowStation(const QString& station) { options_.slowStation = station; }
    qint64 arrivals() const { return arrivals_; }

private:
    // Stations in the order a guest meets them, each by the status it takes guests
    // from; checkout takes two steps (to the desk, then paid).
    static constexpr int serverCount = 5;
    struct Server {
        std::optional<double> doneAt;  // simulated seconds since the start
        qint64 serving = 0;
    };

    double simulatedSeconds(const QDateTime& now) const;
    double serviceSeconds(int server) const;
    void arrive(SimEvent& event, double at);
    void startIdle(SimEvent& event, double at);

    FlowOptions options_;
    QDateTime start_;
    double nextArrival_ = 0;
    double lastCaughtUp_ = 0;
    qint64 arrivals_ = 0;
    std::array<Server, serverCount> servers_{};
};

}  // namespace vorn::sim
