#pragma once

#include "stations/queue_station.h"

namespace vorn {

// The elf station: greets families between check-in and the camera.
class ElfStation : public QueueStation {
    Q_OBJECT
public:
    explicit ElfStation(AppState& state, QWidget* parent = nullptr)
        : QueueStation(QueueStationKind::elf, state, parent)
    {
    }
};

}  // namespace vorn
