/*
 * Keeps the schedule strip in step with AppState and carries out what is clicked on it. Changes of
 * state and a timer both ask the RenderScheduler for a render, which gathers fresh facts, hands
 * them to the strip and shows or hides the panel to match. Clicks start detached coroutines that
 * talk to the cloud or the backend, so these check guarded pointers after each wait before using
 * the panel or AppState again.
 */
#include "screens/schedule/schedule_strip_panel.h"

#include "kit/render_scheduler.h"
#include "platform/clock.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/backend_errors.h"
#include "services/detached.h"
#include "widgets/booking_found_prompt.h"
#include "widgets/schedule_strip.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// Starts the call and returns its task without waiting. The caller must keep both the backend and
// the code alive until the task ends; runAction() does so by holding them in its own frame.
QCoro::Task<bool> callFor(Backend& api, ScheduleAction action, const QString& code)
{
    switch (action) {
    case ScheduleAction::checkIn:
        return api.scheduleCheckin(code);
    case ScheduleAction::here:
        return api.scheduleArrive(code);
    case ScheduleAction::cancel:
        break;
    }
    return api.scheduleCancel(code);
}

}  // namespace

ScheduleStripPanel::ScheduleStripPanel(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      strip_(new ScheduleStrip([this] { detach(refresh(), "a schedule refresh"); },
                               [this](ScheduleAction action, const QString& code) {
                                   detach(runAction(action, code), "a schedule action");
                               })),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(strip_);
    // Stays hidden until the first render has found out whether there is something to show.
    hide();
    renderer_->follow(&state_, &AppState::changed);
    // Slots turn past as the minutes go by, polls or not.
    clockTick_.setInterval(20'000);
    // With a tick every 20 seconds, a slot that passes at 10:15:00 is asked to redraw by about
    // 10:15:20.
    connect(&clockTick_, &QTimer::timeout, renderer_, &RenderScheduler::request);
    clockTick_.start();
    renderer_->request();
}

// Seconds are dropped, so 10:15:42 becomes 10:15 and facts gathered within one minute carry the
// same time.
ScheduleFacts ScheduleStripPanel::factsOf(const AppState& state)
{
    const QTime now = state.clock().now().time();
    return {.showSchedule = state.showSchedule(),
            .schedule = state.schedule(),
            .earlyArrivalEnabled = state.config().earlyArrivalEnabled,
            .now = QTime(now.hour(), now.minute())};
}

void ScheduleStripPanel::renderNow()
{
    renderer_->flush();
}

void ScheduleStripPanel::render()
{
    // The facts go in first, because the view read on the next line is derived from them.
    strip_->setFacts(factsOf(state_));
    setVisible(strip_->view().shown);
}

QCoro::Task<> ScheduleStripPanel::refresh()
{
    const QPointer<ScheduleStripPanel> guard(this);
    strip_->setRefreshing(true);
    co_await state_.refreshScheduleFromCloud();
    if (guard) {
        guard->strip_->setRefreshing(false);
    }
}

// The code is taken by value because the coroutine outlives the click that passed it.
QCoro::Task<> ScheduleStripPanel::runAction(ScheduleAction action, QString code)
{
    const QPointer<ScheduleStripPanel> guard(this);
    const QPointer<AppState> state(&state_);
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    std::optional<QString> refusal;
    try {
        QCoro::Task<bool> call = callFor(*api, action, code);
        co_await std::move(call);  // the answer is not looked at: the reload shows it
    } catch (const CloudUnavailableException& e) {
        refusal = e.message();
    } catch (const BackendError&) {
        co_return;  // not reported; the next poll shows the true state
    } catch (const JsonError&) {
        co_return;
    }
    // The prompt waits until here because co_await is not allowed inside a catch handler. A hidden
    // or destroyed panel skips it, but the reload below still runs.
    if (refusal && guard && guard->isVisible()) {
        QCoro::Task<> shown = showCloudRefusal(guard, *refusal);
        co_await std::move(shown);
    }
    if (!state) {
        co_return;
    }
    co_await state->loadSchedule();
    // AppState is checked again, since it may have been destroyed while the schedule was loading.
    if (state) {
        co_await state->loadData();
    }
}

}  // namespace vorn
