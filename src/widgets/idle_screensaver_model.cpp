/*
 * Holds the decisions behind the idle slideshow as functions without state: which transition, how
 * long to wait, which picture comes next and how the card looks without one. The slide index
 * belongs to the caller, and the picture list may change between calls, so the index is wrapped
 * whenever it is used.
 */
#include "widgets/idle_screensaver_model.h"

#include "services/local_overrides.h"
#include "widgets/theme_in_force.h"
#include "models/station_config.h"

#include <QCoreApplication>

#include <algorithm>

namespace vorn {

IdleTransition idleTransitionFrom(const QString& name)
{
    if (name == u"slide") {
        return IdleTransition::slide;
    }
    if (name == u"zoom") {
        return IdleTransition::zoom;
    }
    return IdleTransition::fade;
}

qint64 idleTimeoutMinutes(const LocalOverrides& overrides, const StationConfig& config)
{
    // A device value wins even when it is zero, and the floor applies afterwards: 0 on the device
    // with 10 in the configuration gives 1, not 10.
    return std::max<qint64>(1, overrides.idleTimeoutMinutes.value_or(config.idleTimeoutMinutes));
}

int nextSlideIndex(int index, qsizetype pictureCount)
{
    if (pictureCount < 2) {
        return index;
    }
    // With three pictures, 1 leads to 2 and 2 back to 0. Widening before adding keeps the largest
    // int from overflowing.
    return static_cast<int>((static_cast<qsizetype>(index) + 1) % pictureCount);
}

std::optional<QString> pictureForSlide(const QStringList& pictures, int index)
{
    if (pictures.isEmpty()) {
        return std::nullopt;
    }
    // The list may have shrunk since the index was set: index 5 with three pictures shows number
    // 2. The index must not be negative.
    return pictures[static_cast<qsizetype>(index) % pictures.size()];
}

IdleCard idleCardFor(const std::optional<ServerTheme>& theme, std::optional<StationType> station,
                     bool systemDark)
{
    IdleCard card;
    // These texts last only without a theme; a theme replaces all of them below.
    IdleCopy copy{.title = QCoreApplication::translate("IdleScreensaver", "Ready"),
                  .subtitle = QCoreApplication::translate("IdleScreensaver", "Waiting..."),
                  .icon = QStringLiteral("\u23f3")};
    if (theme) {
        // Must be settled before the palette is picked, and the rim and subtitle colours below
        // depend on it too.
        card.dark = decideDark(theme, systemDark);
        const ThemePalette& palette = card.dark ? theme->dark : theme->light;
        card.background = palette.bg;
        card.circle = palette.panel;
        card.heading = palette.heading;
        copy = theme->idleCopyFor(station ? stationId(*station) : QString());
    } else {
        // The system's grouped background, background and label colours, light.
        card.background = QColor(0xF2, 0xF2, 0xF7);
        card.circle = QColor(Qt::white);
        card.heading = QColor(Qt::black);
    }
    card.icon = copy.icon;
    card.title = copy.title.toUpper();
    card.subtitle = copy.subtitle;
    card.rim = card.dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 15);
    card.subtitleColor = card.dark ? QColor(255, 255, 255, 128) : QColor(0, 0, 0, 102);
    return card;
}

}  // namespace vorn
