/*
 * Builds the start screen's widgets once, all phases together, and then shows, hides and fills
 * them in render(). Changes in AppState, discovery results and the not-found timeout ask the
 * RenderScheduler for a render; render() makes a new StartView from the current facts and applies
 * it. Clicks and entries go the other way, into AppState, whose change signal brings the result
 * back. The pairing busy flag, the open state of the manual entry and the glow animations live in
 * the screen itself. Timers and discovery run until leave(), which a hide by the program or the
 * destructor triggers.
 */
#include "screens/start_screen.h"

#include "services/detached.h"
#include "screens/brand_backdrop.h"
#include "screens/frosted_card.h"
#include "screens/mode_card.h"
#include "screens/start_radar.h"
#include "platform/system_info.h"
#include "services/app_state.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/button.h"
#include "widgets/cross_fade.h"
#include "widgets/edge_glow_painter.h"
#include "widgets/kit_style.h"
#include "widgets/kit_timings.h"
#include "widgets/render_scheduler.h"
#include "widgets/scroll_view.h"
#include "widgets/spinner.h"
#include "widgets/text_field.h"
#include "widgets/themed_label.h"

#include <QGraphicsOpacityEffect>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QRadialGradient>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kRippleMs = 2400;
// Half of a pulse: the edge glow animation runs for twice this, 3200 ms, up and back down.
constexpr int kGlowOneWayMs = 1600;
constexpr int kGlowColorMs = 600;
constexpr int kImageHeight = 96;
constexpr int kCardPadding = 28;
// The edge glow reaches this far in; only that band changes as it pulses.
constexpr int kEdgeBand = 80;

const QColor kWhite(255, 255, 255);
// The fourth value is the alpha: 0xB3 is 179 of 255, so about 70 % white over the card.
const QColor kSecondary(255, 255, 255, 0xB3);
const QColor kLink(0x7D, 0xD3, 0xFC);
const QColor kStationTint(0x38, 0xBD, 0xF8);
const QColor kFoundTint(0x30, 0xD1, 0x58);
const QColor kErrorText(0xFF, 0x8A, 0x80);

// Centres and wraps its text. render() later realigns the title and subtitle to suit the phase;
// other labels made here stay centred. The label has no parent until it is put in a layout.
ThemedLabel* whiteLabel(const QString& text, const QFont& font, const QColor& color = kWhite)
{
    auto* label = new ThemedLabel(text, TextRole::text, font);
    label->setColor(color);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

Button* linkButton(const QString& text)
{
    auto* button = new Button(text, Button::Kind::plain);
    button->setTint(kLink);
    return button;
}

// The main buttons take the phase colour, deepened where white text on the light
// blue would be hard to read.
QColor primaryTint(const QColor& phaseColor)
{
    // Compares colours, not phases: choosing a server, connecting and pairing share the scanning
    // blue, so all of them get the deeper one. Red and green pass through unchanged.
    return phaseColor == startPhaseColor(StartPhase::scanning) ? QColor(0x25, 0x63, 0xEB)
                                                               : phaseColor;
}

// Stacks the parts from top to bottom without outer margins, and the box becomes their parent.
// Without an alignment each part fills the width, which wrapped labels and full-width buttons rely
// on; callers then set an alignment for single parts that should keep their own size.
QWidget* column(QList<QWidget*> parts, int spacing, Qt::Alignment align = {})
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* part : parts) {
        layout->addWidget(part, 0, align);
    }
    return box;
}

// A text input for the dark card: a pale glass field with white text.
class GlassField : public TextField {
public:
    GlassField(const QString& placeholder, InputKind kind, QString extraStyle = {})
        : TextField(placeholder, kind), extraStyle_(std::move(extraStyle))
    {
        // glaze() reads extraStyle_, which the initialiser list has already set. Calling it here
        // styles the field before the first palette change.
        glaze();
        // After the kit's own restyle, which follows the palette.
        connect(&AppPalette::instance(), &AppPalette::changed, this, [this] { glaze(); });
    }

private:
    void glaze()
    {
        // The extra style lands inside the plain QLineEdit rule at %1, so it applies in every
        // state unless the focus or disabled rule overrides the same property.
        setStyleSheet(QStringLiteral(
                          "QLineEdit { background-color: rgba(255, 255, 255, 0.10); color: white;"
                          " border: 1px solid rgba(255, 255, 255, 0.16); border-radius: 12px;"
                          " padding: 0 14px; selection-background-color: #2563EB; %1 }"
                          "QLineEdit:focus { border: 1px solid #38BDF8; }"
                          "QLineEdit:disabled { color: rgba(255, 255, 255, 0.45); }")
                          .arg(extraStyle_));
        QPalette pal = palette();
        pal.setColor(QPalette::PlaceholderText, QColor(255, 255, 255, 0x73));
        setPalette(pal);
    }

