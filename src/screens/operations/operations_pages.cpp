/*
 * Builds each operations page behind a plain QWidget pointer, so callers need not include the page
 * classes.
 */
#include "screens/operations/operations_pages.h"

#include "screens/operations/emergency_ops_page.h"
#include "screens/operations/messaging_ops_page.h"

namespace vorn {

QWidget* emergencyOperationsPage(AppState& state)
{
    return new EmergencyOpsPage(state);
}

QWidget* messagingOperationsPage(AppState& state)
{
    return new MessagingOpsPage(state);
}

}  // namespace vorn
