/*
 * Builds the start screen's card and keeps it in step with the application state. Changes of the
 * state, discovery results and the not-found timer all ask the scheduler for a render, which
 * gathers the facts, turns them into one view and sets every widget from it. Button clicks call
 * the state or restart discovery, and their effect comes back through a later render. Two looping
 * clocks move the radar rings and the edge glow apart from that path, and painting copies a cached
 * background before adding the glow. Leaving the screen stops discovery and both timers, once.
 */
#include "screens/start/start_screen.h"

#include "kit/button.h"
#include "kit/cross_fade.h"
#include "kit/kit_style.h"
#include "kit/loop_clock.h"
#include "kit/paint_by_rects.h"
#include "kit/render_scheduler.h"
#include "kit/scroll_view.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "platform/system_info.h"
#include "screens/shell/brand_backdrop.h"
#include "screens/shell/mode_card.h"
#include "screens/start/edge_glow_painter.h"
#include "screens/start/frosted_card.h"
#include "screens/start/start_look.h"
#include "screens/start/start_radar.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHideEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorn {

namespace {

// The rings move across the radar and need a smoother step than the glow, whose
// slow swell repaints a band along every edge of the screen.
constexpr std::chrono::milliseconds kRipple{2400};
// Over a 2.4 s cycle this gives 72 steps.
constexpr int kRippleFramesPerSecond = 30;
// Half of the glow's cycle: the clock is given twice this, 3.2 s, which makes 64 steps at 20 a
// second.
constexpr std::chrono::milliseconds kGlowOneWay{1600};
constexpr int kGlowFramesPerSecond = 20;
constexpr int kGlowColorMs = 600;
constexpr int kImageHeight = 96;
constexpr int kCardPadding = 28;
// The edge glow reaches this far in; only that band changes as it pulses.
constexpr int kEdgeBand = 80;

}  // namespace

using namespace start_look;

