#include "services/background.h"

namespace vorn {

QThreadPool& backgroundPool()
{
    static QThreadPool pool;
    return pool;
}

}  // namespace vorn
