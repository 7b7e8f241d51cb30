#pragma once

// The event the simulator starts with: the configuration documents, today's
// schedule laid out around the current time, and (unless empty) registrations in
// every stage, online bookings, orders, entitlements and a hand-off. The same seed
// gives the same people, codes and choices.

#include "sim_event.h"

#include <QtGlobal>

namespace vorn::sim {

struct SeedOptions {
    quint32 seed = 1;
    bool empty = false;  // configuration and schedule only: no registrations or bookings
    // For load trials: this many more guests today, spread over the stages (half of
    // them waiting for the camera), and this many on the season's earlier days.
    int crowd = 0;
    int season = 0;
};

// The catalog, themes, station settings and the other documents.
Documents defaultDocuments();

// Fills a new event.
void seedEvent(SimEvent& event, const SeedOptions& options);

}  // namespace vorn::sim
