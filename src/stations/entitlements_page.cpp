/*
 * Puts the entitlements desk on a page of its own under a title bar with a back button; what the
 * desk does stays in the station.
 */
#include "stations/entitlements_page.h"

#include "kit/navigation_bar.h"
#include "stations/entitlements_station.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

EntitlementsPage::EntitlementsPage(AppState& state, QWidget* parent)
    : QWidget(parent),
      bar_(new NavigationBar(tr("Entitlements"))),
      station_(new EntitlementsStation(state))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_->addBackButton();
    layout->addWidget(bar_);
    layout->addWidget(station_, 1);
    // Focus given to the page passes to the station, which in turn hands it to its search field.
    setFocusProxy(station_);
}

void EntitlementsPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

QWidget* entitlementsPage(AppState& state)
{
    return new EntitlementsPage(state);
}

}  // namespace vorn