// The ring clock starts out null because it belongs to the radar, which exists only once
// buildHeader has run. The state is kept by reference and used again in the destructor, so it must
// outlive the screen.
StartScreen::StartScreen(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      notFoundTimer_(new QTimer(this)),
      retryTimer_(new QTimer(this)),
      ripple_(nullptr),
      glow_(new LoopClock(this, 2 * kGlowOneWay, kGlowFramesPerSecond))
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    layout->setSpacing(16);
    layout->addWidget(buildHeader());

    connecting_ = new Spinner(28);
    connecting_->setColor(white);
    layout->addWidget(connecting_, 0, Qt::AlignHCenter);

    servers_ = new KeyedList<QString>;
    servers_->setSpacing(10);
    layout->addWidget(servers_);
    layout->addWidget(notFound_ = buildNotFound());
    layout->addWidget(connectFailed_ = buildConnectFailed());
    layout->addWidget(pairing_ = new PairingForm(state_, startPhaseColor(StartPhase::pairing)));
    layout->addWidget(stations_ = buildStations());
    layout->addWidget(manualEntry_ =
                          new ManualEntry(state_, startPhaseColor(StartPhase::scanning)));

    changeServer_ = linkButton(tr("Not this server? Change"));
    layout->addWidget(changeServer_, 0, Qt::AlignHCenter);
    connect(changeServer_, &QAbstractButton::clicked, this, [this] { state_.clearServer(); });

    card_ = new FrostedCard(content, state_.timings().startPhaseChange);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 32, 24, 32);
    pageLayout->addStretch(1);
    pageLayout->addWidget(card_, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    auto* scroll = new ScrollView(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The rings spread once every 2.4 s; the edge glow swells and ebbs over 1.6 s each way.
    ripple_ = new LoopClock(radar_, kRipple, kRippleFramesPerSecond);
    connect(ripple_, &LoopClock::ticked, radar_, &StartRadar::setPhase);
    // One turn of the clock covers both the swell and the ebb, so the phase is folded by triangle
    // before it is eased. Only the edge band is repainted for it.
    connect(glow_, &LoopClock::ticked, this, [this](double phase) {
        glowIntensity_ = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(triangle(phase));
        updateEdgeGlow();
    });
    ripple_->start();
    glow_->start();

    // Fires once per scan: the flag it sets stays true until rescan clears it and starts the timer
    // again.
    notFoundTimer_->setSingleShot(true);
    notFoundTimer_->setInterval(state_.timings().notFoundAfter);
    connect(notFoundTimer_, &QTimer::timeout, this, [this] {
        notFoundElapsed_ = true;
        renderer_->request();
    });
    notFoundTimer_->start();
    retryTimer_->setInterval(state_.timings().startRetry);
    // Unlike the not-found timer this one repeats until the screen leaves. A tick does nothing
    // while no server is chosen or the connection already stands.
    connect(retryTimer_, &QTimer::timeout, this, [this] {
        if (state_.serverUrl() && !state_.connected()) {
            detach(state_.retryConnection(), "the connection check");
        }
    });
    retryTimer_->start();

    renderer_->follow(&state_, &AppState::changed);
    connect(&state_.discovery(), &DiscoveryService::results, this, &StartScreen::onDiscovery);
    // The signal connected above only tells of results from now on, so the list known by this
    // moment is read once by hand.
    discovered_ = state_.discovery().currentServers();
    state_.startAutoConnect();
    // Rendered directly rather than requested, so that view() and the widgets hold a real phase as
    // soon as the constructor returns.
    render();
}

StartScreen::~StartScreen()
{
    // The timers are child objects, which the base class deletes only after this body, so they can
    // still be stopped here. If the screen was hidden by the program before, this call does
    // nothing.
    leave();
}

void StartScreen::leave()
{
    // Once only: a screen hidden and deleted later must not stop the browsing of
    // the start screen that may have replaced it meanwhile.
    if (left_) {
        return;
    }
    left_ = true;
    notFoundTimer_->stop();
    retryTimer_->stop();
    state_.discovery().stopDiscovery();
}

QWidget* StartScreen::buildHeader()
{
    auto* image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    image->setFixedHeight(kImageHeight);
    // Without a picture the label stays empty but keeps its fixed height, so the radar below sits
    // in the same place either way.
    if (const QPixmap display = displayImageAtHeight(kImageHeight, devicePixelRatioF());
        !display.isNull()) {
        image->setPixmap(display);
    }
    image->setAccessibleName(tr("VORN Registration"));

    radar_ = new StartRadar;
    connectedLine_ = new ConnectedLine;
    title_ = whiteLabel({}, fonts::sized(26, QFont::Bold));
    subtitle_ = whiteLabel({}, fonts::sized(15), secondary);
    detail_ = whiteLabel({}, fonts::sized(15), errorText);

    auto* header = column({image, radar_, connectedLine_}, 16);
    static_cast<QVBoxLayout*>(header->layout())->setAlignment(radar_, Qt::AlignHCenter);
    header->layout()->addItem(new QSpacerItem(0, 4));
    auto* texts = column({title_, subtitle_, detail_}, 8);
    header->layout()->addWidget(texts);
    return header;
}

QWidget* StartScreen::buildNotFound()
{
    auto* scanAgain = new Button(tr("Scan Again"));
    scanAgain->setTint(startPhaseColor(StartPhase::notFound));
    scanAgain->setIcon(icons::refresh);
    connect(scanAgain, &QAbstractButton::clicked, this, &StartScreen::rescan);
    if (!notesLocalNetworkPermission()) {
        return column({scanAgain}, 12);
    }
    auto* note = whiteLabel(tr("On a Mac, scanning also needs Local Network access. If this app "
                               "isn\u2019t switched on under System Settings \u2192 Privacy & "
                               "Security \u2192 Local Network, scanning always comes back empty."),
                            fonts::sized(13), QColor(255, 255, 255, 0x99));
    auto* settings = linkButton(tr("Open Local Network Settings"));
    connect(settings, &QAbstractButton::clicked, this, [this] {
        // The platform may have no system service; the click then does nothing.
        if (SystemInfo* system = state_.platform().system) {
            openMacLocalNetworkSettings(*system);
        }
    });
    auto* box = column({scanAgain, note, settings}, 12);
    static_cast<QVBoxLayout*>(box->layout())->setAlignment(settings, Qt::AlignHCenter);
    return box;
}

QWidget* StartScreen::buildConnectFailed()
{
    relaunch_ = new Button(tr("Relaunch the Core"));
    relaunch_->setTint(startPhaseColor(StartPhase::connectFailed));
    connect(relaunch_, &QAbstractButton::clicked, this, [this] { detach(state_.relaunchCore(), "relaunching the Core"); });
    retry_ = new Button(tr("Retry Now"));
    connect(retry_, &QAbstractButton::clicked, this, [this] { detach(state_.retryConnection(), "the connection check"); });
    auto* other = linkButton(tr("Choose a different server"));
    connect(other, &QAbstractButton::clicked, this, [this] { state_.clearServer(); });
    return column({relaunch_, retry_, other}, 8);
}

QWidget* StartScreen::buildStations()
{
    QList<QWidget*> rows;
    for (const StationType type : allStationTypes()) {
        auto* row = new ModeCard(stationIcon(type), stationTint, stationLabel(type),
                                 stationDescription(type));
        row->setCardSize(ModeCard::Size::compact);
        connect(row, &QAbstractButton::clicked, this, [this, type] { state_.setStationType(type); });
        // Kept in the order of allStationTypes(), which stationRow relies on to find a row by its
        // type's index.
        stationRows_.append(row);
        rows.append(row);
    }
    return column(rows, 10);
}

void StartScreen::flush()
{
    renderer_->flush();
}

ModeCard* StartScreen::serverRow(const QString& name) const
{
    // The cast holds because renderServers, which makes the rows of this list, creates nothing but
    // ModeCard.
    return static_cast<ModeCard*>(servers_->rowFor(name));
}

ModeCard* StartScreen::stationRow(StationType type) const
{
    // A type that is not in the list has index -1, for which value() gives a null pointer instead
    // of failing.
    return stationRows_.value(allStationTypes().indexOf(type));
}

void StartScreen::onDiscovery(const QList<DiscoveredServer>& servers)
{
    discovered_ = servers;
    renderer_->request();
}

void StartScreen::render()
{
    const StartView next = startView(StartFacts::of(state_, discovered_, notFoundElapsed_));
    // Only a change of phase fades; a new text or colour within a phase appears at once. The first
    // render has nothing to fade from. This must come before view_ is overwritten, as the old
    // phase is needed for the comparison, and before the widgets below change.
    if (rendered_ && next.phase != view_.phase) {
        crossFade(this, state_.timings().startPhaseChange);
    }
    rendered_ = true;
    view_ = next;
    const StartPhase phase = view_.phase;
    const bool choosingStation = phase == StartPhase::pickStation;

    radar_->setVisible(!choosingStation);
    radar_->setLook(view_.color, view_.icon);
    connectedLine_->setVisible(choosingStation);
    connectedLine_->setTarget(view_.connectedTo);
    const Qt::Alignment align = choosingStation ? Qt::AlignLeft : Qt::AlignHCenter;
    title_->setText(view_.title);
    title_->setAlignment(align);
    subtitle_->setText(view_.subtitle);
    subtitle_->setAlignment(align);
    detail_->setText(view_.detail.value_or(QString()));
    detail_->setVisible(view_.detail.has_value());

    connecting_->setVisible(phase == StartPhase::connecting);
    // While picking a server with an empty list the widget is hidden, so it takes no room or
    // spacing in the card.
    servers_->setVisible(phase == StartPhase::pickServer && !discovered_.isEmpty());
    // Runs in every phase, even with the list hidden, so the rows match discovered_ whenever they
    // are shown.
    renderServers();
    notFound_->setVisible(phase == StartPhase::notFound);
    connectFailed_->setVisible(phase == StartPhase::connectFailed);
    renderConnectFailed();
    pairing_->setVisible(phase == StartPhase::pairing);
    pairing_->render();
    stations_->setVisible(choosingStation);
    manualEntry_->setVisible(view_.manualEntry);
    changeServer_->setVisible(phase == StartPhase::pairing || choosingStation);

    // The radial glow glides to the new colour, while the edge glow below takes it at once and
    // needs a full repaint of its own.
    setGlowColor(view_.color);
    if (edgeColor_ != view_.color) {
        edgeColor_ = view_.color;
        update();
    }
}

void StartScreen::renderServers()
{
    // Rows are keyed by the server's name: the second function makes a row for a server, the third
    // updates a row's texts when, say, its port has changed.
    servers_->setItems(
        discovered_, [](const DiscoveredServer& s) { return s.name; },
        [this](const DiscoveredServer& s) {
            auto* row = new ModeCard(icons::wifi, foundTint, s.name,
                                     s.host + QStringLiteral(":") + QString::number(s.port));
            row->setCardSize(ModeCard::Size::compact);
            // The click comes long after this call, so the handler keeps a copy of the name and
            // not the reference to the list's entry.
            const QString name = s.name;
            connect(row, &QAbstractButton::clicked, this, [this, name] {
                // The address is looked up at the click, not when the row was made, so a server
                // that has since moved to another host or port is reached at its latest one. If
                // the name is gone from the list, nothing happens.
                for (const DiscoveredServer& server : discovered_) {
                    if (server.name == name) {
                        detach(state_.setServerUrl(server.baseUrl()), "connecting to a Core");
                        return;
                    }
                }
            });
            return row;
        },
        [](ModeCard* row, const DiscoveredServer& s) {
            return row->setTexts(s.name, s.host + QStringLiteral(":") + QString::number(s.port));
        });
}

void StartScreen::renderConnectFailed()
{
    // Reads view_, so render must have stored the new view first.
    const RelaunchOffer offer = view_.relaunch;
    relaunch_->setVisible(offer != RelaunchOffer::none);
    relaunch_->setText(offer == RelaunchOffer::starting ? tr("Starting the Core\u2026")
                                                        : tr("Relaunch the Core"));
    relaunch_->setEnabled(offer != RelaunchOffer::starting);
    // With a relaunch on offer, retrying is the lesser choice.
    if (offer == RelaunchOffer::none) {
        retry_->setKind(Button::Kind::filled);
        retry_->setTint(view_.color);
    } else {
        retry_->setKind(Button::Kind::plain);
        retry_->setTint(link);
    }
}

void StartScreen::setGlowColor(const QColor& color)
{
    // The first colour is taken as it is, since there is no earlier one to shift from.
    if (!glowColor_.isValid()) {
        glowColor_ = color;
        return;
    }
    // Renders can come often during a shift; without this check each would start the 600 ms again
    // and the colour would lag behind.
    if (glowShift_ && glowShift_->endValue().value<QColor>() == color) {
        return;
    }
    if (!glowShift_ && glowColor_ == color) {
        return;
    }
    // Replaces a shift heading elsewhere. glowColor_ keeps the in-between colour it had reached,
    // so the new shift starts there without a jump. Deleting the old animation also drops its
    // connections, so its finished handler cannot clear the new pointer.
    delete glowShift_;
    glowShift_ = new QVariantAnimation(this);
    glowShift_->setStartValue(glowColor_);
    glowShift_->setEndValue(color);
    glowShift_->setDuration(kGlowColorMs);
    connect(glowShift_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        glowColor_ = v.value<QColor>();
        update();  // the glow reaches well below the middle
    });
    connect(glowShift_, &QVariantAnimation::finished, this, [this] {
        // The animation is still emitting this signal, so it is deleted later, from the event
        // loop. The pointer is cleared at once so that setGlowColor sees no shift running.
        glowShift_->deleteLater();
        glowShift_ = nullptr;
    });
    glowShift_->start();
}

