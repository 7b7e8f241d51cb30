/*
 * Stacks modals over a host widget and keeps them at the host's size. A host resize reaches the
 * layer through its event filter, and the layer's own resizeEvent() passes the new size on to the
 * modals. The child list is the only record of what is open.
 */
#include "kit/overlay_layer.h"

#include "kit/modal.h"
#include "kit/navigator.h"

#include <QChildEvent>
#include <QEvent>

namespace vorn {

OverlayLayer::OverlayLayer(QWidget* host) : QWidget(host)
{
    setGeometry(host->rect());
    host->installEventFilter(this);
    hide();
}

OverlayLayer* OverlayLayer::of(QWidget* context)
{
    if (Navigator* navigator = Navigator::of(context)) {
        return navigator->overlay();
    }
    QWidget* window = context->window();
    // Direct children only, so a layer belonging to a navigator deeper in the window is not taken
    // for the window's own.
    if (auto* layer = window->findChild<OverlayLayer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return layer;
    }
    return new OverlayLayer(window);
}

void OverlayLayer::add(Modal* modal)
{
    modal->setParent(this);
    modal->setGeometry(rect());
    show();
    raise();
    modal->show();
    modal->raise();
}

QList<Modal*> OverlayLayer::modals() const
{
    return findChildren<Modal*>(QString(), Qt::FindDirectChildrenOnly);
}

Modal* OverlayLayer::top() const
{
    // Children are kept in stacking order, the topmost last.
    for (auto it = children().crbegin(); it != children().crend(); ++it) {
        // A closing modal is still a child, so it is skipped here, though modals() lists it.
        if (auto* modal = qobject_cast<Modal*>(*it); modal && !modal->isClosing()) {
            return modal;
        }
    }
    return nullptr;
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayLayer::childEvent(QChildEvent* event)
{
    // The child has already left the list when this event comes, so an empty list means the last
    // modal is gone.
    if (event->removed() && modals().isEmpty()) {
        hide();
    }
    QWidget::childEvent(event);
}

void OverlayLayer::resizeEvent(QResizeEvent* event)
{
    for (Modal* modal : modals()) {
        modal->setGeometry(rect());
    }
    QWidget::resizeEvent(event);
}

}  // namespace vorn
