#include "kit/live_region.h"

#include <QAccessible>
#include <QWidget>

namespace vorn {

namespace {

AnnouncementObserver& speaker()
{
    static AnnouncementObserver current;
    return current;
}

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
    // Setting the name reports the change; the alert is the toolkit's own word for
    // it, which some platforms' bridges pass on.
    widget->setAccessibleName(text);
    if (text.isEmpty()) {
        return;
    }
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (speaker()) {
        speaker()(widget, text);
    }
    if (observer()) {
        observer()(widget, text);
    }
}

void speakAnnouncementsWith(AnnouncementObserver next)
{
    speaker() = std::move(next);
}

void observeAnnouncements(AnnouncementObserver next)
{
    observer() = std::move(next);
}

}  // namespace vorn
