/*
 * Keeps the screen in step with AppState: changes to the state or the theme images reach render
 * through the scheduler, and render works out a StationFrame and applies it to the widgets.
 * arrange has to come first, as it creates the bar, backdrop, panel and layout that the later
 * steps use; showStation then swaps the station and showThemeImages fills in the pictures. The
 * first show starts the polling, and a count stored on the AppState lets overlapping screens share
 * it.
 */
#include "screens/station_screen.h"

#include "services/detached.h"
#include "screens/placeholder_screen.h"
#include "screens/station_seams.h"
#include "services/app_state.h"
#include "services/theme_images.h"
#include "stations/camera_station.h"
#include "stations/checkout_station.h"
#include "stations/elf_station.h"
#include "stations/overview_station.h"
#include "stations/preview_station.h"
#include "stations/santa_station.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"
#include "widgets/button.h"
#include "widgets/icon_button.h"
#include "widgets/navigation_bar.h"
#include "widgets/navigator.h"
#include "widgets/render_scheduler.h"
#include "widgets/spinner.h"
#include "widgets/themed_label.h"

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

// --- StationBackdrop ------------------------------------------------------------------

StationBackdrop::StationBackdrop(QWidget* parent) : QWidget(parent)
{
    // The background colour is read while painting, so a repaint is enough after a palette change
    // and the scaled picture can stay.
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] { update(); });
}

void StationBackdrop::setImage(const QPixmap& image)
{
    image_ = image;
    // Dropping the scaled copy makes the next paint cut a new one; otherwise the old picture would
    // stay until a resize.
    scaled_ = QPixmap();
    update();
}

void StationBackdrop::resizeEvent(QResizeEvent* event)
{
    scaled_ = QPixmap();
    QWidget::resizeEvent(event);
}

void StationBackdrop::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The colour goes down first, so it shows where there is no picture and through a picture's
    // transparent parts.
    p.fillRect(rect(), AppPalette::current().bg);
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    if (scaled_.isNull()) {
        // Scaled once per size: cover the area, keep the proportions, cut what
        // overflows evenly on both sides.
        const qreal ratio = devicePixelRatioF();
        // The work is done in device pixels to stay sharp on dense displays. A widget of 800 x 600
        // at ratio 2 gives a target of 1600 x 1200; a 1000 x 1000 image then grows to 1600 x 1600,
        // and the copy below starts at y = (1600 - 1200) / 2 = 200.
        const QSize target = size() * ratio;
        const QPixmap cover =
            image_.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        scaled_ = cover.copy((cover.width() - target.width()) / 2,
                             (cover.height() - target.height()) / 2, target.width(),
                             target.height());
        // Without the ratio the copy would be drawn at its pixel size, twice too large at ratio 2.
        scaled_.setDevicePixelRatio(ratio);
    }
    p.drawPixmap(0, 0, scaled_);
}

// --- DisconnectedPanel ----------------------------------------------------------------

DisconnectedPanel::DisconnectedPanel(AppState& state, QWidget* parent)
    : QWidget(parent),
      message_(new ThemedLabel({}, TextRole::secondary, fonts::sized(17, QFont::DemiBold))),
      spinner_(new Spinner(24)),
      relaunch_(new Button(tr("Relaunch Core"), Button::Kind::filled)),
      retry_(new Button(tr("Retry"), Button::Kind::tinted))
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    column->addStretch(1);
    auto* icon = new ThemedLabel(QString(QChar(icons::wifiOff)), TextRole::secondary,
                                 fonts::icon(48));
    icon->setAlignment(Qt::AlignCenter);
    icon->setAccessibleName(tr("Offline"));
    column->addWidget(icon);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    column->addWidget(message_);
    column->addWidget(spinner_, 0, Qt::AlignHCenter);
    column->addWidget(relaunch_, 0, Qt::AlignHCenter);
    column->addWidget(retry_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Both wait for setView to decide. "Retry" is left visible in every view.
    spinner_->hide();
    relaunch_->hide();

    // The buttons capture the state by reference, so it has to outlive the panel. The click hands
    // the task to detach and returns without waiting for the result.
    connect(relaunch_, &QAbstractButton::clicked, this, [&state] { detach(state.relaunchCore(), "relaunching the Core"); });
    connect(retry_, &QAbstractButton::clicked, this, [&state] { detach(state.loadData(), "the data poll"); });
}

void DisconnectedPanel::setView(const DisconnectedPanelView& view)
{
    message_->setText(view.message);
    // disconnectedPanelView offers a relaunch only while none is running, so the spinner and the
    // button do not appear together.
    spinner_->setVisible(view.relaunching);
    relaunch_->setVisible(view.offerRelaunch);
}

// --- StationScreen --------------------------------------------------------------------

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
    // A picture that arrives after the frame was drawn gets on screen through this signal, since
    // render asks for the images again.
    renderer_->follow(&state_.themeImages(), &ThemeImages::changed);
    // Rendered directly once, so the widgets and frame() are in place when the constructor
    // returns.
    render();
}

