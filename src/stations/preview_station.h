#pragma once

#include "stations/queue_station.h"

namespace vorn {

// The preview station: families review their photos and choose packages.
class PreviewStation : public QueueStation {
    Q_OBJECT
public:
    explicit PreviewStation(AppState& state, QWidget* parent = nullptr)
        : QueueStation(QueueStationKind::preview, state, parent)
    {
    }
};

}  // namespace vorn
