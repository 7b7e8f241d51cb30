#pragma once

#include <QMainWindow>

class QAction;

namespace vorn {

class AppRoot;
class WindowPlacement;
struct PlatformServices;

// The app's one window: a standard menu, the app's screens, and quitting when
// it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The size a device's first window gets where the screen has room for it.
    static constexpr QSize preferredSize{1180, 820};

    MainWindow();

    // Puts the app into the window once the platform services exist, and places
    // the window (call before it is first shown).
    void install(const PlatformServices& services);

    AppRoot* root() const;
    WindowPlacement* placement() const { return placement_; }
    QAction* fullScreenAction() const { return fullScreen_; }

private:
    void buildMenu();

    QAction* fullScreen_ = nullptr;
    WindowPlacement* placement_ = nullptr;
};

}  // namespace vorn
