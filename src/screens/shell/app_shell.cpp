/*
 * Keeps one top-level screen in place and swaps it when the route changes. Changes of AppState and
 * the end of the splash both lead to render(), which compares the new route with the current one
 * and builds a fresh screen only when needed.
 */
#include "screens/shell/app_shell.h"

#include "kit/cross_fade.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/shell/splash_screen.h"
#include "screens/standalone/standalone_screen.h"
#include "screens/start/start_screen.h"
#include "screens/station/station_screen.h"
#include "services/app_state.h"

#include <QVBoxLayout>

namespace vorn {

AppShell::AppShell(AppState& state, StandaloneStore& standalone, QWidget* parent)
    : QWidget(parent), state_(state), standalone_(standalone)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    current_ = makeScreen(ShellRoute::splash);
    layout->addWidget(current_);
    connect(&state_, &AppState::changed, this, &AppShell::render);
}

void AppShell::render()
{
    const ShellRoute next = routeFor(state_, splashDone_);
    // Most state changes can leave the route alone, and the screen then keeps its own state.
    // current_ is a QPointer, so a screen deleted elsewhere reads as null and is built again even
    // for the same route.
    if (next == route_ && current_) {
        return;
    }
    crossFade(this, state_.timings().shellCrossFade);
    route_ = next;
    QWidget* old = current_;
    current_ = makeScreen(next);
    layout()->addWidget(current_);
    if (old) {
        old->hide();
        // render() can be running inside the splash screen's own callback, so deleting that screen
        // on the spot would destroy it under its running code. It is hidden first because it lives
        // on until the event loop gets to it.
        old->deleteLater();
    }
    current_->show();
}

QWidget* AppShell::makeScreen(ShellRoute route)
{
    switch (route) {
    case ShellRoute::splash:
        return new SplashScreen(state_, [this] {
            // Set once and never cleared; it must be set before render(), which passes it to
            // routeFor().
            splashDone_ = true;
            render();
        });
    case ShellRoute::modeSelect:
        return new ModeSelectScreen(state_);
    case ShellRoute::standalone:
        return new StandaloneScreen(state_, standalone_);
    case ShellRoute::start:
        return new StartScreen(state_);
    case ShellRoute::station:
        return new StationScreen(state_, standalone_);
    }
    return nullptr;
}

}  // namespace vorn
