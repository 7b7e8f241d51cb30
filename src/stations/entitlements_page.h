#pragma once

class QWidget;

namespace vorn {

class AppState;

// "Entitlements": the entitlements desk as a pushed page with a way back, for the
// overview board's "Entitlements" button.
QWidget* entitlementsPage(AppState& state);

}  // namespace vorn
