#pragma once

#include "platform/platform_services.h"
#include "services/timings.h"

#include <QWidget>

#include <memory>

namespace vorn {

class AppShell;
class AppState;
class Navigator;
class StandaloneStore;

// The root of the screen tree: owns the shared state objects for the app's
// lifetime, keeps the app-wide style in line with the theme and the system's
// brightness, and holds the navigator whose base is the shell.
class AppRoot : public QWidget {
    Q_OBJECT
public:
    AppRoot(PlatformServices services, Timings timings = {}, QWidget* parent = nullptr);
    ~AppRoot() override;

    AppState& state() const { return *state_; }
    StandaloneStore& standalone() const { return *standalone_; }
    AppShell* shell() const { return shell_; }
    Navigator* navigator() const { return navigator_; }

private:
    void applyStyle();

    std::unique_ptr<AppState> state_;
    std::unique_ptr<StandaloneStore> standalone_;
    AppShell* shell_;
    Navigator* navigator_;
};

}  // namespace vorn
