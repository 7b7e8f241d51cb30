/*
 * Turns the device's overrides and the Core's configuration into the texts, segment indices and
 * picker entries that the settings pages show. The functions write nothing back: a page passes in
 * the current values and applies the user's choice itself. An empty optional means that the device
 * has no choice of its own, and the segment and picker functions carry that meaning in both
 * directions.
 */
#include "screens/settings/pages/display_settings_model.h"

#include "services/local_overrides.h"
#include "models/station_config.h"
#include "widgets/idle_screensaver_model.h"

#include <QObject>

namespace vorn {

int overrideSegment(std::optional<bool> value)
{
    // Tests for presence first, because an override of false is a real choice and must not be
    // taken for a missing one. overrideForSegment reverses the result: false gives 2, and 2 gives
    // false again.
    if (!value) {
        return 0;
    }
    return *value ? 1 : 2;
}

std::optional<bool> overrideForSegment(int segment)
{
    if (segment == 1) {
        return true;
    }
    if (segment == 2) {
        return false;
    }
    return std::nullopt;
}

QString coreDefaultText(bool on)
{
    return QObject::tr("Core default: ") + (on ? QObject::tr("On") : QObject::tr("Off"));
}

StationOptionsView stationOptionsView(std::optional<StationType> station,
                                      const StationConfig& config, const LocalOverrides& overrides)
{
    // A station that is not set compares unequal to camera, so it gets the defaults of the other
    // stations: both options on.
    const bool camera = station == StationType::camera;
    return {.scheduleDefault = camera ? config.cameraScheduleEnabled : true,
            .schedule = overrides.showSchedule,
            .walkInDefault = camera ? config.cameraWalkInEnabled : true,
            .walkIn = overrides.showWalkIn};
}

QString themeSubtitle(const std::optional<QString>& overrideId,
                      const std::optional<ServerTheme>& coreTheme)
{
    // Just the presence of the ID counts here. The text names the Core's theme, not the one chosen
    // on this device.
    if (!overrideId) {
        return QObject::tr("Following Core");
    }
    return QObject::tr("This device only (Core: ") +
           (coreTheme ? coreTheme->name : QObject::tr("Default")) + u')';
}

QList<PickerChoice<QString>> themeChoices(const std::optional<ServerTheme>& coreTheme,
                                          const QList<ServerTheme>& catalog,
                                          const std::optional<QString>& overrideId)
{
    QList<PickerChoice<QString>> choices;
    choices.append({QObject::tr("Default \u2014 Core (") +
                        (coreTheme ? coreTheme->name : QObject::tr("Generic")) + u')',
                    std::nullopt, !overrideId});
    for (const ServerTheme& theme : catalog) {
        // An empty override equals no ID, so the Core entry and a theme are not marked together.
        // An override whose theme is missing from the catalog leaves no entry marked.
        choices.append({theme.name, theme.id, overrideId == theme.id});
    }
    return choices;
}

QString idleFooter(qsizetype pictureCount)
{
    if (pictureCount <= 0) {
        return QObject::tr("No slideshow images on the Core yet \u2014 add them in Core Settings "
                           "> General > Idle Slideshow. A themed idle card shows instead.");
    }
    // A count of 1 gives "1 slideshow image synced", a count of 3 "3 slideshow images synced".
    return QString::number(pictureCount) + QObject::tr(" slideshow image") +
           (pictureCount == 1 ? QString() : QStringLiteral("s")) +
           QObject::tr(" synced from the Core and cached on this device.");
}

std::optional<QString> startAfterSubtitle(const LocalOverrides& overrides,
                                          const StationConfig& config)
{
    if (overrides.idleTimeoutMinutes) {
        return std::nullopt;
    }
    return QObject::tr("Core default (") + QString::number(config.idleTimeoutMinutes) +
           QObject::tr(" min)");
}

QString startAfterValue(const LocalOverrides& overrides, const StationConfig& config)
{
    // Calls the free function idleTimeoutMinutes with both sources, not the field of that name
    // which each of them has.
    return QString::number(idleTimeoutMinutes(overrides, config)) + QObject::tr(" min");
}

QList<PickerChoice<qint64>> idleTimeoutChoices(const LocalOverrides& overrides,
                                               const StationConfig& config)
{
    const std::optional<qint64> own = overrides.idleTimeoutMinutes;
    QList<PickerChoice<qint64>> choices;
    choices.append({QObject::tr("Core default (") + QString::number(config.idleTimeoutMinutes) +
                        QObject::tr(" minutes)"),
                    std::nullopt, !own});
    // An own timeout outside this list, say 7, marks no entry, as the Core entry is current just
    // when the device has no timeout of its own.
    for (const qint64 minutes : {1, 2, 3, 5, 10, 15, 30}) {
        choices.append({QString::number(minutes) + QObject::tr(" minute") +
                            (minutes == 1 ? QString() : QStringLiteral("s")),
                        minutes, own == minutes});
    }
    return choices;
}

const QStringList& idleTransitionNames()
{
    // The order is a contract with ScreensaverSettingsPage: its labels Fade, Slide and Zoom use
    // the same positions, and a segment index is looked up here directly.
    static const QStringList names{QStringLiteral("fade"), QStringLiteral("slide"),
                                   QStringLiteral("zoom")};
    return names;
}

int idleTransitionSegment(const QString& name)
{
    return static_cast<int>(idleTransitionNames().indexOf(name));
}

}  // namespace vorn