    QString extraStyle_;
};

// "✓ Connected" in green and the event's name, cut to one line.
class ConnectedLine : public QWidget {
public:
    // The width may grow or shrink with the card, while the height stays at the 26 pixels of
    // sizeHint().
    ConnectedLine() { setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed); }

    void setTarget(const QString& target)
    {
        if (target != target_) {
            target_ = target;
            // The accessible name carries the full target, since the painted one may be cut.
            setAccessibleName(QObject::tr("Connected") + QStringLiteral(" ") + target_);
            update();
        }
    }

    QSize sizeHint() const override { return {300, 26}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor green = startPhaseColor(StartPhase::pickStation);
        p.setPen(green);
        p.setFont(fonts::icon(20));
        p.drawText(QRect(0, 0, 22, height()), Qt::AlignCenter, QString(QChar(icons::checkCircle)));
        const QFont word = fonts::sized(15, QFont::DemiBold);
        const QString connected = QObject::tr("Connected");
        p.setFont(word);
        p.drawText(QRect(28, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, connected);
        const int left = 28 + kit::textWidth(word, connected) + 8;
        const QFont name = fonts::sized(15);
        p.setFont(name);
        p.setPen(kSecondary);
        p.drawText(QRect(left, 0, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(name).elidedText(target_, Qt::ElideRight, width() - left));
    }

private:
    QString target_;
};

}  // namespace

