#pragma once

#include "models/server_theme.h"

#include <QFont>
#include <QObject>

#include <optional>

namespace vorn {

class AppState;

// Whether the app is dark: a theme may force one look, otherwise the system decides.
bool decideDark(const std::optional<ServerTheme>& theme, bool platformDark);

// The palette in force for the whole app. The root computes it from AppState
// and the system's brightness and applies it; every widget takes its colours
// from current() and repaints on changed().
class AppPalette : public QObject {
    Q_OBJECT
public:
    static AppPalette& instance();

    // The palette the state calls for: the effective theme resolved for the
    // system's brightness, or the built-in palette of that brightness.
    static ThemePalette of(const AppState& state);

    static const ThemePalette& current() { return instance().palette_; }
    static bool dark() { return instance().dark_; }

    // Makes `palette` the app-wide style (Qt palette, base font); emits changed()
    // only when something differs, so an unchanged poll restyles nothing.
    void apply(const ThemePalette& palette, bool dark);

Q_SIGNALS:
    void changed();

private:
    AppPalette();

    ThemePalette palette_ = ThemePalette::builtIn(false);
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
