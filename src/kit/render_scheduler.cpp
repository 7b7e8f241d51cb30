/*
 * Merges render requests into one queued call, with pending_ as the only state.
 */
#include "kit/render_scheduler.h"

namespace vorn {

RenderScheduler::RenderScheduler(std::function<void()> render, QObject* parent)
    : QObject(parent), render_(std::move(render))
{
}

void RenderScheduler::request()
{
    if (pending_) {
        return;
    }
    pending_ = true;
    QMetaObject::invokeMethod(this, &RenderScheduler::run, Qt::QueuedConnection);
}

void RenderScheduler::flush()
{
    run();
}

void RenderScheduler::run()
{
    if (!pending_) {
        return;
    }
    // Cleared before rendering, so a request made during render_() queues another run. After
    // flush(), the run still queued finds nothing pending and returns.
    pending_ = false;
    render_();
}

}  // namespace vorn
