#pragma once

class QWidget;

namespace vorn {

class AppState;

// The manager's operations pages, pushed from the settings' operations rows:
// closing blocks of the day's schedule, and sending one customer a message.
QWidget* emergencyOperationsPage(AppState& state);
QWidget* messagingOperationsPage(AppState& state);

}  // namespace vorn
