#include "screens/station/station_screen.h"

#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/themed_label.h"
#include "platform/appearance.h"
#include "screens/settings/settings_screen.h"
#include "screens/station/disconnected_panel.h"
#include "screens/station/station_backdrop.h"
#include "screens/station/station_registry.h"
#include "screens/station/station_unavailable_page.h"
#include "services/app_state.h"
#include "services/http_client.h"
#include "services/network_util.h"
#include "services/detached.h"
#include "services/theme_images.h"
#include "stations/kiosk_station.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"
#include "widgets/cloud_banner.h"
#include "widgets/connection_pulse.h"
#include "widgets/idle_screensaver.h"
#include "widgets/offline_banner.h"

#include <QImage>
#include <QVBoxLayout>

namespace vorn {

StationScreen::StationScreen(AppState& state, StandaloneStore& standalone, QWidget* parent)
    : QWidget(parent),
      state_(state),
      standalone_(standalone),
      stateGuard_(&state),
      layout_(new QVBoxLayout(this)),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    renderer_->follow(&state_, &AppState::changed);
    renderer_->follow(&state_.themeImages(), &ThemeImages::changed);
    // The idle card of a theme that follows the system changes with it.
    if (Appearance* appearance = state_.platform().appearance) {
        renderer_->follow(appearance, &Appearance::changed);
    }
    render();
}

namespace {

// How many station screens keep this state's polling running. The shell shows a
// new screen before the old one is deleted, so a station screen that comes back
// quickly may start polling before its predecessor goes; only the last one to go
// may stop it.
int countPollingScreens(AppState& state, int change)
{
    static const char* const key = "vornPollingScreens";
    const int count = state.property(key).toInt() + change;
    state.setProperty(key, count);
    return count;
}

}  // namespace

StationScreen::~StationScreen()
{
    // Leaving the station screen ends the polling it started.
    if (pollingStarted_ && stateGuard_ && countPollingScreens(*stateGuard_, -1) == 0) {
        stateGuard_->stopPolling();
    }
}

void StationScreen::showEvent(QShowEvent* event)
{
    // Once: the screen is hidden and shown again while pages cover it, and the
    // polling goes on beneath them.
    if (!pollingStarted_) {
        pollingStarted_ = true;
        countPollingScreens(state_, +1);
        state_.startPolling();
    }
    QWidget::showEvent(event);
}

void StationScreen::renderNow()
{
    renderer_->flush();
}

void StationScreen::render()
{
    const StationFrame frame = stationFrame(state_);
    if (!arranged_ || frame.bare != frame_.bare) {
        arrange(frame.bare);
    }
    frame_ = frame;
    if (frame_.bare) {
        return;
    }
    renderStatus();
    bar_->setTitle(frame_.title);
    offlineIcon_->setVisible(frame_.offlineIcon);
    showStation(state_.stationType());
    panel_->setVisible(frame_.disconnectedPanel);
    if (frame_.disconnectedPanel) {
        panel_->setView(disconnectedPanelView(state_));
    }
    if (station_) {
        station_->setVisible(!frame_.disconnectedPanel);
    }
    showThemeImages();
}

