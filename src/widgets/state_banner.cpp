#include "widgets/state_banner.h"

#include "kit/render_scheduler.h"

#include <QEvent>

namespace vorn {

StateBanner::StateBanner(QWidget* parent)
    : QWidget(parent), renderer_(new RenderScheduler([this] { refresh(); }, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StateBanner::flush()
{
    renderer_->flush();
}

void StateBanner::refresh()
{
    const bool shown = render();
    // A banner without a parent is only ever hidden here, never opened as a window
    // of its own; it is rendered again once it has a parent.
    if (!shown) {
        hide();
    } else if (parentWidget()) {
        show();
    }
}

bool StateBanner::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange) {
        renderer_->request();
    }
    return QWidget::event(event);
}

}  // namespace vorn
