#pragma once

#include "json/json_readers.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace vorn {

// One resolved set of colours.
struct ThemePalette {
    QColor bg;
    QColor bgSecondary;
    QColor text;
    QColor heading;
    QColor accent;
    QColor panel;
    QColor textSecondary;
    QColor separator;

    // The built-in palette; what an empty palette object reads as.
    static ThemePalette builtIn(bool dark);
    // Keys that are absent, null or not a readable colour take the built-in value;
    // a key that is not text makes the palette unreadable.
    static ThemePalette fromJson(const Json& object, bool dark);
    // "#rgb", "#rrggbb", "#aarrggbb", or "rgb(...)"/"rgba(...)" anywhere in the text.
    static std::optional<QColor> parseCssColor(const std::optional<QString>& text);
    // The colours fromJson reads, written so that it reads them back unchanged.
    Json toJson() const;

    bool operator==(const ThemePalette&) const = default;
};

// The idle screen's texts for one station.
struct IdleCopy {
    QString title = QStringLiteral("Ready");
    QString subtitle = QStringLiteral("Waiting...");
    QString icon = QStringLiteral("\u23f3");

    bool operator==(const IdleCopy&) const = default;
};

// The event's look as the Core describes it.
struct ServerTheme {
    QString id = QStringLiteral("generic");
    QString name = QStringLiteral("Generic");
    bool alwaysDark = false;
    QString appearanceMode = QStringLiteral("system");  // "system", "light" or "dark"
    ThemePalette light = ThemePalette::builtIn(false);
    ThemePalette dark = ThemePalette::builtIn(true);
    bool hasBackground = false;
    bool hasLogo = false;
    QHash<QString, IdleCopy> idleCopy;

    static ServerTheme fromJson(const Json& object);
    // A list of theme objects; throws JsonError for anything but a list of them.
    static QList<ServerTheme> listFromJson(const Json& list);
    // What fromJson reads back as this theme: the form the app keeps it in.
    Json toJson() const;

    ThemePalette resolve(bool platformDark) const;
    IdleCopy idleCopyFor(const QString& stationId) const;

    bool operator==(const ServerTheme&) const = default;
};

}  // namespace vorn
