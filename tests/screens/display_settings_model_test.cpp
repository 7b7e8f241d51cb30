// The rules of the station options, appearance and idle screensaver pages.

#include "qt_printers.h"
#include "screens/settings/pages/connection_page_model.h"
#include "screens/settings/pages/display_settings_model.h"
#include "services/local_overrides.h"
#include "models/station_config.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// Checks the plain functions behind the settings pages, without building a widget. A case fills a
// StationConfig with the Core's values and a LocalOverrides with this device's, or passes the
// values directly, and compares the returned texts, choices or view as a whole. An unset optional
// means that the device follows the Core, while a set one is the device's own choice. The
// functions keep these two sources apart, so the Core's value can still be shown beside an
// override.
TEST(OverrideSelector, ThreeStatesMapBothWays)
{
    for (const auto& [value, segment] : {std::pair{std::optional<bool>(), 0},
                                         {std::optional(true), 1},
                                         {std::optional(false), 2}}) {
        EXPECT_EQ(overrideSegment(value), segment);
        EXPECT_EQ(overrideForSegment(segment), value);
    }
    // An index outside the three segments, such as -1 for no selection, reads as no override
    // rather than as on or off.
    EXPECT_EQ(overrideForSegment(-1), std::nullopt);
}

TEST(StationOptions, OnlyTheCameraTakesTheCoresCameraDefaults)
{
    StationConfig config;
    // Both flags are off so that the host's true below can't have come from the config.
    config.cameraScheduleEnabled = false;
    config.cameraWalkInEnabled = false;
    LocalOverrides overrides;
    overrides.showWalkIn = true;

    const StationOptionsView host = stationOptionsView(StationType::host, config, overrides);
    EXPECT_TRUE(host.scheduleDefault);
    EXPECT_TRUE(host.walkInDefault);
    EXPECT_EQ(coreDefaultText(host.scheduleDefault), "Core default: On");

    const StationOptionsView camera = stationOptionsView(StationType::camera, config, overrides);
    EXPECT_FALSE(camera.scheduleDefault);
    EXPECT_FALSE(camera.walkInDefault);
    EXPECT_EQ(coreDefaultText(camera.walkInDefault), "Core default: Off");
    EXPECT_EQ(camera.schedule, std::nullopt);
    // The override sets walkIn to true while walkInDefault above stays false: a device's own
    // choice never rewrites the default shown next to it.
    EXPECT_EQ(camera.walkIn, true);
}

ServerTheme theme(const QString& id, const QString& name)
{
    ServerTheme t;
    t.id = id;
    t.name = name;
    return t;
}

TEST(ThemePicker, DefaultFirstThenTheCatalogWithTheCurrentChoiceMarked)
{
    const QList<ServerTheme> catalog{theme("frost", "Frost"), theme("candy", "Candy Cane")};
    const ServerTheme core = theme("frost", "Frost");

    using Choice = PickerChoice<QString>;
    // The mark follows the device's choice, not the theme in effect. With no override the first
    // entry is current, and "Frost" stays unmarked although the Core is using it.
    EXPECT_EQ(themeChoices(core, catalog, std::nullopt),
              (QList<Choice>{{"Default \u2014 Core (Frost)", std::nullopt, true},
                             {"Frost", "frost", false},
                             {"Candy Cane", "candy", false}}));
    // Without a Core theme the first entry names "Generic", while the subtitle below says
    // "Default" for the same state.
    EXPECT_EQ(themeChoices(std::nullopt, catalog, QStringLiteral("candy")),
              (QList<Choice>{{"Default \u2014 Core (Generic)", std::nullopt, false},
                             {"Frost", "frost", false},
                             {"Candy Cane", "candy", true}}));

    EXPECT_EQ(themeSubtitle(std::nullopt, core), "Following Core");
    EXPECT_EQ(themeSubtitle(QStringLiteral("candy"), core), "This device only (Core: Frost)");
    EXPECT_EQ(themeSubtitle(QStringLiteral("candy"), std::nullopt),
              "This device only (Core: Default)");
}

