/*
 * Checks how a theme is read from JSON and how a palette is picked from it. CSS colour strings go
 * through parseCssColor, and a key that yields no colour keeps the built-in value of the same
 * light or dark palette. resolve() then chooses between the two palettes from alwaysDark,
 * appearanceMode and the flag passed in.
 */
#include "models/server_theme.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

Json obj(const char* text)
{
    return json::parse(std::string_view(text));
}

std::optional<QColor> css(const char* text)
{
    return ThemePalette::parseCssColor(QString::fromUtf8(text));
}

struct ColourCase {
    const char* text;
    std::optional<QRgb> rgba;  // none: not a colour
};

TEST(ParseCssColor, Table)
{
    // Eight hex digits carry alpha first: "#80ff0000" is red with alpha 0x80. A fractional alpha
    // is scaled by 255 and rounded, so 0.5 gives 127.5 and then 128, and 0.25 gives 63.75 and then
    // 64. An unreadable alpha means opaque, a channel of 256 becomes 0, and a fifth number is
    // ignored.
    const std::vector<ColourCase> cases = {
        {"#fff", qRgba(255, 255, 255, 255)},
        {"#FFFFFF", qRgba(255, 255, 255, 255)},
        {"  #007aff  ", qRgba(0, 0x7A, 255, 255)},
        {"#80ff0000", qRgba(255, 0, 0, 0x80)},
        {"#ffff", std::nullopt},
        {"#ggg", std::nullopt},
        {"#", std::nullopt},
        {"rgb(255, 0, 0)", qRgba(255, 0, 0, 255)},
        {"RGBA(0,0,0,0.5)", qRgba(0, 0, 0, 128)},
        {"rgb(10.5, 0, 0)", std::nullopt},
        {"rgba(0,0,0,abc)", qRgba(0, 0, 0, 255)},
        {"rgb(256, 0, 0)", qRgba(0, 0, 0, 255)},
        {"rgb(1, 2)", std::nullopt},
        {"color: rgb(1, 2, 3) !important", qRgba(1, 2, 3, 255)},
        {"rgba(1, 2, 3, 0.25, 99)", qRgba(1, 2, 3, 64)},
        {"red", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto colour = css(c.text);
        // Stops on a mismatch, so the dereference of c.rgba below runs only when both sides hold a
        // colour.
        ASSERT_EQ(colour.has_value(), c.rgba.has_value()) << c.text;
        if (colour) {
            EXPECT_EQ(colour->rgba(), *c.rgba) << c.text;
        }
    }
    EXPECT_FALSE(ThemePalette::parseCssColor(std::nullopt));
}

TEST(ServerTheme, EmptyObjectIsTheGenericTheme)
{
    const ServerTheme t = ServerTheme::fromJson(Json::object());
    EXPECT_EQ(t.id, "generic");
    EXPECT_EQ(t.name, "Generic");
    EXPECT_EQ(t.appearanceMode, "system");
    EXPECT_FALSE(t.alwaysDark || t.hasLogo || t.hasBackground);
    EXPECT_EQ(t.light, ThemePalette::builtIn(false));
    EXPECT_EQ(t.dark, ThemePalette::builtIn(true));
    EXPECT_TRUE(t.idleCopy.isEmpty());
    EXPECT_EQ(ThemePalette::builtIn(true).textSecondary, QColor(0xEB, 0xEB, 0xF5, 0x99));
    EXPECT_EQ(ThemePalette::builtIn(false).separator, QColor(0, 0, 0, 0x14));
}

TEST(ServerTheme, PaletteKeysFallBackToBuiltIns)
{
    // The fallback works key by key: bg is taken over, while the unusable accent and the null text
    // keep their dark built-ins.
    const ServerTheme t =
        ServerTheme::fromJson(obj(R"({"dark": {"bg": "#000", "accent": "not a colour", "text": null,
                         "accentSecondary": "#123456", "icon": "#fff"}})"));
    EXPECT_EQ(t.dark.bg, QColor(0, 0, 0));
    EXPECT_EQ(t.dark.accent, ThemePalette::builtIn(true).accent);
    EXPECT_EQ(t.dark.text, ThemePalette::builtIn(true).text);
    EXPECT_EQ(t.light, ThemePalette::builtIn(false));
}

TEST(ServerTheme, WrongTypesMakeTheThemeUnreadable)
{
    // A string that is no colour falls back, but a value that is not a string throws, as with bg
    // set to 1.
    for (const char* doc : {R"({"id": 3})", R"({"alwaysDark": "yes"})", R"({"appearanceMode": 1})",
                            R"({"light": "#fff"})", R"({"dark": {"bg": 1}})", R"({"idleCopy": []})",
                            R"({"idleCopy": {"camera": {"title": 5}}})", R"({"hasLogo": 1})",
                            R"({"light": {"icon": false}})"}) {
        EXPECT_THROW(ServerTheme::fromJson(obj(doc)), JsonError) << doc;
    }
    EXPECT_THROW(ServerTheme::fromJson(Json::array()), JsonError);
}

TEST(ServerTheme, ResolveFollowsModeAndAlwaysDark)
{
    ServerTheme t =
        ServerTheme::fromJson(obj(R"({"light": {"bg": "#111111"}, "dark": {"bg": "#222222"}})"));
    // The mode is still the default "system" here, so the argument alone decides.
    EXPECT_EQ(t.resolve(true).bg, QColor(0x22, 0x22, 0x22));
    EXPECT_EQ(t.resolve(false).bg, QColor(0x11, 0x11, 0x11));
    t.appearanceMode = QStringLiteral("light");
    EXPECT_EQ(t.resolve(true).bg, QColor(0x11, 0x11, 0x11));
    // alwaysDark beats the "light" mode set above. It is cleared again below so that the "dark"
    // mode is tested by itself.
    t.alwaysDark = true;
    EXPECT_EQ(t.resolve(false).bg, QColor(0x22, 0x22, 0x22));
    t.alwaysDark = false;
    t.appearanceMode = QStringLiteral("dark");
    EXPECT_EQ(t.resolve(false).bg, QColor(0x22, 0x22, 0x22));
}

TEST(ServerTheme, IdleCopy)
{
    // The number under "host" does not throw; that station simply gets the fallback copy. The
    // camera entry lacks a subtitle and has only that part filled in.
    const ServerTheme t =
        ServerTheme::fromJson(obj(R"({"idleCopy": {"camera": {"title": "Smile"}, "host": 3}})"));
    EXPECT_EQ(t.idleCopyFor(QStringLiteral("camera")).title, "Smile");
    EXPECT_EQ(t.idleCopyFor(QStringLiteral("camera")).subtitle, "Waiting...");
    const IdleCopy fallback = t.idleCopyFor(QStringLiteral("host"));
    EXPECT_EQ(fallback.title, "Ready");
    EXPECT_EQ(fallback.icon, QStringLiteral("\u23f3"));
}

}  // namespace
