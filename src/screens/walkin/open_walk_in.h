#pragma once

#include "models/registration.h"
#include "screens/walkin/walk_in_model.h"

#include <QCoroTask>

#include <optional>

class QWidget;

namespace vorn {

class AppState;

// Opens the walk-in sheet over `host` and waits for it. When a guest was
// registered, the event offers packages and `host` is still shown, the package
// page follows for that guest. Answers the registration made, if any.
//
//   connect(walkIn, &QAbstractButton::clicked, this,
//           [this] { detach(openWalkInSheet(state(), this, WalkInMode::host), "a walk-in"); });
QCoro::Task<std::optional<Registration>> openWalkInSheet(AppState& state, QWidget* host,
                                                         WalkInMode mode);

// The sheet alone, without the package page (the kiosk's sign-up uses the
// registration itself).
QCoro::Task<std::optional<Registration>> askWalkIn(AppState& state, QWidget* host,
                                                   WalkInMode mode);

}  // namespace vorn
