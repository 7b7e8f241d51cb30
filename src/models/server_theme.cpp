/*
 * Reads colour themes from JSON, writes them back and picks the palette to show.
 * ServerTheme::fromJson hands the light and dark objects to ThemePalette::fromJson, which starts
 * from a built-in palette and replaces the colours that parseCssColor understands. toJson writes
 * colours as rgba text that the same parser reads again, and resolve chooses between the two
 * palettes. A value that should be an object and is not throws, while a colour in an unknown
 * notation merely keeps the built-in one.
 */
#include "models/server_theme.h"

#include <QRegularExpression>

namespace vorn {

using namespace json;

namespace {

QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

}  // namespace

// The starting point for fromJson. textSecondary and separator have no JSON key, so a palette read
// from JSON keeps the values given here. A fourth argument is the alpha: 0x99 is 153 of 255, or 60
// percent.
ThemePalette ThemePalette::builtIn(bool dark)
{
    if (dark) {
        return {
            .bg = rgba(0x1C, 0x1C, 0x1E),
            .bgSecondary = rgba(0x2C, 0x2C, 0x2E),
            .text = rgba(0xF5, 0xF5, 0xF7),
            .heading = rgba(0xFF, 0xFF, 0xFF),
            .accent = rgba(0x00, 0x7A, 0xFF),
            .panel = rgba(0x2C, 0x2C, 0x2E),
            .textSecondary = rgba(0xEB, 0xEB, 0xF5, 0x99),
            .separator = rgba(0xFF, 0xFF, 0xFF, 0x29),
        };
    }
    return {
        .bg = rgba(0xF5, 0xF5, 0xF7),
        .bgSecondary = rgba(0xEB, 0xEB, 0xF0),
        .text = rgba(0x1D, 0x1D, 0x1F),
        .heading = rgba(0x1D, 0x1D, 0x1F),
        .accent = rgba(0x00, 0x7A, 0xFF),
        .panel = rgba(0xFF, 0xFF, 0xFF),
        .textSecondary = rgba(0x86, 0x86, 0x8B),
        .separator = rgba(0x00, 0x00, 0x00, 0x14),
    };
}

ThemePalette ThemePalette::fromJson(const Json& object, bool dark)
{
    requireObject(object, "palette");
    ThemePalette p = builtIn(dark);
    // A missing or unreadable colour leaves the field alone, so a theme can name just the colours
    // it changes.
    const auto read = [&](std::string_view key, QColor& field) {
        if (const auto colour = parseCssColor(optText(object, key))) {
            field = *colour;
        }
    };
    read("bg", p.bg);
    read("bgSecondary", p.bgSecondary);
    read("text", p.text);
    read("heading", p.heading);
    read("accent", p.accent);
    read("panel", p.panel);
    // Accepted and type-checked, but not part of the palette.
    optText(object, "accentSecondary");
    optText(object, "icon");
    return p;
}

// Accepts #RGB, #RRGGBB, #AARRGGBB and the rgb() and rgba() forms; other text, colour names
// included, gives none.
std::optional<QColor> ThemePalette::parseCssColor(const std::optional<QString>& input)
{
    if (!input) {
        return std::nullopt;
    }
    QString text = input->trimmed();
    if (text.startsWith(u'#')) {
        QString hex = text.mid(1);
        // Each digit of the short form is doubled: "#0af" becomes 00aaff here and ff00aaff after
        // the next step.
        if (hex.size() == 3) {
            QString doubled;
            for (QChar c : hex) {
                doubled.append(c).append(c);
            }
            hex = doubled;
        }
        if (hex.size() == 6) {
            // fromRgba takes the alpha from the top byte, so six digits need ff in front to be
            // opaque. Without it the colour would be fully transparent.
            hex.prepend(QStringLiteral("ff"));
        }
        if (hex.size() != 8) {
            return std::nullopt;
        }
        bool ok = false;
        const uint argb = hex.toUInt(&ok, 16);
        // The length says nothing about the digits: "#zzzzzz" gets this far and is refused here.
        if (!ok) {
            return std::nullopt;
        }
        return QColor::fromRgba(argb);
    }

    static const QRegularExpression pattern(QStringLiteral("rgba?\\(([^)]+)\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QStringList pieces = match.captured(1).split(u',');
    // The channels must be separated by commas. "rgb(1 2 3)" splits into a single piece and gives
    // none.
    if (pieces.size() < 3) {
        return std::nullopt;
    }
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const QString piece = pieces[i].trimmed();
        // Only plain decimal integers count; "10.5" or "1e2" do not.
        static const QRegularExpression integer(QStringLiteral("^[+-]?\\d+$"));
        if (!integer.match(piece).hasMatch()) {
            return std::nullopt;
        }
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        if (!ok) {  // beyond 64 bits: not an integer anyone writes as a channel
            return std::nullopt;
        }
        // Keeps the low eight bits, so a channel wraps instead of being clamped: 300 gives 44, 256
        // gives 0 and -1 gives 255. The result is within the 0 to 255 that QColor accepts.
        channels[i] = static_cast<int>(static_cast<quint64>(value) & 0xFF);
    }
    double alpha = 1.0;
    if (pieces.size() >= 4) {
        bool ok = false;
        // An alpha that is not a plain number, such as "50%", does not spoil the colour; it stays
        // opaque.
        const double a = pieces[3].trimmed().toDouble(&ok);
        if (ok) {
            alpha = a;
        }
    }
    QColor colour(channels[0], channels[1], channels[2]);
    // setAlphaF expects 0 to 1, so an alpha of 2 becomes 1 and -0.5 becomes 0.
    colour.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return colour;
}

ServerTheme ServerTheme::fromJson(const Json& object)
{
    requireObject(object, "theme");
    ServerTheme t;
    t.id = textOr(object, "id", t.id);
    t.name = textOr(object, "name", t.name);
    t.alwaysDark = boolOr(object, "alwaysDark", t.alwaysDark);
    t.appearanceMode = textOr(object, "appearanceMode", t.appearanceMode);
    if (const Json* light = optObject(object, "light")) {
        // The flag selects the built-in palette that fills the gaps. Without a "light" object the
        // member keeps its default, and the same goes for "dark" below.
        t.light = ThemePalette::fromJson(*light, false);
    }
    if (const Json* dark = optObject(object, "dark")) {
        t.dark = ThemePalette::fromJson(*dark, true);
    }
    t.hasBackground = boolOr(object, "hasBackground", t.hasBackground);
    t.hasLogo = boolOr(object, "hasLogo", t.hasLogo);
    if (const Json* copies = optObject(object, "idleCopy")) {
        for (const auto& [station, value] : copies->items()) {
            // An entry that is not an object is skipped, so it does not cost the theme its other
            // stations.
            if (!value.is_object()) {
                continue;
            }
            IdleCopy copy;
            copy.title = textOr(value, "title", copy.title);
            copy.subtitle = textOr(value, "subtitle", copy.subtitle);
            copy.icon = textOr(value, "icon", copy.icon);
            t.idleCopy.insert(toQString(station), copy);
        }
    }
    return t;
}

QList<ServerTheme> ServerTheme::listFromJson(const Json& list)
{
    if (!list.is_array()) {
        throw JsonError("the theme list is not a list");
    }
    QList<ServerTheme> themes;
    for (const Json& element : list) {
        // An element that fromJson refuses throws out of the loop, and the caller gets no list at
        // all.
        themes.append(fromJson(element));
    }
    return themes;
}

namespace {

// "rgba(…)" with the alpha in full: it reads back as the same colour.
std::string colourText(const QColor& c)
{
    // The channels are written as integers and the alpha as a fraction, the form parseCssColor
    // expects. An opaque 0x00, 0x7A, 0xFF becomes "rgba(0,122,255,1)".
    return toStd(QStringLiteral("rgba(%1,%2,%3,%4)")
                     .arg(c.red())
                     .arg(c.green())
                     .arg(c.blue())
                     .arg(c.alphaF(), 0, 'g', 10));
}

}  // namespace

// Writes just the colours that fromJson can read back. textSecondary and separator are left out
// and return from builtIn on the next read.
Json ThemePalette::toJson() const
{
    Json o = Json::object();
    o["bg"] = colourText(bg);
    o["bgSecondary"] = colourText(bgSecondary);
    o["text"] = colourText(text);
    o["heading"] = colourText(heading);
    o["accent"] = colourText(accent);
    o["panel"] = colourText(panel);
    return o;
}

Json ServerTheme::toJson() const
{
    Json o = Json::object();
    o["id"] = toStd(id);
    o["name"] = toStd(name);
    o["alwaysDark"] = alwaysDark;
    o["appearanceMode"] = toStd(appearanceMode);
    o["light"] = light.toJson();
    o["dark"] = dark.toJson();
    o["hasBackground"] = hasBackground;
    o["hasLogo"] = hasLogo;
    // Made an object explicitly, since a plain Json value would be written as null when there are
    // no stations.
    Json copies = Json::object();
    for (auto it = idleCopy.cbegin(); it != idleCopy.cend(); ++it) {
        Json copy = Json::object();
        copy["title"] = toStd(it->title);
        copy["subtitle"] = toStd(it->subtitle);
        copy["icon"] = toStd(it->icon);
        copies[toStd(it.key())] = std::move(copy);
    }
    o["idleCopy"] = std::move(copies);
    return o;
}

// alwaysDark is tested first, so it wins even over an appearanceMode of "light". A mode other than
// "dark" or "light" follows the platform.
ThemePalette ServerTheme::resolve(bool platformDark) const
{
    if (alwaysDark || appearanceMode == QLatin1String("dark")) {
        return dark;
    }
    if (appearanceMode == QLatin1String("light")) {
        return light;
    }
    return platformDark ? dark : light;
}

// A station without an entry gets a default-made IdleCopy, so the caller needs no separate test
// for a missing one.
IdleCopy ServerTheme::idleCopyFor(const QString& stationId) const
{
    return idleCopy.value(stationId, IdleCopy{});
}

}  // namespace vorn
