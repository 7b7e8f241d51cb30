#include "guest_names.h"
#include "theme/app_theme.h"

#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace vorn {
namespace {

// The glyphs a text gets in `font`, fallback fonts included; glyph 0 is the
// font's empty box.
QStringList missingGlyphs(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList missing;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph == 0) {
                missing.append(run.rawFont().familyName());
            }
        }
    }
    return missing;
}

// The app draws names in its own font; where that font lacks a script, Qt's
// fallback must reach a font installed with the app that has it.
TEST(GuestNames, EveryScriptIsDrawnInTheAppsFonts)
{
    for (const QFont& font : {fonts::body(), fonts::sized(17, QFont::DemiBold)}) {
        for (const test::GuestName& name : test::guestNamesInEveryScript()) {
            const QString text = name.first + QLatin1Char(' ') + name.last;
            EXPECT_EQ(missingGlyphs(text, font), QStringList())
                << name.script << ": " << text.toStdString() << " in weight " << font.weight();
        }
    }
}

}  // namespace
}  // namespace vorn
