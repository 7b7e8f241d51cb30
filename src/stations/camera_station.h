#pragma once

#include "stations/queue_station.h"

#include <QCoroTask>

namespace vorn {

class Button;
class CameraSidePanel;
class ScheduleStripPanel;

// The camera station: the schedule strip, the queue with "+ Walk-In" and the
// station search, and a side panel of who is at preview, at checkout and lately
// completed. Starting a waiting customer from a card asks "Confirm Customer".
class CameraStation : public QueueStation {
    Q_OBJECT
public:
    explicit CameraStation(AppState& state, QWidget* parent = nullptr);

    Button* walkInButton() const { return walkIn_; }
    CameraSidePanel* sidePanel() const { return sidePanel_; }
    ScheduleStripPanel* schedule() const { return schedule_; }

protected:
    void confirmStart(const Registration& registration) override;
    void renderMore() override;
    QString emptyMessage() const override;

private:
    QCoro::Task<> askAndStart(Registration registration);

    Button* walkIn_;
    ScheduleStripPanel* schedule_;
    CameraSidePanel* sidePanel_;
};

}  // namespace vorn
