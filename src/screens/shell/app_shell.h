#pragma once

#include "screens/shell/shell_route.h"

#include <QPointer>
#include <QWidget>

namespace vorn {

class AppState;
class StandaloneStore;

// Shows exactly one top-level screen, chosen from AppState alone, and
// cross-fades when the choice changes.
class AppShell : public QWidget {
    Q_OBJECT
public:
    AppShell(AppState& state, StandaloneStore& standalone, QWidget* parent = nullptr);

    ShellRoute route() const { return route_; }
    QWidget* currentScreen() const { return current_; }

private:
    void render();
    QWidget* makeScreen(ShellRoute route);

    AppState& state_;
    StandaloneStore& standalone_;
    bool splashDone_ = false;
    ShellRoute route_ = ShellRoute::splash;
    QPointer<QWidget> current_;
};

}  // namespace vorn