TEST(IdlePage, FooterCountsThePictures)
{
    EXPECT_EQ(idleFooter(1), "1 slideshow image synced from the Core and cached on this device.");
    EXPECT_EQ(idleFooter(12),
              "12 slideshow images synced from the Core and cached on this device.");
    // Zero isn't run through the plural form: it gets its own text, which says where to add
    // pictures.
    EXPECT_EQ(idleFooter(0),
              "No slideshow images on the Core yet \u2014 add them in Core Settings > General > "
              "Idle Slideshow. A themed idle card shows instead.");
}

TEST(IdlePage, StartAfterShowsTheCoresMinutesUntilTheDeviceHasItsOwn)
{
    StationConfig config;
    config.idleTimeoutMinutes = 5;
    LocalOverrides overrides;
    EXPECT_EQ(startAfterSubtitle(overrides, config), "Core default (5 min)");
    EXPECT_EQ(startAfterValue(overrides, config), "5 min");

    using Choice = PickerChoice<qint64>;
    const QList<Choice> choices = idleTimeoutChoices(overrides, config);
    // The eight entries are the Core default followed by seven minute values, from 1 at index 1 to
    // 30 at index 7.
    ASSERT_EQ(choices.size(), 8);
    EXPECT_EQ(choices[0], (Choice{"Core default (5 minutes)", std::nullopt, true}));
    EXPECT_EQ(choices[1], (Choice{"1 minute", 1, false}));
    EXPECT_EQ(choices[7], (Choice{"30 minutes", 30, false}));

    // With its own value the device drops the subtitle, and the mark moves from entry 0 to entry
    // 1.
    overrides.idleTimeoutMinutes = 1;
    EXPECT_EQ(startAfterSubtitle(overrides, config), std::nullopt);
    EXPECT_EQ(startAfterValue(overrides, config), "1 min");
    EXPECT_TRUE(idleTimeoutChoices(overrides, config)[1].current);
    EXPECT_FALSE(idleTimeoutChoices(overrides, config)[0].current);

    // A Core asking for no wait at all still waits the minute the screensaver keeps.
    overrides.idleTimeoutMinutes.reset();
    config.idleTimeoutMinutes = 0;
    // The subtitle repeats the Core's raw 0, while the value below it shows the 1 minute that
    // really applies.
    EXPECT_EQ(startAfterSubtitle(overrides, config), "Core default (0 min)");
    EXPECT_EQ(startAfterValue(overrides, config), "1 min");
}

TEST(IdlePage, TransitionsOutsideTheThreeSelectNothing)
{
    EXPECT_EQ(idleTransitionSegment(QStringLiteral("fade")), 0);
    EXPECT_EQ(idleTransitionSegment(QStringLiteral("zoom")), 2);
    // The result is -1 and not 0, so an unknown name can't pass for "fade".
    EXPECT_EQ(idleTransitionSegment(QStringLiteral("dissolve")), -1);
}

TEST(ConnectionPage, ReturnKeepsTheTextAsTypedAndConnectTrimsIt)
{
    EXPECT_EQ(typedServerUrl(QStringLiteral("http://10.0.0.5:8585 "), false),
              "http://10.0.0.5:8585 ");
    EXPECT_EQ(typedServerUrl(QStringLiteral("http://10.0.0.5:8585 "), true),
              "http://10.0.0.5:8585");
    EXPECT_EQ(typedServerUrl(QStringLiteral(" 10.0.0.5:8585"), true), "http://10.0.0.5:8585");
    // Blank text gives no address even when it isn't to be trimmed, so spaces alone never count as
    // a server.
    EXPECT_EQ(typedServerUrl(QStringLiteral("   "), false), std::nullopt);
    EXPECT_EQ(typedServerUrl(QString(), true), std::nullopt);
}

}  // namespace
}  // namespace vorn::test
