/*
 * Registers the bundled resources once, however often ensureAssets() is called.
 */
#include "theme/assets.h"

#include <QtGlobal>

// Stays outside the namespace, because Q_INIT_RESOURCE does not work inside one.
static void initAssetsResource()
{
    Q_INIT_RESOURCE(assets);
}

namespace vorn {

void ensureAssets()
{
    static const bool once = (initAssetsResource(), true);
    Q_UNUSED(once);
}

}  // namespace vorn