void StartScreen::rescan()
{
    // The running search is stopped before a new one starts, and the flag is cleared before the
    // render, so the wait for "not found" begins afresh.
    state_.discovery().stopDiscovery();
    notFoundElapsed_ = false;
    notFoundTimer_->start();
    state_.startAutoConnect();
    renderer_->request();
}

void StartScreen::updateEdgeGlow()
{
    QRegion band(rect());
    // In a 1000 by 700 window this cuts out the inner 840 by 540. If a side is 160 or shorter the
    // inner rectangle is empty, nothing is cut out and the whole screen is repainted.
    band -= QRegion(rect().adjusted(kEdgeBand, kEdgeBand, -kEdgeBand, -kEdgeBand));
    update(band);
}

void StartScreen::paintEvent(QPaintEvent* event)
{
    // The size is compared in device pixels, so a move to a display with another scale also
    // rebuilds the picture: 1000 by 700 at a ratio of 2 needs 2000 by 1400. During a colour shift
    // each new colour rebuilds it too.
    if (background_.size() != size() * devicePixelRatioF() || backgroundGlow_ != glowColor_) {
        // What lies under the edge glow and the radar, made again only when the
        // size or the phase colour changes: their frames then copy it.
        background_ = QPixmap(size() * devicePixelRatioF());
        // With the ratio set, the drawing below works in the widget's own coordinates. It must be
        // set before the painter opens the pixmap.
        background_.setDevicePixelRatio(devicePixelRatioF());
        backgroundGlow_ = glowColor_;
        QPainter b(&background_);
        b.setRenderHint(QPainter::Antialiasing);
        paintBrandBackdrop(b, rect());
        // A soft glow of the phase colour from the top edge.
        const double reach = std::max(width(), height()) * 0.6;
        // Centred on the top edge, so only its lower half shows: a 1000 by 700 window gets a reach
        // of 600, fading to nothing there.
        QRadialGradient glow(QPointF(width() / 2.0, 0), reach);
        glow.setColorAt(0, kit::withOpacity(glowColor_, 0.10));
        glow.setColorAt(1, kit::withOpacity(glowColor_, 0.0));
        b.fillRect(rect(), glow);
    }
    QPainter p(this);
    const EdgeGlowPainter edge(edgeColor_, glowIntensity_);
    paintByRects(p, event->region(), [&](const QRect&) {
        p.drawPixmap(0, 0, background_);
        edge.paint(p, size());
    });
}

void StartScreen::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, for example when the window is minimised;
    // the screen will be seen again, so discovery and the timers go on.
    if (!event->spontaneous()) {
        leave();  // the shell hides a screen as it replaces it
    }
    QWidget::hideEvent(event);
}

}  // namespace vorn
