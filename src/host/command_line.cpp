/*
 * Scans the arguments for a help or version request and prints the answer with C stdio, so it
 * needs no Qt object. The result tells the caller whether to exit with a status or carry on.
 */
#include "host/command_line.h"

#include <cstdio>
#include <string_view>

namespace vorn {

namespace {

constexpr std::string_view help =
    "Usage: vorn-registration [options]\n"
    "\n"
    "The station app of a photo event with a Santa visit: check-in desk, kiosk,\n"
    "elf, camera, preview, checkout, Santa display, customer data panel,\n"
    "entitlements desk or overview board, working with the event's Core on the\n"
    "local network, on the device's own data, or as a standalone walk-in queue.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Qt's own options (such as -platform) are accepted.\n"
    "\n"
    "Preferences are kept in $XDG_CONFIG_HOME/vorn/vorn-registration, pictures\n"
    "and the Local Mode data in $XDG_DATA_HOME/vorn/vorn-registration: point\n"
    "both elsewhere to run a second station on the same computer. F11 (or\n"
    "Window > Full Screen) puts the window in full screen and back; the self\n"
    "check-in kiosk keeps it full screen until staff leave the kiosk.\n";

}  // namespace

std::optional<int> answerCommandLine(int argc, const char* const* argv)
{
    // Starts after the program's name. The first match wins: "--version --help" prints only the
    // version.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            // A string_view is written by its length, since it does not promise a closing null.
            std::fwrite(help.data(), 1, help.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("vorn-registration %s\n", VORN_VERSION);
            return 0;
        }
    }
    // Unknown arguments are neither reported nor removed, so a misspelt option does not stop the
    // start here.
    return std::nullopt;
}

}  // namespace vorn
