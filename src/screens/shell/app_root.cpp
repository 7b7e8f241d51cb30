#include "screens/shell/app_root.h"

#include "kit/navigator.h"
#include "services/detached.h"
#include "platform/appearance.h"
#include "screens/shell/app_look.h"
#include "screens/shell/app_shell.h"
#include "services/app_state.h"
#include "services/standalone_store.h"

#include <QVBoxLayout>

namespace vorn {

AppRoot::AppRoot(PlatformServices services, Timings timings, QWidget* parent)
    : QWidget(parent),
      state_(std::make_unique<AppState>(services, timings)),
      standalone_(std::make_unique<StandaloneStore>(*services.preferences, *services.clock))
{
    applyStyle();
    connect(state_.get(), &AppState::changed, this, &AppRoot::applyStyle);
    if (Appearance* appearance = state_->platform().appearance) {
        connect(appearance, &Appearance::changed, this, &AppRoot::applyStyle);
    }

    shell_ = new AppShell(*state_, *standalone_);
    // Pages (settings, detail pages) are pushed over the shell, and sheets and
    // dialogs open above both.
    navigator_ = new Navigator(shell_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(navigator_);

    // Started, not awaited: the splash shows until the preferences are in, and
    // the standalone lanes stay empty until the queue is.
    detach(state_->loadPreferences(), "loading the preferences");
    detach(standalone_->load(), "loading the walk-in queue");
}

AppRoot::~AppRoot()
{
    // Screens, pages and sheets hold references to the state; they go first.
    delete navigator_;
}

void AppRoot::applyStyle()
{
    applyAppLook(*state_);
}

}  // namespace vorn