void StationScreen::arrange(bool bare)
{
    if (outer_) {
        outer_->hide();
        outer_->deleteLater();
    }
    arranged_ = true;
    bar_ = nullptr;
    offlineIcon_ = nullptr;
    backdrop_ = nullptr;
    offlineBanner_ = nullptr;
    cloudBanner_ = nullptr;
    idle_ = nullptr;
    pulse_ = nullptr;
    content_ = nullptr;
    panel_ = nullptr;
    station_ = nullptr;
    stationMade_ = false;
    logoKey_ = 0;
    backgroundKey_ = 0;

    if (bare) {
        // The kiosk has its own unattended-screen behaviour and its own way to
        // staff settings.
        outer_ = makeStation(StationType::kiosk);
        if (auto* kiosk = qobject_cast<KioskStation*>(outer_)) {
            connect(kiosk, &KioskStation::settingsRequested, this, &StationScreen::openSettings);
        }
        layout_->addWidget(outer_);
        return;
    }

    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);

    bar_ = new NavigationBar;
    auto* offline = new ThemedLabel(QString(QChar(icons::wifiOff)), TextRole::text,
                                    fonts::icon(22));
    offline->setColor(systemColor(SystemColor::red));
    offline->setAccessibleName(tr("Offline"));
    offline->setAlignment(Qt::AlignCenter);
    offline->setFixedSize(44, 44);
    offlineIcon_ = offline;
    bar_->addLeading(offline);
    IconButton* gear = bar_->addTrailingIcon(icons::settings, tr("Settings"));
    connect(gear, &QAbstractButton::clicked, this, &StationScreen::openSettings);
    pageLayout->addWidget(bar_);

    backdrop_ = new StationBackdrop;
    auto* body = new QVBoxLayout(backdrop_);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    // The banners, in this order, above the station.
    offlineBanner_ = new OfflineBanner;
    connect(offlineBanner_, &OfflineBanner::relaunchRequested, this, [this] { detach(state_.relaunchCore(), "relaunching the Core"); });
    body->addWidget(offlineBanner_);
    cloudBanner_ = new CloudBanner;
    body->addWidget(cloudBanner_);
    panel_ = new DisconnectedPanel(state_);
    body->addWidget(panel_, 1);
    content_ = body;
    pageLayout->addWidget(backdrop_, 1);

    idle_ = new IdleScreensaver(state_.timings(), page);
    pulse_ = new ConnectionPulseBorder(idle_);
    outer_ = pulse_;
    layout_->addWidget(outer_);
}

void StationScreen::renderStatus()
{
    const ConnectionFacts connection = connectionFacts(state_);
    offlineBanner_->setFacts(connection);
    cloudBanner_->setFacts(cloudFacts(state_));
    idle_->setFacts(idleFacts(state_));
    pulse_->setFacts(connection);
}

void StationScreen::showStation(std::optional<StationType> type)
{
    if (stationMade_ && type == stationType_) {
        return;
    }
    if (station_) {
        station_->hide();
        station_->deleteLater();
    }
    stationType_ = type;
    stationMade_ = true;
    station_ = makeStation(type);
    content_->addWidget(station_, 1);
}

QWidget* StationScreen::makeStation(std::optional<StationType> type)
{
    if (!type) {
        return new QWidget;
    }
    if (const StationFactory make = stationFactory(*type)) {
        return make(state_);
    }
    auto* unavailable = new StationUnavailablePage(*type);
    // Alone on the window the page needs a background of its own; in the frame
    // it lies over the theme's.
    unavailable->setAutoFillBackground(*type == StationType::kiosk);
    connect(unavailable, &StationUnavailablePage::settingsRequested, this,
            &StationScreen::openSettings);
    return unavailable;
}

void StationScreen::openSettings()
{
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(new SettingsScreen(state_, standalone_));
    }
}

void StationScreen::showThemeImages()
{
    ThemeImages& images = state_.themeImages();
    images.follow(state_.serverUrl(), state_.effectiveTheme());
    // Only what the service holds is shown; a picture it has not (yet) got shows nothing.
    const QImage logo = images.image(ThemeImages::Kind::logo);
    if (logo.cacheKey() != logoKey_) {
        logoKey_ = logo.cacheKey();
        bar_->setTitleImage(logo.isNull() ? QPixmap() : QPixmap::fromImage(logo));
    }
    const QImage background = images.image(ThemeImages::Kind::background);
    if (background.cacheKey() != backgroundKey_) {
        backgroundKey_ = background.cacheKey();
        backdrop_->setImage(background.isNull() ? QPixmap() : QPixmap::fromImage(background));
    }
}

}  // namespace vorn
