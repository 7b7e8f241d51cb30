// Which rows the settings list shows, by mode and connection, and their values.

#include "fake_platform.h"
#include "qt_printers.h"
#include "screens/settings/settings_screen_model.h"
#include "state_shapes.h"

#include <gtest/gtest.h>

namespace vorn::test {
namespace {

// The rows of the list as a person reads them: a title per shown row, with its
// value after a colon.
QStringList rowsOf(const SettingsListModel& m)
{
    // The mode row is present in every situation, so the list starts with it and has no flag to
    // check.
    QStringList rows{QStringLiteral("App Mode: ") + m.appModeValue};
    // An empty optional means the row is not shown at all, so a missing value drops the title as
    // well.
    const auto add = [&rows](const QString& title, const std::optional<QString>& value) {
        if (value) {
            rows.append(title + QStringLiteral(": ") + *value);
        }
    };
    // The connection, station, appearance and idle rows are read inside this block, so a model
    // that hides the workflow yields none of them even if their values are set. The order of the
    // appends is the order the expected lists must follow.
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

// One situation: `shape` changes a fresh state, and `rows` is what the list must then show, in
// order. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct ListCase {
    const char* name;
    std::function<void(AppState&)> shape;
    QStringList rows;
};

// Fills in id and name, which are enough here: the list shows the name, and an override finds its
// theme by id.
ServerTheme namedTheme(const QString& id, const QString& name)
{
    ServerTheme theme;
    theme.id = id;
    theme.name = name;
    return theme;
}

// GoogleTest finds this overload through the argument's namespace and prints the case by its name.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.name;
}

class SettingsListModelTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(SettingsListModelTest, ShowsTheRowsOfTheSituation)
{
    // Declared before the state that uses its services, so that it is destroyed after it.
    FakePlatform platform;
    AppState state(platform.services());
    GetParam().shape(state);
    EXPECT_EQ(rowsOf(settingsListModel(state)), GetParam().rows);
}

// A device connected to a Core with a theme, working as `station`.
void connectedTo(AppState& s, std::optional<StationType> station)
{
    // The mode, the Core's address and the station come first; the status and theme edits then add
    // what a live connection would bring. The cases below start from this and change one or two
    // things.
    setUpCoordinated(s, QStringLiteral("http://127.0.0.1:8585"), station);
    editStatus(s, [](ConnectionStatus& c) {
        c.connected = true;
        c.eventName = QStringLiteral("Winter Wonderland");
    });
    editTheme(s, [](ThemeData& t) {
        t.theme = namedTheme(QStringLiteral("frost"), QStringLiteral("Frost"));
    });
}

// Has the signature of `ListCase::shape`, so it serves both as a case of its own and as the
// starting point for others.
void connectedCamera(AppState& s)
{
    connectedTo(s, StationType::camera);
}

// The first two cases leave the connection untouched: standalone mode offers the walk-in fields,
// and a device without a stored mode counts as coordinated but shows nothing beyond the mode row.
// The others build on a connected device, so each difference from the "ConnectedCamera" rows comes
// from the lines in its own lambda.
INSTANTIATE_TEST_SUITE_P(
    Situations, SettingsListModelTest,
    ::testing::Values(
        ListCase{"Standalone",
                 [](AppState& s) { s.settings().setAppMode(AppMode::standalone); },
                 {"App Mode: Standalone", "Walk-In Fields"}},
        ListCase{"NoModeYet",
                 [](AppState&) {},
                 {"App Mode: Coordinated"}},
        ListCase{"ConnectedCamera", connectedCamera,
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Camera Station", "Station Options", "Appearance: Frost",
                  "Idle Screensaver: Off", "Operations"}},
        ListCase{"LocationBeforeEvent",
                 [](AppState& s) {
                     connectedCamera(s);
                     editStatus(s, [](ConnectionStatus& c) {
                         // The event name is still "Winter Wonderland" here, so the expected row
                         // shows that a location takes precedence over it.
                         c.locationName = QStringLiteral("Mall North");
                     });
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Mall North",
                  "Station: Camera Station", "Station Options", "Appearance: Frost",
                  "Idle Screensaver: Off", "Operations"}},
        ListCase{"ElfHasNoOptionsAndNoNamedEvent",
                 [](AppState& s) {
                     connectedCamera(s);
                     s.settings().setStationType(StationType::elf);
                     // With neither a location nor an event name, the connection row falls back to
                     // the plain word "Connected". The missing options row comes from the elf
                     // station.
                     editStatus(s, [](ConnectionStatus& c) { c.eventName.reset(); });
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Connected",
                  "Station: Elf Station", "Appearance: Frost", "Idle Screensaver: Off",
                  "Operations"}},
        ListCase{"HostWithoutThemeAndIdleOn",
                 [](AppState& s) {
                     connectedCamera(s);
                     // The overrides are stored as a whole set, so the other fields stay at their
                     // defaults here.
                     LocalOverrides idle;
                     idle.idleEnabled = true;
                     s.settings().setStationType(StationType::host);
                     s.settings().setOverrides(idle);
                     // Without a theme there is no appearance value, and the row disappears
                     // instead of showing an empty one.
                     editTheme(s, [](ThemeData& t) { t.theme.reset(); });
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Host Station", "Station Options", "Idle Screensaver: On",
                  "Operations"}},
        ListCase{"NoStationChosen",
                 [](AppState& s) {
                     // Unlike an unset theme, an unset station keeps its row and reads "Not set";
                     // the options row goes, since it depends on the station.
                     connectedTo(s, std::nullopt);
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Winter Wonderland",
                  "Station: Not set", "Appearance: Frost", "Idle Screensaver: Off",
                  "Operations"}},
        ListCase{"Unreachable",
                 [](AppState& s) {
                     connectedCamera(s);
                     editStatus(s, [](ConnectionStatus& c) {
                         // Station, theme and event name are still in the state, yet the rows
                         // after the connection vanish. The error text is set to show that the
                         // list says "Not connected" and does not repeat it.
                         c.connected = false;
                         c.errorText = QStringLiteral("Cannot reach server");
                     });
                 },
                 {"App Mode: Coordinated", "LAN Sync: on", "Connection: Not connected"}},
        ListCase{"LocalModeKeepsStationAndOptions",
                 [](AppState& s) {
                     connectedCamera(s);
                     // The status still says connected and a theme is still set, but with LAN sync
                     // off the connection, appearance, idle and operations rows are all left out.
                     // Station and options remain, as they belong to the device.
                     s.settings().setLanSyncEnabled(false);
                     editStatus(s, [](ConnectionStatus& c) {
                         c.eventName = QStringLiteral("Local Mode");
                     });
                 },
                 {"App Mode: Coordinated", "LAN Sync: off", "Station: Camera Station",
                  "Station Options"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsListModel, AppearanceNamesTheThemeInForce)
{
    FakePlatform platform;
    AppState state(platform.services());
    connectedCamera(state);
    // Replaces the catalog and leaves the theme in force, Frost from `connectedTo`, so the
    // override is looked up among two entries.
    editTheme(state, [](ThemeData& t) {
        t.catalog = {namedTheme(QStringLiteral("frost"), QStringLiteral("Frost")),
                     namedTheme(QStringLiteral("candy"), QStringLiteral("Candy Cane"))};
    });
    LocalOverrides own;
    own.themeId = QStringLiteral("candy");
    state.settings().setOverrides(own);
    // The override wins over the Core's theme because its id is in the catalog.
    EXPECT_EQ(settingsListModel(state).appearanceValue, "Candy Cane");

    // A choice the Core no longer offers falls back to the Core's theme.
    own.themeId = QStringLiteral("gone");
    state.settings().setOverrides(own);
    EXPECT_EQ(settingsListModel(state).appearanceValue, "Frost");
}

}  // namespace
}  // namespace vorn::test
