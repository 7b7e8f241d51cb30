#pragma once

#include "widgets/schedule_strip_model.h"

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

namespace vorn {

class AppState;
class RenderScheduler;
class ScheduleStrip;

// The schedule strip as a station places it: it follows AppState (the schedule,
// whether this station shows it, early arrival, the time of day), refreshes from
// the cloud, and runs the reservation actions against the backend, showing the
// cloud's refusal of a check-in and reloading afterwards. It takes no space while
// the strip has nothing to show.
//
//   column->insertWidget(0, new ScheduleStripPanel(state()));
class ScheduleStripPanel : public QWidget {
    Q_OBJECT
public:
    explicit ScheduleStripPanel(AppState& state, QWidget* parent = nullptr);

    ScheduleStrip* strip() const { return strip_; }
    // For tests and the gallery: brings the strip in line with the state now.
    void renderNow();

    // The facts of the strip from `state`.
    static ScheduleFacts factsOf(const AppState& state);

private:
    void render();
    QCoro::Task<> refresh();
    QCoro::Task<> runAction(ScheduleAction action, QString code);

    AppState& state_;
    ScheduleStrip* strip_;
    RenderScheduler* renderer_;
    QTimer clockTick_;
};

}  // namespace vorn
