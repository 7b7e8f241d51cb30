#include "screens/operations/operations_pages.h"

#include "widgets/placeholder_page.h"

#include <QCoreApplication>

namespace vorn {

namespace {

QString notYet()
{
    return QCoreApplication::translate("vorn::OperationsPages",
                                       "This page is not available on this device yet.");
}

}  // namespace

// Until the pages are built, each row leads to a page that says so and goes back.
QWidget* emergencyOperationsPage(AppState&)
{
    return new PlaceholderPage(
        QCoreApplication::translate("vorn::OperationsPages", "Emergency Operations"), false,
        notYet());
}

QWidget* messagingOperationsPage(AppState&)
{
    return new PlaceholderPage(
        QCoreApplication::translate("vorn::OperationsPages", "Messaging Operations"), false,
        notYet());
}

}  // namespace vorn
