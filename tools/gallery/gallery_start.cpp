// The start screen in each of its phases. Nothing here talks to a Core: the
// states are put in shape by hand and the screen's own retry never comes round.

#include "fake_platform.h"
#include "gallery.h"
#include "kit/button.h"
#include "kit/text_field.h"
#include "screens/start/start_screen.h"

namespace vorn::gallery {

namespace {

const QString kServer = QStringLiteral("http://192.168.1.20:8585");

AppStateFixture fresh(Fixture& f, std::chrono::milliseconds notFoundAfter = std::chrono::hours(24))
{
    Timings t;
    t.notFoundAfter = notFoundAfter;
    t.startRetry = std::chrono::hours(24);
    t.startPhaseChange = std::chrono::milliseconds(0);
    t.manualEntryFade = std::chrono::milliseconds(0);
    f.state = std::make_unique<AppState>(f.platform.services(), t);
    AppStateFixture shape(*f.state);
    shape.appMode(AppMode::coordinated).preferencesLoaded();
    return shape;
}

void clickButton(QWidget* screen, const QString& text)
{
    for (Button* button : screen->findChildren<Button*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
}

StartScreen* failing(Fixture& f, CoreFailureCause cause, std::function<void(AppStateFixture&)> more = {})
{
    AppStateFixture shape = fresh(f);
    shape.serverUrl(kServer).errorText(QStringLiteral("Cannot reach server")).failureCause(cause);
    if (more) {
        more(shape);
    }
    return new StartScreen(*f.state);
}

// Two Cores announce themselves before the screen opens; auto-connect is off, as
// after "Choose a different server".
StartScreen* choosing(Fixture& f)
{
    AppStateFixture shape = fresh(f);
    f.state->discovery().startDiscovery();
    auto* browser = f.platform.browsers.constLast().data();
    Q_EMIT browser->serviceResolved(
        ResolvedService{QStringLiteral("Santa Core"), QStringLiteral("santa-core.local."), {}, 8585});
    Q_EMIT browser->serviceResolved(ResolvedService{QStringLiteral("Back Office Mac"), {},
                                                    {QStringLiteral("192.168.1.31")}, 8585});
    auto* screen = new StartScreen(*f.state);
    shape.autoConnect(false).notify();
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
                  clickButton(screen, QObject::tr("Enter the address manually"));
                  return screen;
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "not-found",
              .build = [](Fixture& f) {
                  fresh(f, std::chrono::milliseconds(0));
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(900)});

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
                  fresh(f).serverUrl(kServer);
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "failed-core-down-relaunch",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::coreDown,
                                 [](AppStateFixture& s) { s.watchdogReachable(true); });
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
                                 [](AppStateFixture& s) { s.watchdogReachable(true); });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "relaunching",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::coreDown, [](AppStateFixture& s) {
                      s.watchdogReachable(true).relaunching(true);
                  });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "relaunch-error",
              .build = [](Fixture& f) {
                  return failing(f, CoreFailureCause::coreDown, [](AppStateFixture& s) {
                      s.watchdogReachable(true).relaunchError(
                          QObject::tr("The Core has not come back yet \u2014 check its computer."));
                  });
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pairing",
              .build = [](Fixture& f) {
                  fresh(f).serverUrl(kServer).connected(true).needsPairing(true);
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pairing-error",
              .build = [](Fixture& f) {
                  fresh(f)
                      .serverUrl(kServer)
                      .connected(true)
                      .needsPairing(true)
                      .pairingError(QStringLiteral("That code has expired. Generate a new one."));
                  auto* screen = new StartScreen(*f.state);
                  screen->deviceNameField()->setText(QStringLiteral("Front Desk iPad"));
                  return screen;
              },
              .settle = std::chrono::milliseconds(400)});

VORN_GALLERY({.screen = "start",
              .state = "pick-station",
              .size = {1024, 1300},
              .build = [](Fixture& f) {
                  fresh(f)
                      .serverUrl(kServer)
                      .connected(true)
                      .eventName(QStringLiteral("Winter Wonderland 2026"))
                      .locationName(QStringLiteral("North Pole Mall \u2014 Santa\u2019s Workshop, Level 2"));
                  return new StartScreen(*f.state);
              },
              .settle = std::chrono::milliseconds(400)});

}  // namespace vorn::gallery
