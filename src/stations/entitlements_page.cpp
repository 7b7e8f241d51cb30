#include "stations/entitlements_page.h"

#include "widgets/placeholder_page.h"

#include <QCoreApplication>

namespace vorn {

// Until the entitlements desk is built, the page says so.
QWidget* entitlementsPage(AppState&)
{
    return new PlaceholderPage(
        QCoreApplication::translate("vorn::EntitlementsPage", "Entitlements"), false,
        QCoreApplication::translate("vorn::EntitlementsPage",
                                    "The entitlements desk is not available on this device "
                                    "yet."));
}

}  // namespace vorn
