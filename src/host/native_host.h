#pragma once

namespace vorn {

// Opens the main window with the platform services registered and runs the app
// until the window closes.
int runNativeHost(int argc, char** argv);

}  // namespace vorn
