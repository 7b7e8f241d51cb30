#include "screens/station_seams.h"

#include "screens/placeholder_page.h"

#include <QObject>

namespace vorn::seams {

QWidget* offlineBanner(AppState&)
{
    return nullptr;
}

QWidget* cloudBanner(AppState&)
{
    return nullptr;
}

QWidget* withIdleScreensaver(AppState&, QWidget* page)
{
    return page;
}

QWidget* withConnectionPulse(AppState&, QWidget* page)
{
    return page;
}

QWidget* settingsPage(AppState&)
{
    return new PlaceholderPage(QObject::tr("Settings"), true);
}

QWidget* entitlementsPage(AppState&)
{
    return new PlaceholderPage(QObject::tr("Entitlements"), false);
}

QWidget* stationSearch(AppState&, const QString&)
{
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
