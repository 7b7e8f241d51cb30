#include "host/native_host.h"

int main(int argc, char** argv)
{
    return vorn::runNativeHost(argc, argv);
}
