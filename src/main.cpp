/*
 * Lets the command line answer first; the host starts only when no exit status comes back.
 */
#include "host/command_line.h"
#include "host/native_host.h"

int main(int argc, char** argv)
{
    if (const auto status = vorn::answerCommandLine(argc, argv)) {
        return *status;
    }
    return vorn::runNativeHost(argc, argv);
}
