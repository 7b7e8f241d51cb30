#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vorn {

// Makes `widget` speak `text` to assistive technology as a live region does: its
// accessible name becomes the text (a name change readers are told of), and a
// changed text is announced through the platform's speaker: at once, or when the
// widget is shown if it is hidden now. Nothing is announced when the text is
// unchanged or empty.
void announce(QWidget* widget, const QString& text);

using AnnouncementObserver = std::function<void(QWidget* widget, const QString& text)>;

// How the platform's assistive technology hears an announcement. Qt's own events
// carry no announcement that every screen reader speaks, so the host sets the
// platform's way (on Linux an AT-SPI announcement); until then only the name
// changes. One at a time; an empty function removes it.
void speakAnnouncementsWith(AnnouncementObserver speaker);

// Every announcement is also handed to this observer (one at a time; an empty
// function removes it). Qt drops accessibility events while no assistive
// technology listens, so this is how tests hear what would have been said.
void observeAnnouncements(AnnouncementObserver observer);

}  // namespace vorn
