#pragma once

#include <QString>

class QWidget;

namespace vorn {

// Makes `widget` speak `text` to assistive technology as a live region does: its
// accessible name becomes the text, and a changed text is announced at once.
// Nothing is announced when the text is unchanged.
void announce(QWidget* widget, const QString& text);

}  // namespace vorn
