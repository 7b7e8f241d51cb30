#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace vorn {

// Makes `widget` speak `text` to assistive technology as a live region does: its
// accessible name becomes the text, and a changed text is announced at once.
// Nothing is announced when the text is unchanged.
void announce(QWidget* widget, const QString& text);

// Every announcement is also handed to this observer (one at a time; an empty
// function removes it). Qt drops accessibility events while no assistive
// technology listens, so this is how tests hear what would have been said.
using AnnouncementObserver = std::function<void(QWidget* widget, const QString& text)>;
void observeAnnouncements(AnnouncementObserver observer);

}  // namespace vorn
