// Which rows the settings list shows, by mode and connection, and their values.

#include "app_state_fixture.h"
#include "fake_platform.h"
#include "qt_printers.h"
#include "screens/settings/settings_screen_model.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// The rows of the list as a person reads them: a title per shown row, with its
// value after a colon.
QStringList rowsOf(const SettingsListModel& m)
{
    QStringList rows{QStringLiteral("App Mode: ") + m.appModeValue};
    const auto add = [&rows](const QString& title, const std::optional<QString>& value) {
        if (value) {
            rows.append(title + QStringLiteral(": ") + *value);
        }
    };
    if (m.showsWorkflow) {
        rows.append(m.lanSyncOn ? QStringLiteral("LAN Sync: on") : QStringLiteral("LAN Sync: off"));
        add(QStringLiteral("Connection"), m.connectionValue);
        add(QStringLiteral("Station"), m.stationValue);
        if (m.showsStationOptions) {
            rows.append(QStringLiteral("Station Options"));
        }
        add(QStringLiteral("Appearance"), m.appearanceValue);
        add(QStringLiteral("Idle Screensaver"), m.idleValue);
    }
    if (m.showsOperations) {
        rows.append(QStringLiteral("Operations"));
    }
    if (m.showsStandaloneQueue) {
        rows.append(QStringLiteral("Walk-In Fields"));
    }
    return rows;
}

struct ListCase {
    const char* name;
    std::function<void(AppStateFixture&)> shape;
    QStringList rows;
};

ServerTheme namedTheme(const QString& id, const QString& name)
{
    ServerTheme theme;
    theme.id = id;
    theme.name = name;
    return theme;
}

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsListModelTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SettingsListModelTest, ShowsTheRowsOfTheSituation)
{
    FakePlatform platform;
    AppState state(platform.services());
    AppStateFixture shape(state);
    GetParam().shape(shape);
    EXPECT_EQ(rowsOf(settingsListModel(state)), GetParam().rows);
}

// A paired camera station on a Core with a theme, unless a case says otherwise.
void connectedCamera(AppStateFixture& s)
{
    s.appMode(AppMode::coordinated)
        .serverUrl(QStringLiteral("http://127.0.0.1:8585"))
        .station(StationType::camera)
        .connected(true)
        .eventName(QStringLiteral("Winter Wonderland"))
        .theme(namedTheme(QStringLiteral("frost"), QStringLiteral("Frost")));
}

INSTANTIATE_TEST_SUITE_P(
    Situations, SettingsListModelTest,
    ::testing::Values(
        ListCase{"Standalone",
                 [](AppStateFixture& s) { s.appMode(AppMode::standalone); },
                 {"App Mode: Standalone", "Walk-In Fields"}},
        ListCase{"NoModeYet",
                 [](AppStateFixture& s) { s.appMode(std::nullopt); },
                 {"App Mode: Coordinated"}},
        ListCase{"ConnectedCamera", connectedCamera,
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Camera Station", "Station Options", "Appearance: Frost",
                  "Idle Screensaver: Off", "Operations"}},
        ListCase{"LocationBeforeEvent",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     s.locationName(QStringLiteral("Mall North"));
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Mall North",
                  "Station: Camera Station", "Station Options", "Appearance: Frost",
                  "Idle Screensaver: Off", "Operations"}},
        ListCase{"ElfHasNoOptionsAndNoNamedEvent",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     s.station(StationType::elf).eventName(std::nullopt);
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Connected",
                  "Station: Elf Station", "Appearance: Frost", "Idle Screensaver: Off",
                  "Operations"}},
        ListCase{"HostWithoutThemeAndIdleOn",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     LocalOverrides idle;
                     idle.idleEnabled = true;
                     s.station(StationType::host).theme(std::nullopt).overrides(idle);
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Host Station", "Station Options", "Idle Screensaver: On",
                  "Operations"}},
        ListCase{"NoStationChosen",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     s.station(std::nullopt);
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Not set", "Appearance: Frost", "Idle Screensaver: Off",
                  "Operations"}},
        ListCase{"Unreachable",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     s.connected(false).errorText(QStringLiteral("Cannot reach server"));
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Not connected"}},
        ListCase{"LocalModeKeepsStationAndOptions",
                 [](AppStateFixture& s) {
                     connectedCamera(s);
                     s.lanSyncEnabled(false).eventName(QStringLiteral("Local Mode"));
                 },
                 {"App Mode: Coordinated", "LAN Sync: off", "Station: Camera Station",
                  "Station Options"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsListModel, AppearanceNamesTheThemeInForce)
{
    FakePlatform platform;
    AppState state(platform.services());
    AppStateFixture shape(state);
    connectedCamera(shape);
    shape.themeCatalog({namedTheme(QStringLiteral("frost"), QStringLiteral("Frost")),
                        namedTheme(QStringLiteral("candy"), QStringLiteral("Candy Cane"))});
    LocalOverrides own;
    own.themeId = QStringLiteral("candy");
    shape.overrides(own);
    EXPECT_EQ(settingsListModel(state).appearanceValue, "Candy Cane");

    // A choice the Core no longer offers falls back to the Core's theme.
    own.themeId = QStringLiteral("gone");
    shape.overrides(own);
    EXPECT_EQ(settingsListModel(state).appearanceValue, "Frost");
}

}  // namespace
}  // namespace vorn::test
