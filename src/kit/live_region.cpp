#include "kit/live_region.h"

#include <QAccessible>
#include <QEvent>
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

void speak(QWidget* widget, const QString& text)
{
    QAccessibleEvent alert(widget, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    if (speaker()) {
        speaker()(widget, text);
    }
}

// Speaks what a hidden widget was given to say once it is shown: most widgets
// announce while they render, before they are shown, and readers pass over
// announcements from objects that cannot be seen.
class SpeakWhenShown : public QObject {
public:
    // One per widget, found by its name (it has no meta-object of its own).
    static inline const QString name = QStringLiteral("vorn-speak-when-shown");

    explicit SpeakWhenShown(QWidget* widget) : QObject(widget)
    {
        setObjectName(name);
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* widget = static_cast<QWidget*>(watched);
            widget->removeEventFilter(this);
            if (const QString text = widget->accessibleName(); !text.isEmpty()) {
                speak(widget, text);
            }
            deleteLater();
        }
        return false;
    }
};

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
    if (widget->isVisible()) {
        speak(widget, text);
    } else if (!widget->findChild<QObject*>(SpeakWhenShown::name, Qt::FindDirectChildrenOnly)) {
        new SpeakWhenShown(widget);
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
