/*
 * Runs the rehearsal as a queue of timed events that moves only when catchUp is called. Each call
 * turns clock time into simulated seconds, then repeatedly takes the earliest pending event,
 * either the next arrival or a desk finishing, until none is due. After each one startIdle gives
 * free desks their next guests, so work begins at the event's own time, not at the time of the
 * call. Guests' statuses live in SimEvent; this class keeps just the desk timers and the arrival
 * counter.
 */
#include "sim_flow.h"

#include "json/json_readers.h"

namespace vorn::sim {

namespace {

struct StageDesk {
    const char* station;
    const char* takes;  // the status it takes guests from
};

// The index here is also the index into servers_, so the order and the number of rows must match
// serverCount. Checkout has two rows, so it can serve one guest at each step at once.
constexpr StageDesk desks[] = {
    {"elf", "checked_in"},      {"camera", "elf_processed"}, {"preview", "photographed"},
    {"checkout", "previewing"}, {"checkout", "checkout"},
};

const char* const firstNames[] = {"Ava",  "Noah", "Mia",  "Liam",  "Zoe",
                                  "Omar", "Lena", "Theo", "Priya", "Kai"};
const char* const lastNames[] = {"Hart",  "Nguyen", "Berg",  "Costa",   "Okafor",
                                 "Reyes", "Sato",   "Novak", "Fischer", "Quinn"};

}  // namespace

bool FlowOptions::knownStation(const QString& station)
{
    if (station.isEmpty() || station == u"none") {
        return true;
    }
    for (const StageDesk& desk : desks) {
        if (station == QLatin1String(desk.station)) {
            return true;
        }
    }
    return false;
}

SimFlow::SimFlow(FlowOptions options, const QDateTime& start)
    : options_(std::move(options)), start_(start)
{
}

double SimFlow::simulatedSeconds(const QDateTime& now) const
{
    // At speed 1, ten real seconds give 10 * 1 * 60 = 600 simulated seconds.
    return static_cast<double>(start_.msecsTo(now)) / 1000.0 * options_.speed * 60.0;
}

double SimFlow::serviceSeconds(int server) const
{
    const double base = options_.serviceMinutes * 60.0;
    // With the defaults a desk takes 90 seconds and the camera 225. A slow checkout slows both of
    // its rows; an empty text or "none" matches no desk.
    return options_.slowStation == QLatin1String(desks[server].station) ? base * options_.slowFactor
                                                                        : base;
}

void SimFlow::arrive(SimEvent& event, double at)
{
    const qint64 n = arrivals_++;
    Json r = SimEvent::blankRecord();
    r["code"] = json::toStd(QStringLiteral("F%1").arg(n + 1, 3, 10, QLatin1Char('0')));
    r["first_name"] = firstNames[n % 10];
    r["last_name"] = lastNames[(n / 10) % 10];
    r["status"] = "checked_in";
    // Inverse of simulatedSeconds: the guest is stamped in clock time, so 600 simulated seconds at
    // speed 1 is ten seconds after the start.
    const QDateTime when =
        start_.addMSecs(static_cast<qint64>(at / options_.speed / 60.0 * 1000.0));
    r["created_at"] = json::toStd(localStamp(when));
    event.addRecord(std::move(r));
}

void SimFlow::startIdle(SimEvent& event, double at)
{
    std::array<bool, serverCount> idle{};
    bool any = false;
    for (int i = 0; i < serverCount; ++i) {
        idle[static_cast<size_t>(i)] = !servers_[static_cast<size_t>(i)].doneAt;
        any = any || idle[static_cast<size_t>(i)];
    }
    if (!any) {
        return;
    }
    for (const Json* record : event.todaysRecords()) {
        const QString status = json::textOr(*record, "status", QString());
        for (int i = 0; i < serverCount; ++i) {
            Server& server = servers_[static_cast<size_t>(i)];
            if (!idle[static_cast<size_t>(i)] || status != QLatin1String(desks[i].takes)) {
                continue;
            }
            const qint64 id = json::intOr(*record, "id", 0);
            // Cleared at once so that a later guest in the queue cannot take the same desk in this
            // pass.
            idle[static_cast<size_t>(i)] = false;
            server.serving = id;
            server.doneAt = at + serviceSeconds(i);
            event.start(id, QString::fromLatin1(desks[i].station));
            break;
        }
    }
}

void SimFlow::catchUp(SimEvent& event, const QDateTime& now)
{
    const double until = simulatedSeconds(now);
    if (until < lastCaughtUp_) {
        return;
    }
    // Guests the stations moved by hand since the last time, and those waiting when
    // the rehearsal starts, are taken up from then.
    startIdle(event, lastCaughtUp_);
    lastCaughtUp_ = until;
    // The floor keeps a rate of zero from dividing by zero.
    const double interval = 3600.0 / std::max(options_.arrivalsPerHour, 0.01);
    for (;;) {
        double next = nextArrival_;
        int which = -1;
        for (int i = 0; i < serverCount; ++i) {
            const Server& server = servers_[static_cast<size_t>(i)];
            // Strictly earlier, so an arrival at the same moment as a finish is handled first.
            if (server.doneAt && *server.doneAt < next) {
                next = *server.doneAt;
                which = i;
            }
        }
        if (next > until) {
            return;
        }
        if (which < 0) {
            arrive(event, next);
            nextArrival_ += interval;
        } else {
            Server& server = servers_[static_cast<size_t>(which)];
            const std::optional<Json> record = event.registration(server.serving);
            // Someone a station moved by hand meanwhile is not this station's any more.
            if (record &&
                json::textOr(*record, "status", QString()) == QLatin1String(desks[which].takes)) {
                event.advance(server.serving, QString::fromLatin1(desks[which].station));
            }
            // Freed even when the guest was not advanced; otherwise startIdle would never see this
            // desk as idle again.
            server.doneAt.reset();
        }
        startIdle(event, next);
    }
}

}  // namespace vorn::sim
