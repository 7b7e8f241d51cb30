#pragma once

#include <optional>

namespace vorn {

// Answers --help and --version on standard output, without a display and
// before any window or application object exists. Gives the exit status when
// it answered, none when the app is to start (Qt's own options, such as
// -platform, pass through to it).
std::optional<int> answerCommandLine(int argc, const char* const* argv);

}  // namespace vorn
