#include "kit/live_region.h"

#include <QAccessible>
#include <QWidget>

namespace vorn {

namespace {

AnnouncementObserver& observer()
{
    static AnnouncementObserver current;
    return current;
}

}  // namespace

void announce(QWidget* widget, const QString& text)
{
    if (widget->accessibleName() == text) {
        return;
    }
    // Setting the name reports the change; the alert asks for it to be read out.
    widget->setAccessibleName(text);
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (observer()) {
        observer()(widget, text);
    }
}

void observeAnnouncements(AnnouncementObserver next)
{
    observer() = std::move(next);
}

}  // namespace vorn
