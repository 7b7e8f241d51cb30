// The settings of a coordinated station: the list on a Core and in Local Mode,
// the connection, station, station options, appearance and idle screensaver
// pages, and the station PIN sheet.

#include "gallery.h"
#include "kit/bottom_sheet.h"
#include "kit/navigator.h"
#include "kit/text_field.h"
#include "run_task.h"
#include "screens/settings/pages/appearance_settings_page.h"
#include "screens/settings/pages/connection_settings_page.h"
#include "screens/settings/pages/screensaver_settings_page.h"
#include "screens/settings/pages/station_options_page.h"
#include "screens/settings/pages/station_settings_page.h"
#include "screens/settings/settings_screen.h"
#include "services/detached.h"
#include "widgets/pin_entry_sheet.h"

#include <QCoreApplication>

namespace vorn::gallery {

namespace {

// Sets just the accent colour of the light and dark variants; the other colours keep their
// defaults.
ServerTheme theme(const char* id, const char* name, QColor light, QColor dark)
{
    ServerTheme t;
    t.id = QString::fromLatin1(id);
    t.name = QString::fromLatin1(name);
    t.light.accent = light;
    t.dark.accent = dark;
    return t;
}

// A camera station paired with a Core that has a theme and three slideshow pictures.
void cameraOnCore(Fixture& f, LocalOverrides overrides = {})
{
    // These are the Core's own values. An override passed by the caller can then differ from them,
    // as the timeout picker's 10 minutes do from the 5 here.
    StationConfig config;
    config.cameraScheduleEnabled = false;
    config.idleTimeoutMinutes = 5;
    // The reference holds for this call only, since an entry may replace the fixture's state with
    // a new object, as the one for an empty scan does.
    AppState& state = *f.state;
    test::setUpCoordinated(state, QStringLiteral("http://192.168.1.20:8585"), StationType::camera);
    // Applied after the set-up and before the page is built, so a page reads the overridden values
    // from the start. By default there are no overrides, and the page shows what the Core says.
    state.settings().setOverrides(std::move(overrides));
    test::editStatus(state, [](ConnectionStatus& c) {
        c.connected = true;
        c.eventName = QStringLiteral("Winter Wonderland 2026");
        c.locationName = QStringLiteral("Maple Grove Mall");
    });
    test::editData(state, [&config](StationData& d) { d.config = config; });
    // The Core's current theme is also the first in the catalog. The second, candy, gives a
    // station something else to choose, and the appearance entry overrides the theme with its id.
    test::editTheme(state, [](ThemeData& t) {
        t.theme = theme("frost", "Frost", QColor(0x2F, 0x80, 0xED), QColor(0x56, 0xCC, 0xF2));
        t.catalog = {theme("frost", "Frost", QColor(0x2F, 0x80, 0xED), QColor(0x56, 0xCC, 0xF2)),
                     theme("candy", "Candy Cane", QColor(0xD6, 0x28, 0x28),
                           QColor(0xFF, 0x6B, 0x6B))};
        // File names alone stand for the pictures here; the screensaver entry without pictures
        // clears this list.
        t.idleImages = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    });
}

// To be called after cameraOnCore(), which marks the station connected and would undo this. The
// event and location names set there are kept, so the page shows a station that was paired and has
// lost its server.
void notConnected(Fixture& f)
{
    test::editStatus(*f.state, [](ConnectionStatus& c) {
        c.connected = false;
        c.errorText = QStringLiteral("Cannot reach server");
    });
}

Navigator* page(QWidget* shown)
{
    return new Navigator(shown);
}

// Lets the queued announcements of the fake network through to the page.
void announceCores(Fixture& f)
{
    // The newest browser is taken, as the page that was just built is the one that should hear the
    // announcements. If no page has started browsing, nothing is announced.
    test::FakeServiceBrowser* browser = f.platform.browsers.isEmpty() ? nullptr
                                                                      : f.platform.browsers.last();
    if (!browser) {
        return;
    }
    // The first Core has the address and port the station is paired with, and the second is known
    // by a host name, so the list holds both the current server and another one.
    Q_EMIT browser->serviceResolved(
        {QStringLiteral("Front Desk Core"), QStringLiteral("192.168.1.20"), {}, 8585});
    Q_EMIT browser->serviceResolved(
        {QStringLiteral("Back Office Core"), QStringLiteral("core-2.local"), {}, 8585});
    // Runs the pending events before returning, so the page has received both Cores by the time
    // its picture is taken.
    QCoreApplication::processEvents();
}

}  // namespace

// Both overrides are switched on, so the list is seen with the idle screensaver and emergency
// operations enabled on this station.
VORN_GALLERY({.screen = "settings",
              .state = "coordinated",
              .size = {820, 980},
              .build = [](Fixture& f) {
                  LocalOverrides overrides;
                  overrides.idleEnabled = true;
                  overrides.emergencyOpsEnabled = true;
                  cameraOnCore(f, overrides);
                  return page(new SettingsScreen(*f.state, *f.standalone));
              }});

// Starts from a paired station and then turns LAN sync off. The event name is replaced afterwards,
// because cameraOnCore() sets the name of the Core's event. The station still counts as connected.
VORN_GALLERY({.screen = "settings",
              .state = "local-mode",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  f.state->settings().setLanSyncEnabled(false);
                  test::editStatus(*f.state, [](ConnectionStatus& c) {
                      c.eventName = QStringLiteral("Local Mode");
                  });
                  return page(new SettingsScreen(*f.state, *f.standalone));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "not-connected",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  notConnected(f);
                  return page(new SettingsScreen(*f.state, *f.standalone));
              }});

