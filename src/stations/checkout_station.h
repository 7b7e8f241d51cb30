#pragma once

#include "stations/queue_station.h"

namespace vorn {

// The checkout station: payment, the visit's last step.
class CheckoutStation : public QueueStation {
    Q_OBJECT
public:
    explicit CheckoutStation(AppState& state, QWidget* parent = nullptr)
        : QueueStation(QueueStationKind::checkout, state, parent)
    {
    }
};

}  // namespace vorn