// Builds all widgets first, then sets up animations and timers, and connects to the state last.
// The AppState is held by reference and used again in the destructor, so it must outlive the
// screen.
StartScreen::StartScreen(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      notFoundTimer_(new QTimer(this)),
      retryTimer_(new QTimer(this)),
      ripple_(new QVariantAnimation(this)),
      glow_(new QVariantAnimation(this))
{
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    layout->setSpacing(16);
    // The order of the addWidget calls is the order on the card. Sections for other phases are
    // hidden by render() and take no room, so the card shrinks to what the phase needs.
    layout->addWidget(buildHeader());

    connecting_ = new Spinner(28);
    connecting_->setColor(kWhite);
    layout->addWidget(connecting_, 0, Qt::AlignHCenter);

    servers_ = new KeyedList<QString>;
    servers_->setSpacing(10);
    layout->addWidget(servers_);
    layout->addWidget(notFound_ = buildNotFound());
    layout->addWidget(connectFailed_ = buildConnectFailed());
    layout->addWidget(pairing_ = buildPairing());
    layout->addWidget(stations_ = buildStations());
    layout->addWidget(manualEntry_ = buildManualEntry());

    changeServer_ = linkButton(tr("Not this server? Change"));
    layout->addWidget(changeServer_, 0, Qt::AlignHCenter);
    connect(changeServer_, &QAbstractButton::clicked, this, [this] { state_.clearServer(); });

    // Given the same duration as the cross-fade in render().
    card_ = new FrostedCard(content, state_.timings().startPhaseChange);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(24, 32, 24, 32);
    // Equal stretches above and below centre the card vertically.
    pageLayout->addStretch(1);
    pageLayout->addWidget(card_, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    auto* scroll = new ScrollView(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The rings spread once every 2.4 s; the edge glow swells and ebbs over 1.6 s each way.
    ripple_->setStartValue(0.0);
    ripple_->setEndValue(1.0);
    ripple_->setDuration(kRippleMs);
    ripple_->setLoopCount(-1);
    connect(ripple_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { radar_->setPhase(v.toDouble()); });
    glow_->setStartValue(0.0);
    glow_->setKeyValueAt(0.5, 1.0);
    glow_->setEndValue(0.0);
    glow_->setDuration(2 * kGlowOneWayMs);
    glow_->setLoopCount(-1);
    connect(glow_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The animation value rises and falls in a straight line, and the sine curve rounds it off
        // at both ends. At 400 ms the value is 0.25 and the intensity about 0.15; at 800 ms both
        // are 0.5; at 1600 ms both are 1.
        glowIntensity_ = QEasingCurve(QEasingCurve::InOutSine).valueForProgress(v.toDouble());
        updateEdgeGlow();
    });

    notFoundTimer_->setSingleShot(true);
    notFoundTimer_->setInterval(state_.timings().notFoundAfter);
    connect(notFoundTimer_, &QTimer::timeout, this, [this] {
        // The flag stays set until rescan() clears it. It may be set in any phase, but startPhase
        // reads it only while auto-connect has neither a server URL nor a discovered server.
        notFoundElapsed_ = true;
        renderer_->request();
    });
    notFoundTimer_->start();
    retryTimer_->setInterval(state_.timings().startRetry);
    connect(retryTimer_, &QTimer::timeout, this, [this] {
        // The timer repeats for as long as the screen is in use, so each tick checks that there is
        // a chosen server and that it is still out of reach.
        if (state_.serverUrl() && !state_.connected()) {
            detach(state_.retryConnection(), "the connection check");
        }
    });
    retryTimer_->start();

    // Connected only now because render() touches every widget built above.
    renderer_->follow(&state_, &AppState::changed);
    connect(&state_.discovery(), &DiscoveryService::results, this, &StartScreen::onDiscovery);
    // The signal reports results from here on; servers already known have to be read once, or they
    // would be missing from the first render.
    discovered_ = state_.discovery().currentServers();
    state_.startAutoConnect();
    // Called directly instead of requested, so view() and the widgets are valid as soon as the
    // constructor returns.
    render();
}

StartScreen::~StartScreen()
{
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
    // Both timers are stopped because their handlers would otherwise go on asking for renders and
    // connection checks from a screen that is no longer in use.
    notFoundTimer_->stop();
    retryTimer_->stop();
    state_.discovery().stopDiscovery();
}

QWidget* StartScreen::buildHeader()
{
    auto* image = new QLabel;
    image->setAlignment(Qt::AlignCenter);
    image->setFixedHeight(kImageHeight);
    const QPixmap& display = displayImage();
    if (!display.isNull()) {
        // Scales to physical pixels and then marks the pixmap with the ratio, so it stays sharp:
        // at a ratio of 2 it is made 192 pixels tall and drawn 96 tall. Without an image the label
        // keeps its height and stays blank.
        const qreal ratio = devicePixelRatioF();
        QPixmap scaled = display.scaledToHeight(qRound(kImageHeight * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        image->setPixmap(scaled);
    }
    image->setAccessibleName(tr("VORN Registration"));

    radar_ = new StartRadar;
    connectedLine_ = new ConnectedLine;
    title_ = whiteLabel({}, fonts::sized(26, QFont::Bold));
    subtitle_ = whiteLabel({}, fonts::sized(15), kSecondary);
    detail_ = whiteLabel({}, fonts::sized(15), kErrorText);

    auto* header = column({image, radar_, connectedLine_}, 16);
    // Only the radar is centred at its own size. The image label and the connected line keep the
    // full width, the latter to leave room for the event's name.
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
    auto* note = whiteLabel(tr("On a Mac, scanning also needs Local Network access. If this app "
                               "isn\u2019t switched on under System Settings \u2192 Privacy & "
                               "Security \u2192 Local Network, scanning always comes back empty."),
                            fonts::sized(13), QColor(255, 255, 255, 0x99));
    auto* settings = linkButton(tr("Open Local Network Settings"));
    connect(settings, &QAbstractButton::clicked, this, [this] {
        // The platform may have no SystemInfo; the link then does nothing.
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
    // Text, visibility and enabled state of this button, and the look of the retry button, are set
    // again on each render by renderConnectFailed().
    relaunch_ = new Button(tr("Relaunch the Core"));
    relaunch_->setTint(startPhaseColor(StartPhase::connectFailed));
    connect(relaunch_, &QAbstractButton::clicked, this, [this] { detach(state_.relaunchCore(), "relaunching the Core"); });
    retry_ = new Button(tr("Retry Now"));
    connect(retry_, &QAbstractButton::clicked, this, [this] { detach(state_.retryConnection(), "the connection check"); });
    auto* other = linkButton(tr("Choose a different server"));
    connect(other, &QAbstractButton::clicked, this, [this] { state_.clearServer(); });
    return column({relaunch_, retry_, other}, 8);
}

QWidget* StartScreen::buildPairing()
{
    // The placeholder shows eight bullets, one for each digit, and the style sets the same bullet
    // (8226 is U+2022) as the mask, so typed digits replace the placeholder without a change of
    // shape.
    code_ = new GlassField(QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022"),
                           InputKind::number,
                           QStringLiteral("lineedit-password-character: 8226;"));
    code_->setEchoMode(QLineEdit::Password);
    // Room for a pasted "1234-5678" or "1234 5678"; the edit keeps the digits.
    code_->setMaxLength(32);
    code_->setAlignment(Qt::AlignCenter);
    QFont codeFont = fonts::sized(30, QFont::DemiBold);
    codeFont.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    code_->setFont(codeFont);
    code_->setMinimumHeight(64);
    code_->setAccessibleName(tr("Pairing code"));
    // textEdited, unlike textChanged, fires for the user's edits only. The setText() in
    // onCodeEdited and the clear() after a failed pairing therefore do not come back here.
    connect(code_, &QLineEdit::textEdited, this, &StartScreen::onCodeEdited);
    connect(code_, &QLineEdit::returnPressed, this, [this] { submitPairing(); });

    deviceName_ = new GlassField(tr("Device name (e.g. Host iPad)"), InputKind::text);
    deviceName_->setAccessibleName(tr("Device name"));
    connect(deviceName_, &QLineEdit::returnPressed, this, [this] { submitPairing(); });

    pairingError_ = whiteLabel({}, fonts::sized(14), kErrorText);
    pair_ = new Button(tr("Pair"));
    pair_->setIcon(icons::lockOpen);
    pair_->setTint(primaryTint(startPhaseColor(StartPhase::pairing)));
    connect(pair_, &QAbstractButton::clicked, this, [this] { submitPairing(); });
    return column({code_, deviceName_, pairingError_, pair_}, 12);
}

QWidget* StartScreen::buildStations()
{
    QList<QWidget*> rows;
    for (const StationType type : allStationTypes()) {
        auto* row = new ModeCard(stationIcon(type), kStationTint, stationLabel(type),
                                 stationDescription(type));
        row->setCardSize(ModeCard::Size::compact);
        connect(row, &QAbstractButton::clicked, this, [this, type] { state_.setStationType(type); });
        // Rows are stored in the order of allStationTypes(), and stationRow() finds them by index
        // in that same list, so the two orders must stay equal.
        stationRows_.append(row);
        rows.append(row);
    }
    return column(rows, 10);
}

QWidget* StartScreen::buildManualEntry()
{
    manualToggle_ = linkButton({});
    connect(manualToggle_, &QAbstractButton::clicked, this,
            [this] { setManualOpen(!manualOpen_); });

    manualPanel_ = new QWidget;
    auto* row = new QHBoxLayout(manualPanel_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    address_ = new GlassField(QStringLiteral("192.168.1.x:8585"), InputKind::text);
    address_->setAccessibleName(tr("Core address"));
    connect(address_, &QLineEdit::returnPressed, this, &StartScreen::connectManually);
    auto* connectButton = new Button(tr("Connect"));
    connectButton->setTint(primaryTint(startPhaseColor(StartPhase::scanning)));
    connect(connectButton, &QAbstractButton::clicked, this, &StartScreen::connectManually);
    row->addWidget(address_, 1);
    row->addWidget(connectButton);
    // Starts hidden to match manualOpen_; from here on only setManualOpen() shows or hides the
    // panel.
    manualPanel_->hide();

    auto* box = column({manualToggle_, manualPanel_}, 10);
    static_cast<QVBoxLayout*>(box->layout())->setAlignment(manualToggle_, Qt::AlignHCenter);
    return box;
}

void StartScreen::flush()
{
    renderer_->flush();
}

ModeCard* StartScreen::serverRow(const QString& name) const
{
    // The cast holds because the factory in renderServers() makes nothing but ModeCards.
    return static_cast<ModeCard*>(servers_->rowFor(name));
}

ModeCard* StartScreen::stationRow(StationType type) const
{
    // A type that is not in the list has index -1, for which QList::value() returns a null pointer
    // instead of failing.
    return stationRows_.value(allStationTypes().indexOf(type));
}

void StartScreen::onDiscovery(const QList<DiscoveredServer>& servers)
{
    discovered_ = servers;
    // Only stores the list and asks for a render, so rows and phase are updated together in
    // render().
    renderer_->request();
}

// Applies the whole view each time instead of tracking what changed, so it can be called at any
// moment and in any phase. Sections are filled even while hidden, which means they are up to date
// when their phase begins.
void StartScreen::render()
{
    const StartView next = startView(StartFacts::of(state_, discovered_, notFoundElapsed_));
    // The first render has nothing to fade from. Later ones fade only between phases, not when a
    // text changes within one. The call comes before any widget is touched, while the old phase is
    // still on screen.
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
    static_cast<ConnectedLine*>(connectedLine_)->setTarget(view_.connectedTo);
    // The station choice is set to the left, in line with the connected line above it; the other
    // phases are centred under the radar.
    const Qt::Alignment align = choosingStation ? Qt::AlignLeft : Qt::AlignHCenter;
    title_->setText(view_.title);
    title_->setAlignment(align);
    subtitle_->setText(view_.subtitle);
    subtitle_->setAlignment(align);
    detail_->setText(view_.detail.value_or(QString()));
    detail_->setVisible(view_.detail.has_value());

    connecting_->setVisible(phase == StartPhase::connecting);
    // With no servers yet, the subtitle says that scanning goes on, and the empty list is left out
    // so that it adds no spacing.
    servers_->setVisible(phase == StartPhase::pickServer && !discovered_.isEmpty());
    renderServers();
    notFound_->setVisible(phase == StartPhase::notFound);
    connectFailed_->setVisible(phase == StartPhase::connectFailed);
    renderConnectFailed();
    pairing_->setVisible(phase == StartPhase::pairing);
    renderPairing();
    stations_->setVisible(choosingStation);
    manualEntry_->setVisible(view_.manualEntry);
    manualToggle_->setText(manualOpen_ ? tr("Hide manual entry") : tr("Enter the address manually"));
    changeServer_->setVisible(phase == StartPhase::pairing || choosingStation);

    setGlowColor(view_.color);
    // The edge colour changes at once, while setGlowColor() moves the radial glow over gradually;
    // they are separate fields for that reason.
    if (edgeColor_ != view_.color) {
        edgeColor_ = view_.color;
        update();
    }
}

void StartScreen::renderServers()
{
    // Rows are keyed by the announced name. The first function gives the key, the second makes a
    // row and the third writes new texts into a row that exists, so a Core whose address changes
    // can keep its row.
    servers_->setItems(
        discovered_, [](const DiscoveredServer& s) { return s.name; },
        [this](const DiscoveredServer& s) {
            auto* row = new ModeCard(icons::wifi, kFoundTint, s.name,
                                     s.host + QStringLiteral(":") + QString::number(s.port));
            row->setCardSize(ModeCard::Size::compact);
            const QString name = s.name;
            connect(row, &QAbstractButton::clicked, this, [this, name] {
                // Looks the server up by name at the time of the click instead of capturing it,
                // because host and port may have changed since the row was made. If it is gone
                // from the list, the click does nothing.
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
    const RelaunchOffer offer = view_.relaunch;
    relaunch_->setVisible(offer != RelaunchOffer::none);
    relaunch_->setText(offer == RelaunchOffer::starting ? tr("Starting the Core\u2026")
                                                        : tr("Relaunch the Core"));
    relaunch_->setEnabled(offer != RelaunchOffer::starting);
    // With a relaunch on offer, retrying is the lesser choice.
    if (offer == RelaunchOffer::none) {
        // As the only main button it takes the phase colour. Kind and tint are both set in each
        // branch, since the same button switches back and forth between the two looks.
        retry_->setKind(Button::Kind::filled);
        retry_->setTint(view_.color);
    } else {
        retry_->setKind(Button::Kind::plain);
        retry_->setTint(kLink);
    }
}

// Also called directly by submitPairing(), because the busy flag is the screen's own and changing
// it does not make AppState signal a change.
void StartScreen::renderPairing()
{
    code_->setEnabled(!pairingBusy_);
    deviceName_->setEnabled(!pairingBusy_);
    pair_->setBusy(pairingBusy_);
    const std::optional<QString> error = state_.pairingError();
    pairingError_->setText(error.value_or(QString()));
    pairingError_->setVisible(error.has_value());
}

void StartScreen::setGlowColor(const QColor& color)
{
    // The first colour is taken over at once, so the screen does not open with a shift from an
    // invalid colour.
    if (!glowColor_.isValid()) {
        glowColor_ = color;
        return;
    }
    // While a shift runs, its target is compared and not the current colour. Renders that keep the
    // phase colour therefore let it run on instead of restarting its 600 ms each time.
    if (glowShift_ && glowShift_->endValue().value<QColor>() == color) {
        return;
    }
    if (!glowShift_ && glowColor_ == color) {
        return;
    }
    // Replaces a shift that was heading elsewhere. glowColor_ holds the last blended colour, and
    // the new one starts there: turning from blue to red and then to green midway goes on from the
    // purple-like mix without a jump.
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
        // Deleted later because this runs inside the animation's own signal. The pointer is
        // cleared at once, so setGlowColor() compares with glowColor_ from then on.
        glowShift_->deleteLater();
        glowShift_ = nullptr;
    });
    glowShift_->start();
}

// Opens or closes the address panel with a fade. The flag and the toggle's text change at once;
// the panel itself is hidden only when the closing fade has ended.
void StartScreen::setManualOpen(bool open)
{
    if (open == manualOpen_) {
        return;
    }
    manualOpen_ = open;
    manualToggle_->setText(open ? tr("Hide manual entry") : tr("Enter the address manually"));
    // A second toggle during a fade turns it round from where it stands; the
    // first fade must not touch the effect that replaces its own.
    double from = open ? 0.0 : 1.0;
    if (manualFade_) {
        if (auto* running = qobject_cast<QGraphicsOpacityEffect*>(manualPanel_->graphicsEffect())) {
            // The opacity has to be read before setGraphicsEffect() below, which deletes the
            // effect it replaces. Closing a panel that has only reached 0.4 then fades from 0.4 to
            // 0 instead of flashing up to 1.
            from = running->opacity();
        }
        manualFade_->stop();
        manualFade_->deleteLater();
    }
    auto* effect = new QGraphicsOpacityEffect(manualPanel_);
    effect->setOpacity(from);
    manualPanel_->setGraphicsEffect(effect);
    if (open) {
        // Shown before the fade and before the focus is set, since a hidden widget cannot take the
        // focus right away.
        manualPanel_->show();
        address_->setFocus(Qt::OtherFocusReason);
    }
    QPointer panel(manualPanel_);
    // Guarded because the effect belongs to the panel and disappears when another effect replaces
    // it or when the panel is deleted; a late step must then do nothing.
    QPointer<QGraphicsOpacityEffect> fading(effect);
    manualFade_ = animateValue(
        manualPanel_, from, open ? 1.0 : 0.0, state_.timings().manualEntryFade,
        QEasingCurve::InOutQuad,
        [fading](double v) {
            if (fading) {
                fading->setOpacity(v);
            }
        },
        [this, panel, open] {
            if (!panel) {
                return;
            }
            // The effect draws through an offscreen picture: only while fading.
            panel->setGraphicsEffect(nullptr);
            // Hides only if the panel is still meant to be closed when the fade ends, so that a
            // reopened panel is not hidden.
            if (!open && !manualOpen_) {
                panel->hide();
            }
        });
}

void StartScreen::rescan()
{
    // Stops the browsing before startAutoConnect() so that the search begins afresh. Clearing the
    // flag takes the phase from notFound back to scanning, and the restarted timer gives the new
    // search its full time. The list needs no clearing, since notFound appears only when it is
    // empty.
    state_.discovery().stopDiscovery();
    notFoundElapsed_ = false;
    notFoundTimer_->start();
    state_.startAutoConnect();
    renderer_->request();
}

void StartScreen::connectManually()
{
    const std::optional<QString> url = manualServerUrl(address_->text());
    // A blank entry is ignored and the field keeps the focus.
    if (!url) {
        return;
    }
    address_->clearFocus();
    detach(state_.setServerUrl(*url), "connecting to a Core");
}

void StartScreen::onCodeEdited(const QString& text)
{
    // The code is eight digits; a hyphen or space typed or pasted among them is dropped.
    const QString digits = pairingCodeInput(text);
    // Written back only when something was dropped, because setText() moves the cursor to the end
    // and would disturb an edit in the middle.
    if (digits != text) {
        code_->setText(digits);
    }
    // The eighth digit sends the code without a button press. A pasted "1234 5678" becomes
    // "12345678" and goes out at once, with whatever the device name field holds at that moment.
    if (pairingCode(digits)) {
        submitPairing();
    }
}

// Sends the code and waits for the answer without blocking the screen. Reached from the eighth
// digit, Enter in either field and the button, so it checks for a full code and a running attempt
// itself; the busy flag allows one attempt at a time.
QCoro::Task<> StartScreen::submitPairing()
{
    const std::optional<QString> code = pairingCode(code_->text());
    if (!code || pairingBusy_) {
        co_return;
    }
    code_->clearFocus();
    pairingBusy_ = true;
    renderPairing();
    // The screen may be deleted while the Core is answering. Nothing of it, members included, may
    // be touched after the co_await until this pointer has been checked.
    QPointer alive(this);
    const bool paired = co_await state_.pair(*code, deviceName_->text());
    if (!alive) {
        co_return;
    }
    pairingBusy_ = false;
    if (!paired) {
        // The Core's reason is shown from the state; a fresh code goes in an empty field.
        code_->clear();
    }
    renderPairing();
    if (!paired) {
        // Must follow renderPairing(), which enables the field again: a disabled field does not
        // accept the focus.
        code_->setFocus(Qt::OtherFocusReason);
    }
}

void StartScreen::updateEdgeGlow()
{
    QRegion band(rect());
    // Leaves out the middle, where the pulse draws nothing: at 1000 by 700 the inner 840 by 540
    // are not repainted on each animation step. If a side is 160 or less, the inner rectangle is
    // empty and the whole screen is updated.
    band -= QRegion(rect().adjusted(kEdgeBand, kEdgeBand, -kEdgeBand, -kEdgeBand));
    update(band);
}

void StartScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painted from back to front: the opaque parts first, then the two translucent glows over
    // them, so this order has to stay.
    paintBrandBackdrop(p, rect());
    // A soft glow of the phase colour from the top edge.
    const double reach = std::max(width(), height()) * 0.6;
    // Centred on the middle of the top edge. The reach is 60 % of the longer side, so 600 pixels
    // on a screen of 1000 by 700, fading to nothing there.
    QRadialGradient glow(QPointF(width() / 2.0, 0), reach);
    glow.setColorAt(0, kit::withOpacity(glowColor_, 0.10));
    glow.setColorAt(1, kit::withOpacity(glowColor_, 0.0));
    p.fillRect(rect(), glow);
    EdgeGlowPainter(edgeColor_, glowIntensity_).paint(p, size());
}

void StartScreen::showEvent(QShowEvent* event)
{
    // The animations run only while the screen is visible; the constructor sets them up but does
    // not start them.
    ripple_->start();
    glow_->start();
    QWidget::showEvent(event);
}

void StartScreen::hideEvent(QHideEvent* event)
{
    ripple_->stop();
    glow_->stop();
    // A spontaneous hide comes from the window system, as when the window is minimised, and only
    // pauses the animations. Any other hide ends the screen's work: showEvent() restarts the
    // animations, but not the timers or the discovery stopped by leave().
    if (!event->spontaneous()) {
        leave();  // the shell hides a screen as it replaces it
    }
    QWidget::hideEvent(event);
}

}  // namespace vorn
