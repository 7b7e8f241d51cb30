#pragma once

namespace vorn {

// Makes the accessibility tree list only what is shown, and lets it be read safely
// while it changes. Installed once, after the application object is made.
//
// Qt lists every child widget of a container, hidden ones included (only marked
// invisible), so a screen reader's review reads out the phases, rows and pages that
// are hidden and waiting to be shown again. And Qt 6.4's interface of a scroll area
// takes a child's index on trust: a reader that counted the children before a
// scroll bar went away (the content got shorter) and then asks for the last one
// makes it read past the end of its list and crash the app.
//
// Plain containers (QWidget itself and the app's own QWidget subclasses, which
// have no interface of Qt's) and plain scroll areas get one interface instead that
// lists the shown children and answers an index out of range with nothing; Qt's
// own interfaces keep serving every other kind of widget.
void listOnlyShownWidgets();

}  // namespace vorn