// The page has to exist before the Cores are announced: announceCores() needs a browser to speak
// through and does nothing without one.
VORN_GALLERY({.screen = "settings",
              .state = "connection",
              .size = {820, 760},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  Navigator* navigator = page(new ConnectionSettingsPage(*f.state));
                  announceCores(f);
                  return navigator;
              }});

// No Core is announced and the scan keeps its normal length, so the page is pictured while still
// searching.
VORN_GALLERY({.screen = "settings",
              .state = "connection-scanning",
              .size = {820, 640},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  notConnected(f);
                  return page(new ConnectionSettingsPage(*f.state));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "connection-none-found",
              .size = {820, 640},
              .build = [](Fixture& f) {
                  // A scan window cut short, so the picture shows the page after it.
                  Timings quick;
                  // The scan ends after 50 ms and the entry settles for 300 ms, which leaves about
                  // 250 ms for the page to show that nothing was found.
                  quick.connectionScan = std::chrono::milliseconds(50);
                  // The timings are given to the constructor, so a new state takes the place of
                  // the fixture's. The old one is destroyed by this assignment, which is why it
                  // comes before anything is built on the state.
                  f.state = std::make_unique<AppState>(f.platform.services(), quick);
                  // Loading is run to its end before the mode is set, so the stored preferences
                  // can't overwrite the mode chosen on the next line.
                  test::runTask(f.state->loadPreferences());
                  f.state->settings().setAppMode(AppMode::coordinated);
                  return page(new ConnectionSettingsPage(*f.state));
              },
              .settle = std::chrono::milliseconds(300)});

VORN_GALLERY({.screen = "settings",
              .state = "station",
              .size = {820, 1000},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  return page(new StationSettingsPage(*f.state));
              }});

// Turns the walk-in option off on this station, while the narrow entry below passes no overrides
// and shows the options as they come from the Core.
VORN_GALLERY({.screen = "settings",
              .state = "station-options",
              .size = {820, 420},
              .build = [](Fixture& f) {
                  LocalOverrides overrides;
                  overrides.showWalkIn = false;
                  cameraOnCore(f, overrides);
                  return page(new StationOptionsPage(*f.state));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "station-options-narrow",
              .size = {400, 520},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  return page(new StationOptionsPage(*f.state));
              }});

