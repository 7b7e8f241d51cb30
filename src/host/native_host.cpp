#include "host/native_host.h"

#include <QApplication>

namespace vorn {

int runNativeHost(int argc, char** argv)
{
    QApplication app(argc, argv);
    return QApplication::exec();
}

}  // namespace vorn
