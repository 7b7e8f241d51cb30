#pragma once

#include <QColor>

namespace vorn {

// The colours every widget paints with: the event theme's palette resolved for
// light or dark, or the app's own colours while there is no theme.
struct Palette {
    QColor bg;             // page background
    QColor bgSecondary;    // fields and tiles
    QColor text;           // body text
    QColor heading;        // titles
    QColor accent;         // buttons, selection
    QColor panel;          // cards, bars, list sections
    QColor textSecondary;  // captions, hints
    QColor separator;      // hair lines, card borders

    // The app's own light or dark colours. They equal the built-in palette of an
    // event theme, so the app looks the same before and without a theme.
    static Palette builtIn(bool dark);

    bool operator==(const Palette&) const = default;
};

}  // namespace vorn