// The station's own choice, candy, differs from the Core's frost, so the page shows an overridden
// theme.
VORN_GALLERY({.screen = "settings",
              .state = "appearance",
              .size = {820, 420},
              .build = [](Fixture& f) {
                  LocalOverrides overrides;
                  overrides.themeId = QStringLiteral("candy");
                  cameraOnCore(f, overrides);
                  return page(new AppearanceSettingsPage(*f.state));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "appearance-picker",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  // Kept in a variable because the picker is opened through the page once it is
                  // inside the navigator.
                  auto* appearance = new AppearanceSettingsPage(*f.state);
                  Navigator* navigator = page(appearance);
                  // Picking a theme is a task that ends with the user's choice. Detaching it lets
                  // the build return while the picker is still open; waiting for it here would
                  // never finish, as nobody chooses.
                  detach(appearance->pickTheme(), "the theme picker");
                  return navigator;
              }});

VORN_GALLERY({.screen = "settings",
              .state = "appearance-loading",
              .size = {820, 420},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  // Removes the theme that cameraOnCore() just set, so the page is built before
                  // any theme has come from the Core. The catalog is left in place.
                  test::editTheme(*f.state, [](ThemeData& t) { t.theme.reset(); });
                  return page(new AppearanceSettingsPage(*f.state));
              }});

VORN_GALLERY({.screen = "settings",
              .state = "screensaver",
              .size = {820, 480},
              .build = [](Fixture& f) {
                  LocalOverrides overrides;
                  overrides.idleEnabled = true;
                  overrides.idleTransition = QStringLiteral("slide");
                  cameraOnCore(f, overrides);
                  return page(new ScreensaverSettingsPage(*f.state));
              }});

// No override switches the screensaver on, and the pictures are cleared before the page is built,
// so it opens with nothing to show.
VORN_GALLERY({.screen = "settings",
              .state = "screensaver-off-no-pictures",
              .size = {820, 420},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  test::editTheme(*f.state, [](ThemeData& t) { t.idleImages.clear(); });
                  return page(new ScreensaverSettingsPage(*f.state));
              }});

// The override of 10 minutes differs from the Core's 5, so the picker opens on the station's own
// value. As with the theme picker, the task is detached because it waits for a choice.
VORN_GALLERY({.screen = "settings",
              .state = "screensaver-picker",
              .size = {820, 760},
              .build = [](Fixture& f) {
                  LocalOverrides overrides;
                  overrides.idleEnabled = true;
                  overrides.idleTimeoutMinutes = 10;
                  cameraOnCore(f, overrides);
                  auto* screensaver = new ScreensaverSettingsPage(*f.state);
                  Navigator* navigator = page(screensaver);
                  detach(screensaver->pickIdleTimeout(), "the idle timeout picker");
                  return navigator;
              }});

// The sheet needs a function that checks the PIN, but nothing is entered or confirmed here, so its
// answer plays no part in this picture.
VORN_GALLERY({.screen = "pin-sheet",
              .state = "empty",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  Navigator* navigator = page(new SettingsScreen(*f.state, *f.standalone));
                  BottomSheet::present(
                      navigator,
                      new PinEntrySheet([](QString) -> QCoro::Task<bool> { co_return false; },
                                        QStringLiteral("Enable Emergency Ops"),
                                        QStringLiteral("Enter the station PIN to enable "
                                                       "Emergency Operations.")));
                  return navigator;
              }});

VORN_GALLERY({.screen = "pin-sheet",
              .state = "refused",
              .size = {820, 600},
              .build = [](Fixture& f) {
                  cameraOnCore(f);
                  Navigator* navigator = page(new SettingsScreen(*f.state, *f.standalone));
                  // The check turns down whatever is typed, so the refusal doesn't depend on the
                  // digits or on a stored PIN.
                  auto* sheet =
                      new PinEntrySheet([](QString) -> QCoro::Task<bool> { co_return false; },
                                        QStringLiteral("Enable Messaging Ops"),
                                        QStringLiteral("Enter the station PIN to enable "
                                                       "Messaging Operations."));
                  BottomSheet::present(navigator, sheet);
                  // The field is filled before confirming, so that the sheet has a PIN to check.
                  // The confirmation is a task and is detached, leaving the sheet to show the
                  // refusal while the entry's build returns.
                  sheet->pinField()->setText(QStringLiteral("1234"));
                  detach(sheet->confirm(), "checking a PIN");
                  return navigator;
              }});

}  // namespace vorn::gallery
