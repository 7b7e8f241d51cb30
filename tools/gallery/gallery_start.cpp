// The start screen in each of its phases. Nothing here talks to a Core: the
// states are put in shape by hand and the screen's own retry never comes round.

#include "fake_platform.h"
#include "gallery.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "run_task.h"
#include "screens/start/start_screen.h"

namespace vorn::gallery {

namespace {

// Registers the start screen in its different phases, each entry with a build function that
// prepares the fixture's state and returns a new screen over it. fresh() makes a new AppState,
// known() adds a server address and an edited connection status, and failing() and choosing()
// build on those two. The order matters: fresh() replaces f.state, and the screen is constructed
// from *f.state, so the state has to be replaced before a screen is made. Later touches, such as a
// click or a typed name, go to the finished screen.
const QString kServer = QStringLiteral("http://192.168.1.20:8585");

// A coordinated device with nothing stored yet.
AppState& fresh(Fixture& f, std::chrono::milliseconds notFoundAfter = std::chrono::hours(24))
{
    Timings t;
    // The default of 24 hours is far beyond the longest settle time here, 900 ms, so the search
    // only runs out for an entry that passes a shorter wait.
    t.notFoundAfter = notFoundAfter;
    t.startRetry = std::chrono::hours(24);
    // With zero for the phase change and the fade, the picture shows the phase itself and not a
    // moment on the way to it.
    t.startPhaseChange = std::chrono::milliseconds(0);
    t.manualEntryFade = std::chrono::milliseconds(0);
    // The timings go in through the constructor, so they are filled in first. The old state is
    // destroyed here, and references to it must not be used afterwards.
    f.state = std::make_unique<AppState>(f.platform.services(), t);
    test::runTask(f.state->loadPreferences());
    // Set after the preferences have been loaded, so the mode chosen here has the last word.
    f.state->settings().setAppMode(AppMode::coordinated);
    return *f.state;
}

// A device set up for the Core at kServer, with the connection as `edit` leaves it.
AppState& known(Fixture& f, const std::function<void(ConnectionStatus&)>& edit)
{
    AppState& state = fresh(f);
    // The address is stored before `edit` runs, so the edit works on a device that already has its
    // server.
    state.settings().setServerUrl(kServer);
    test::editStatus(state, edit);
    return state;
}

// Finds the button by its visible text, at any depth below the screen. The text must equal the
// label exactly; without a match nothing is clicked and the screen stays as it was.
void clickButton(QWidget* screen, const QString& text)
{
    for (Button* button : screen->findChildren<Button*>()) {
        if (button->text() == text) {
            button->click();
            // Leaves at the first match. A click runs its handlers at once and may change the
            // screen's children, so the list is not walked any further.
            return;
        }
    }
}

StartScreen* failing(Fixture& f, CoreFailureCause cause,
                     std::function<void(ConnectionStatus&)> more = {})
{
    known(f, [&](ConnectionStatus& c) {
        c.errorText = QStringLiteral("Cannot reach server");
        c.failureCause = cause;
        // Calling an empty std::function throws, and empty is the default here. `more` runs last,
        // so it can add to or override the error text and cause set above.
        if (more) {
            more(c);
        }
    });
    return new StartScreen(*f.state);
}

// Two Cores announce themselves before the screen opens; auto-connect is off, as
// after "Choose a different server".
StartScreen* choosing(Fixture& f)
{
    AppState& state = fresh(f);
    // Discovery is started before the browser is looked up, because constLast() needs a list that
    // is not empty and takes its newest entry.
    state.discovery().startDiscovery();
    auto* browser = f.platform.browsers.constLast().data();
    // The two services differ in shape: this one has a host name and no address, the next an
    // address and no host name.
    Q_EMIT browser->serviceResolved(
        ResolvedService{QStringLiteral("Santa Core"), QStringLiteral("santa-core.local."), {}, 8585});
    Q_EMIT browser->serviceResolved(ResolvedService{QStringLiteral("Back Office Mac"), {},
                                                    {QStringLiteral("192.168.1.31")}, 8585});
    auto* screen = new StartScreen(*f.state);
    // Done after the constructor, so it reaches the screen as a change to a live state and not as
    // its starting value.
    test::editStatus(state, [](ConnectionStatus& c) { c.autoConnect = false; });
    return screen;
}

}  // namespace

VORN_GALLERY({.screen = "start",
              .state = "scanning",
              .build = [](Fixture& f) {
                  fresh(f);
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "scanning-manual",
              .build = [](Fixture& f) {
                  fresh(f);
                  auto* screen = new StartScreen(*f.state);
                  // Clicked during build, before the widget is shown, so the whole settle time
                  // comes after the click.
                  clickButton(screen, QObject::tr("Enter the address manually"));
                  return screen;
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "not-found",
              .build = [](Fixture& f) {
                  // Zero replaces the 24 hours, so the search can run out within the settle time.
                  fresh(f, std::chrono::milliseconds(0));
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(900)});

// The same state as the entry above, in a window 420 wide and 860 high.
VORN_GALLERY({.screen = "start",
              .state = "not-found-narrow",
              .size = {420, 860},
              .build = [](Fixture& f) {
                  fresh(f, std::chrono::milliseconds(0));
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(900)});

VORN_GALLERY({.screen = "start",
              .state = "pick-server",
              .build = [](Fixture& f) { return choosing(f); },
              .settle = std::chrono::milliseconds(500)});

VORN_GALLERY({.screen = "start",
              .state = "connecting",
              .build = [](Fixture& f) {
                  // Only the address is set. The status is not edited, so there is no error text
                  // or failure cause as there is in the failed entries.
                  fresh(f).settings().setServerUrl(kServer);
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-core-down-relaunch",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::coreDown,
                                 [](ConnectionStatus& c) { c.watchdogReachable = true; });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-core-down",
              .build = [](Fixture& f) { return failing(f, CoreFailureCause::coreDown); },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-host-down",
              .build = [](Fixture& f) { return failing(f, CoreFailureCause::hostDown); },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-unknown",
              .build = [](Fixture& f) { return failing(f, CoreFailureCause::unknown); },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-unknown-relaunch",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::unknown,
                                 [](ConnectionStatus& c) { c.watchdogReachable = true; });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "relaunching",
              .build = [](Fixture& f) {
                  // The error text and cause from failing() stay set while the relaunch is under
                  // way.
                  return failing(f, CoreFailureCause::coreDown, [](ConnectionStatus& c) {
                      c.watchdogReachable = true;
                      c.relaunching = true;
                  });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "relaunch-error",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::coreDown, [](ConnectionStatus& c) {
                      c.watchdogReachable = true;
                      // A field of its own: errorText still holds "Cannot reach server" beside it.
                      c.relaunchError =
                          QObject::tr("The Core has not come back yet \u2014 check its computer.");
                  });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pairing",
              .build = [](Fixture& f) {
                  known(f, [](ConnectionStatus& c) {
                      c.connected = true;
                      c.needsPairing = true;
                  });
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pairing-error",
              .build = [](Fixture& f) {
                  known(f, [](ConnectionStatus& c) {
                      c.connected = true;
                      c.needsPairing = true;
                      c.pairingError = QStringLiteral("That code has expired. Generate a new one.");
                  });
                  auto* screen = new StartScreen(*f.state);
                  // The field belongs to the screen, so the name can only be typed once the screen
                  // exists.
                  screen->deviceNameField()->setText(QStringLiteral("Front Desk iPad"));
                  return screen;
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pick-station",
              .size = {1024, 1300},
              .build = [](Fixture& f) {
                  // Connected with needsPairing left alone and no station type chosen, which is
                  // what sets this entry apart from the pairing ones.
                  known(f, [](ConnectionStatus& c) {
                      c.connected = true;
                      c.eventName = QStringLiteral("Winter Wonderland 2026");
                      c.locationName =
                          QStringLiteral("North Pole Mall \u2014 Santa\u2019s Workshop, Level 2");
                  });
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

}  // namespace vorn::gallery