namespace {

// How many station screens keep this state's polling running. The shell shows a
// new screen before the old one is deleted, so a station screen that comes back
// quickly may start polling before its predecessor goes; only the last one to go
// may stop it.
int countPollingScreens(AppState& state, int change)
{
    // The count is a dynamic property of the state itself, so screens on the same state share it.
    // Before the first screen it is unset and reads as 0.
    static const char* const key = "vornPollingScreens";
    const int count = state.property(key).toInt() + change;
    state.setProperty(key, count);
    return count;
}

}  // namespace

// The count is lowered only by a screen that raised it, and only while the state still exists. Say
// screen A polls (1) and B is shown (2): deleting A leaves 1 and the polling goes on, deleting B
// leaves 0 and stops it.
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
    // arranged_ forces the first build: a default frame_ is not bare, so a first framed result
    // would look unchanged and nothing would be created. The comparison needs the previous frame,
    // hence frame_ is replaced afterwards.
    if (!arranged_ || frame.bare != frame_.bare) {
        arrange(frame.bare);
    }
    frame_ = frame;
    if (frame_.bare) {
        // In the bare arrangement the bar, icon, panel and backdrop are null, so nothing below may
        // run.
        return;
    }
    bar_->setTitle(frame_.title);
    offlineIcon_->setVisible(frame_.offlineIcon);
    // The station is made even while the panel stands in for it, and is merely hidden further
    // down. Losing and regaining the connection therefore keeps the same widget and what it holds.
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

// Replaces everything the layout holds. The pointers into the old page are cleared together,
// because its widgets are about to be deleted and render would otherwise go on using them.
void StationScreen::arrange(bool bare)
{
    if (outer_) {
        // Hidden at once so that it takes no room beside its successor; the deletion itself waits
        // for the event loop.
        outer_->hide();
        outer_->deleteLater();
    }
    arranged_ = true;
    bar_ = nullptr;
    offlineIcon_ = nullptr;
    backdrop_ = nullptr;
    content_ = nullptr;
    panel_ = nullptr;
    station_ = nullptr;
    // Makes showStation build a station for the new page even if the type is the same as before.
    stationMade_ = false;
    // 0 is the cache key of a null image, which matches a new bar and backdrop without pictures.
    // An image already loaded has another key and is therefore set again.
    logoKey_ = 0;
    backgroundKey_ = 0;

    if (bare) {
        // The kiosk has its own unattended-screen behaviour and its own way to
        // staff settings.
        outer_ = makeStation(StationType::kiosk);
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
    // The banners' places, in this order, above the station.
    for (QWidget* banner : {seams::offlineBanner(state_), seams::cloudBanner(state_)}) {
        // A seam may answer null for a banner that is not there; its place is then left out.
        if (banner) {
            body->addWidget(banner);
        }
    }
    panel_ = new DisconnectedPanel(state_);
    body->addWidget(panel_, 1);
    // Kept so that showStation can append the station below the banners and the panel. Panel and
    // station both have stretch 1, but one of them is hidden, so the other gets the whole
    // remaining height.
    content_ = body;
    pageLayout->addWidget(backdrop_, 1);

    // Wrapped from the inside out: the page, then the screensaver, then the pulse border. outer_
    // is the outermost one, which is what the layout holds and the next arrange removes.
    outer_ = seams::withConnectionPulse(state_, seams::withIdleScreensaver(state_, page));
    layout_->addWidget(outer_);
}

void StationScreen::showStation(std::optional<StationType> type)
{
    // The type alone is not enough: with no type known yet it equals the initial empty
    // stationType_, and no widget would ever be made.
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
        // An empty widget stands in while the type is unknown, so callers get a real widget to
        // place and show.
        return new QWidget;
    }
    // There is no default case, so a compiler that warns about unhandled enumerators points here
    // when a station type is added.
    switch (*type) {
        case StationType::elf:
            return new ElfStation(state_);
        case StationType::camera:
            return new CameraStation(state_);
        case StationType::preview:
            return new PreviewStation(state_);
        case StationType::checkout:
            return new CheckoutStation(state_);
        case StationType::santa:
            return new SantaStation(state_);
        case StationType::overview:
            return new OverviewStation(state_);
        // Built elsewhere; each stands here by its name until it is.
        case StationType::host:
        case StationType::kiosk:
        case StationType::entitlements:
        case StationType::customerData:
            break;
    }
    auto* placeholder = new PlaceholderScreen(stationLabel(*type));
    // The kiosk stands without the backdrop and has to fill its own background; the other
    // placeholders let the backdrop show through.
    placeholder->setAutoFillBackground(*type == StationType::kiosk);
    return placeholder;
}

void StationScreen::openSettings()
{
    // The page is created only once a navigator is found, so no page is left without an owner when
    // there is none.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(seams::settingsPage(state_, standalone_));
    }
}

void StationScreen::showThemeImages()
{
    ThemeImages& images = state_.themeImages();
    // The service must know the current address and theme before it is asked for pictures below.
    images.follow(state_.serverUrl(), state_.effectiveTheme());
    // Only what the service holds is shown; a picture it has not (yet) got shows nothing.
    const QImage logo = images.image(ThemeImages::Kind::logo);
    // Comparing keys spares the conversion on renders that change no picture. For the background
    // it also preserves the backdrop's scaled copy, which setImage throws away.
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
