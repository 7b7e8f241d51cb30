#pragma once

#include "models/server_theme.h"
#include "models/station_type.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace vorn {

struct LocalOverrides;
struct StationConfig;

// How one slide of the idle slideshow gives way to the next.
enum class IdleTransition { fade, slide, zoom };

// The device's "idle_transition" setting; any unknown value fades.
IdleTransition idleTransitionFrom(const QString& name);

// Minutes without a press before the slideshow: the device's own value, else the
// Core's. Never less than one: a zero from the Core would bring the slideshow back
// the moment it is dismissed and leave the station unusable.
qint64 idleTimeoutMinutes(const LocalOverrides& overrides, const StationConfig& config);

// The slide after `index` when the slide time is up: the next picture in order, and
// no change with fewer than two pictures.
int nextSlideIndex(int index, qsizetype pictureCount);

// The picture of slide `index`, counted round the list; none without pictures.
std::optional<QString> pictureForSlide(const QStringList& pictures, int index);

// The themed card shown when there is no picture (or it cannot be read).
struct IdleCard {
    QString icon;
    QString title;  // already in capitals
    QString subtitle;
    bool dark = false;
    QColor background;
    QColor circle;
    QColor rim;
    QColor heading;
    QColor subtitleColor;

    bool operator==(const IdleCard&) const = default;
};

// Without a theme the card is light with the default texts; a theme decides dark or
// light as the app does and gives its texts for the station.
IdleCard idleCardFor(const std::optional<ServerTheme>& theme,
                     std::optional<StationType> station, bool systemDark);

// What the idle screensaver reads from the station it covers; its owner fills it
// from the state on every render.
struct IdleFacts {
    bool enabled = false;       // this device's idle setting
    qint64 timeoutMinutes = 1;  // idleTimeoutMinutes()
    IdleTransition transition = IdleTransition::fade;
    bool queueEmpty = true;  // customers in the queue keep the slideshow away
    QStringList pictures;    // the synced slideshow pictures, in order
    IdleCard card;           // idleCardFor() the theme, station and system look

    bool operator==(const IdleFacts&) const = default;
};

}  // namespace vorn
