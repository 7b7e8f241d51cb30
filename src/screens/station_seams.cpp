/*
 * Creates the pieces that other screens place, so those screens need not include the classes
 * behind them. The widgets are made without a parent, so the caller has to put them in a layout or
 * otherwise take them over.
 */
#include "screens/station_seams.h"

#include "screens/placeholder_page.h"
#include "screens/settings_screen.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/idle_screensaver.h"
#include "widgets/offline_banner.h"

#include <QObject>

namespace vorn::seams {

QWidget* offlineBanner(AppState& state)
{
    return new OfflineBanner(state);
}

QWidget* cloudBanner(AppState& state)
{
    return new CloudBanner(state);
}

// The caller must place the returned wrapper instead of the page it passed in.
QWidget* withIdleScreensaver(AppState& state, QWidget* page)
{
    return new IdleScreensaver(state, page);
}

QWidget* withConnectionPulse(AppState& state, QWidget* page)
{
    return new ConnectionPulseBorder(state, page);
}

QWidget* settingsPage(AppState& state, StandaloneStore& standalone)
{
    return new SettingsScreen(state, standalone);
}

QWidget* entitlementsPage(AppState&)
{
    return new PlaceholderPage(QObject::tr("Entitlements"), false);
}

QWidget* stationSearch(AppState&, const QString&)
{
    // Null means there is nothing to place, so a caller has to test the result before adding it to
    // a layout.
    return nullptr;
}

QWidget* scheduleStrip(AppState&)
{
    return nullptr;
}

void openCaptureWalkIn(QWidget*, AppState&) {}

QWidget* preBookSection(AppState&, const Registration&)
{
    return nullptr;
}

QWidget* optInsSection(AppState&, const Registration&)
{
    return nullptr;
}

}  // namespace vorn::seams
