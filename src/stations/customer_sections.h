#pragma once

#include "models/registration.h"
#include "widgets/order_sections.h"

#include <QList>

class QWidget;

namespace vorn {

class AppState;

// The order sections' hooks on the app's state: its backend, the package page,
// and a refresh of every list after a change.
OrderSectionHooks orderSectionHooks(AppState& state);

// The sections a customer's detail page shows below the details: the pre-booked
// items while the catalog is available, then the opt-ins.
//
//   navigator->push(new CustomerDetailSheet(r, actions, customerSections(state, r)));
QList<QWidget*> customerSections(AppState& state, const Registration& registration);

}  // namespace vorn
