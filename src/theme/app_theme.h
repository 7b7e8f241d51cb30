#pragma once

#include "theme/palette.h"

#include <QFont>
#include <QObject>

namespace vorn {

// The palette in force for the whole app. The app's root works out the look the
// event theme and the system's brightness call for and applies it; every widget
// takes its colours from current() and repaints on changed().
class AppPalette : public QObject {
    Q_OBJECT
public:
    static AppPalette& instance();

    static const Palette& current() { return instance().palette_; }
    static bool dark() { return instance().dark_; }

    // Makes `palette` the app-wide style (Qt palette, base font); emits changed()
    // only when something differs, so an unchanged poll restyles nothing.
    void apply(const Palette& palette, bool dark);

Q_SIGNALS:
    void changed();

private:
    AppPalette();

    Palette palette_ = Palette::builtIn(false);
    bool dark_ = false;
    bool applied_ = false;
};

// The app's type scale, in logical pixels (the system's points).
namespace fonts {
QFont body();                           // 17, letter spacing -0.41
QFont sized(double pixels, int weight = QFont::Normal);
QFont navigationTitle();                // 17, weight 600
QFont largeTitle();                     // 34, weight 700, letter spacing 0.41
QFont tabLabel();                       // 10, letter spacing -0.24
QFont picker();                         // 21
QFont icon(double pixels);              // Material Icons
}  // namespace fonts

}  // namespace vorn
