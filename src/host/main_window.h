#pragma once

#include <QMainWindow>

namespace vorn {

struct PlatformServices;

// The app's one window: a standard menu, the app's screens, and quitting when
// it closes.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();

    // Puts the app into the window once the platform services exist.
    void install(const PlatformServices& services);

private:
    void buildMenu();
};

}  // namespace vorn
