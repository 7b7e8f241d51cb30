// How an event theme becomes the kit's look: dark or light, and its colours.

#include "widgets/theme_in_force.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

TEST(ThemeInForce, ThemeForcesALookOrFollowsTheSystem)
{
    const auto theme = [](bool alwaysDark, const char* mode) {
        ServerTheme t;
        t.alwaysDark = alwaysDark;
        t.appearanceMode = QString::fromLatin1(mode);
        return std::optional<ServerTheme>(t);
    };
    struct Case {
        const char* name;
        std::optional<ServerTheme> theme;
        bool systemDark;
        bool dark;
    };
    const Case cases[] = {
        {"no theme, light system", std::nullopt, false, false},
        {"no theme, dark system", std::nullopt, true, true},
        {"system mode follows", theme(false, "system"), true, true},
        {"light mode on a dark system", theme(false, "light"), true, false},
        {"dark mode on a light system", theme(false, "dark"), false, true},
        {"always dark beats light", theme(true, "light"), false, true},
        {"unknown mode follows", theme(false, "sepia"), true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decideDark(c.theme, c.systemDark), c.dark) << c.name;
    }
}

// The kit keeps the app's own colours for the time before a theme applies; they
// must be those of a theme's built-in palette, or the look would jump.
TEST(ThemeInForce, KitPaletteCarriesEveryColourAndTheBuiltInsAgree)
{
    for (const bool dark : {false, true}) {
        EXPECT_EQ(kitPalette(ThemePalette::builtIn(dark)), Palette::builtIn(dark)) << dark;
    }
    const ThemePalette p{.bg = QColor(1, 0, 0),
                         .bgSecondary = QColor(2, 0, 0),
                         .text = QColor(3, 0, 0),
                         .heading = QColor(4, 0, 0),
                         .accent = QColor(5, 0, 0),
                         .panel = QColor(6, 0, 0),
                         .textSecondary = QColor(7, 0, 0),
                         .separator = QColor(8, 0, 0)};
    const Palette k = kitPalette(p);
    EXPECT_EQ(QList<QColor>({k.bg, k.bgSecondary, k.text, k.heading, k.accent, k.panel,
                             k.textSecondary, k.separator}),
              QList<QColor>({p.bg, p.bgSecondary, p.text, p.heading, p.accent, p.panel,
                             p.textSecondary, p.separator}));
}

}  // namespace
