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

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    // While the kiosk holds the window full screen, its menu and their shortcuts
    // (quit, minimize, full screen) are gone and closing it is refused.
    void lockDown(bool locked);

    QAction* fullScreen_ = nullptr;
    bool lockedDown_ = false;
    WindowPlacement* placement_ = nullptr;
};

}  // namespace vorn
