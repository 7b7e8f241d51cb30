/*
 * Registers the splash and mode selection screens, built straight from the fixture's state without
 * further set-up. The splash gets a callback that does nothing, so its end leads nowhere, and 1500
 * ms to settle.
 */
#include "gallery.h"
#include "screens/shell/mode_select_screen.h"
#include "screens/shell/splash_screen.h"

namespace vorn::gallery {

VORN_GALLERY({.screen = "splash",
              .state = "loading",
              .build = [](Fixture& f) { return new SplashScreen(*f.state, [] {}); },
              .settle = std::chrono::milliseconds(1500)});

VORN_GALLERY({.screen = "mode-select",
              .state = "default",
              .build = [](Fixture& f) { return new ModeSelectScreen(*f.state); }});

VORN_GALLERY({.screen = "mode-select",
              .state = "narrow",
              .size = {480, 800},
              .build = [](Fixture& f) { return new ModeSelectScreen(*f.state); }});

}  // namespace vorn::gallery
