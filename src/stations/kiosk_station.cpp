/*
 * Runs the self check-in screen as four phases held in `kiosk_`: idle, entry, results and
 * confirmation. Touches, keys and timers change that state, and renderPhase then shows the
 * matching page, so a change has to be followed by a render. Searching, checking in, signing up
 * and leaving are coroutines that look after each wait whether the station still exists. Staff
 * leave by repeated taps in a hidden corner or beside the idle card, followed by a PIN, or by a
 * long press and a question when no PIN can be checked. While shown, the station also holds its
 * window full screen.
 */
#include "stations/kiosk_station.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/hairline.h"
#include "kit/loop_clock.h"
#include "kit/render_scheduler.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/spinner.h"
#include "kit/tappable.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "models/cloud_status.h"
#include "platform/window_control.h"
#include "screens/walkin/open_walk_in.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "services/local_api_service.h"
#include "services/timed_requests.h"
#include "stations/kiosk_pieces.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"
#include "widgets/kiosk_cloud_notice.h"
#include "widgets/pin_entry_sheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <QStackedLayout>

#include <functional>

namespace vorn {

namespace {

constexpr int exitCorner = 72;
constexpr int cardWidth = 560;

// The idle screen around the card: it draws the card's glow, and a tap beside
// the card counts toward the staff exit.
class IdlePage : public QWidget {
public:
    // The card and the eased value are taken by reference: buildIdle makes this page before the
    // card, and the value changes with each tick of the station's clock.
    IdlePage(KioskIdleCard*& card, const double& eased, std::function<void()> tappedBeside)
        : card_(card), eased_(eased), tappedBeside_(std::move(tappedBeside))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!card_) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        card_->paintGlow(p, QRectF(card_->geometry()), eased_);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepting the press keeps it from travelling on to the parent widgets.
        event->accept();
        tappedBeside_();
    }

private:
    KioskIdleCard*& card_;
    const double& eased_;
    std::function<void()> tappedBeside_;
};

// The whole confirmation: a tap anywhere, Return or Space goes back to idle.
class ConfirmPage : public Tappable {
protected:
    void paintEvent(QPaintEvent*) override {}
};

// The invisible corner that counts the staff exit taps. It draws nothing and
// takes no keyboard focus, so guests neither see nor tab onto it.
class ExitArea : public QAbstractButton {
public:
    ExitArea()
    {
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(exitCorner, exitCorner);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};

ThemedLabel* centredLabel(const QString& text, TextRole role, const QFont& font)
{
    auto* label = new ThemedLabel(text, role, font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A page holding `card` centred, at most `cardWidth` wide.
QWidget* centredCard(QWidget* card)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The stretch of 100 against 1 on either side gives the card nearly the whole width until it
    // reaches its maximum; what is left over then goes to the two sides in equal parts and centres
    // it.
    card->setMaximumWidth(cardWidth);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(card, 100);
    row->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);
    return page;
}

QVBoxLayout* cardColumn(QWidget* card)
{
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(36, 32, 36, 28);
    column->setSpacing(12);
    return column;
}

// Where leaving the kiosk is offered after a confirmed PIN: only with a backend
// that can check one.
bool checksPins(const std::shared_ptr<Backend>& api)
{
    // No backend at all counts as unable to check, so exit() then takes the press-and-hold way
    // too.
    return api && !std::dynamic_pointer_cast<LocalApiService>(api);
}

}  // namespace

KioskStation::KioskStation(AppState& state, QWidget* parent)
    : KioskStation(state, KioskTimings{}, parent)
{
}

KioskStation::KioskStation(AppState& state, KioskTimings timings, QWidget* parent)
    : QWidget(parent),
      state_(state),
      anim_(new LoopClock(this, 2 * Millis(5s), 24)),
      window_(state.platform().window),
      renderer_(new RenderScheduler([this] { renderState(); }, this))
{
    setAccessibleName(tr("Self Check-In"));
    // Starting a running single-shot timer begins its time anew; that is how a touch or a key puts
    // off the return to idle.
    resetTimer_.setSingleShot(true);
    resetTimer_.setInterval(timings.inactivity);
    connect(&resetTimer_, &QTimer::timeout, this, &KioskStation::goIdle);
    confirmTimer_.setSingleShot(true);
    confirmTimer_.setInterval(timings.confirm);
    connect(&confirmTimer_, &QTimer::timeout, this, &KioskStation::goIdle);
    exitTapTimer_.setSingleShot(true);
    exitTapTimer_.setInterval(timings.exitTap);
    // Too long a pause after a tap forgets the taps made so far. The same timer limits how long an
    // armed corner waits for its press to begin.
    connect(&exitTapTimer_, &QTimer::timeout, this, [this] {
        exitTaps_.clear();
        holdArmed_ = false;
    });
    holdTimer_.setSingleShot(true);
    holdTimer_.setInterval(timings.exitHold);
    // The question appears while the finger is still down, as soon as the hold has lasted long
    // enough.
    connect(&holdTimer_, &QTimer::timeout, this,
            [this] { detach(confirmLeaving(), "leaving the kiosk"); });

    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    // The pages have to be built before the first renderState and renderPhase below, which write
    // into their labels and boxes.
    idlePage_ = buildIdle();
    entryPage_ = buildEntry();
    resultsPage_ = buildResults();
    confirmPage_ = buildConfirm();
    for (QWidget* page : {idlePage_, entryPage_, resultsPage_, confirmPage_}) {
        pages_->addWidget(page);
    }

    exitArea_ = new ExitArea;
    exitArea_->setParent(this);
    exitArea_->setAccessibleName(tr("Staff Access"));
    exitArea_->move(0, 0);
    exitArea_->raise();
    connect(exitArea_, &QAbstractButton::clicked, this, &KioskStation::onExitTap);
    // A press starts the hold only once exit() has armed the corner; until then it is an ordinary
    // tap and counts through `clicked`. As `clicked` comes after the release, the tap that arms
    // the corner can't itself become the hold.
    connect(exitArea_, &QAbstractButton::pressed, this, [this] {
        if (holdArmed_) {
            holdTimer_.start();
        }
    });
    connect(exitArea_, &QAbstractButton::released, this, [this] {
        // Let go too soon: the taps must be made again.
        if (holdTimer_.isActive()) {
            holdTimer_.stop();
            holdArmed_ = false;
        }
    });

    // A touch or a key anywhere on the entry or results phase keeps the kiosk awake.
    qApp->installEventFilter(this);

    // One repaint serves both moving parts: the station draws its backdrop and the idle page above
    // it draws the glow, each from `eased_`.
    connect(anim_, &LoopClock::ticked, this, [this](double phase) {
        eased_ = kioskEase(phase);
        update();
    });
    anim_->start();

    renderer_->follow(&state_, &AppState::changed);
    renderState();
    renderPhase();
}

KioskStation::~KioskStation()
{
    qApp->removeEventFilter(this);
    // A station destroyed while still shown gets no hideEvent of its own any more, so the
    // full-screen hold is given back here.
    holdWindow(false);
}

QWidget* KioskStation::buildIdle()
{
    // The page only keeps a reference to `idleCard_`, which is assigned on the next line. A tap
    // beside the card goes the same way as one in the corner.
    auto* page = new IdlePage(idleCard_, eased_, [this] { onExitTap(); });
    idleCard_ = new KioskIdleCard;
    connect(idleCard_, &QAbstractButton::clicked, this, &KioskStation::goEntry);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(idleCard_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return page;
}

QWidget* KioskStation::buildEntry()
{
    auto* card = new RoundedPanel(RoundedPanel::Fill::panel, 28);
    QVBoxLayout* column = cardColumn(card);
    column->setSpacing(0);
    column->addWidget(centredLabel(tr("Find your reservation"), TextRole::heading,
                                   fonts::sized(30, QFont::Bold)));
    column->addSpacing(6);
    column->addWidget(centredLabel(tr("Enter your name, email, phone, or booking code"),
                                   TextRole::secondary, fonts::sized(16)));
    notice_ = new KioskCloudNotice;
    column->addWidget(notice_);
    column->addSpacing(20);

    field_ = new TextField(tr("Name, email, phone, or code"), InputKind::text);
    field_->setAccessibleName(tr("Name, email, phone, or code"));
    field_->setFont(fonts::sized(20));
    field_->setMinimumHeight(56);
    field_->setInputMethodHints(field_->inputMethodHints() | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase);
    // textEdited reports only the guest's own edits, so the clear() in goIdle does not start the
    // timer again. It also covers text from an input method, which need not bring a key press for
    // eventFilter to see.
    connect(field_, &QLineEdit::textEdited, this, &KioskStation::armResetTimer);
    connect(field_, &QLineEdit::returnPressed, this,
            [this] { detach(search(), "a kiosk search"); });
    column->addWidget(field_);
    column->addSpacing(14);

    find_ = new Button(tr("Find My Reservation"), Button::Kind::filled);
    find_->setIcon(icons::search);
    connect(find_, &QAbstractButton::clicked, this, [this] { detach(search(), "a kiosk search"); });
    column->addWidget(find_);
    column->addSpacing(22);
    column->addWidget(new Hairline);
    column->addSpacing(18);
    column->addWidget(centredLabel(tr("Don't have a reservation?"), TextRole::secondary,
                                   fonts::sized(16)));
    column->addSpacing(10);
    signUp_ = new Button(tr("Sign Up Now"), Button::Kind::tinted);
    signUp_->setIcon(icons::personAdd);
    connect(signUp_, &QAbstractButton::clicked, this, [this] { detach(signUp(), "a kiosk sign-up"); });
    column->addWidget(signUp_);
    column->addSpacing(8);
    cancel_ = new Button(tr("Cancel"), Button::Kind::plain);
    connect(cancel_, &QAbstractButton::clicked, this, &KioskStation::goIdle);
    column->addWidget(cancel_);
    return centredCard(card);
}

QWidget* KioskStation::buildResults()
{
    auto* card = new RoundedPanel(RoundedPanel::Fill::panel, 28);
    QVBoxLayout* column = cardColumn(card);
    resultsTitle_ = centredLabel({}, TextRole::heading, fonts::sized(26, QFont::Bold));
    column->addWidget(resultsTitle_);
    column->addSpacing(6);

    // The spinner, the refusal, the rows and the empty answer share one column; renderResults
    // shows the one that fits.
    spinner_ = new Spinner(44);
    spinner_->setAccessibleName(tr("Looking you up…"));
    column->addWidget(spinner_, 0, Qt::AlignHCenter);

    refusedBox_ = new QWidget;
    auto* refused = new QVBoxLayout(refusedBox_);
    refused->setContentsMargins(0, 0, 0, 0);
    refused->setSpacing(12);
    refusedText_ = centredLabel(
        tr("We can’t check online bookings right now, so your reservation may still be "
           "there. A host can check you in from your confirmation email."),
        TextRole::text, fonts::sized(17));
    refused->addWidget(refusedText_);
    refused->addSpacing(6);
    refused->addWidget(new Hairline);
    refused->addSpacing(6);
    refused->addWidget(
        centredLabel(tr("Don't have a reservation?"), TextRole::secondary, fonts::sized(16)));
    refusedSignUp_ = new Button(tr("Sign Up Now"), Button::Kind::tinted);
    refusedSignUp_->setIcon(icons::personAdd);
    connect(refusedSignUp_, &QAbstractButton::clicked, this,
            [this] { detach(signUp(), "a kiosk sign-up"); });
    refused->addWidget(refusedSignUp_);
    column->addWidget(refusedBox_);

    auto* rowsContent = new QWidget;
    rows_ = new QVBoxLayout(rowsContent);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(10);
    auto* scroll = new ScrollView(rowsContent);
    // The list is as tall as its rows and begins to scroll at 520 pixels, so a few matches leave
    // no empty space and many do not push the Back button away.
    scroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    scroll->setMaximumHeight(520);
    rowsBox_ = scroll;
    column->addWidget(rowsBox_);

    nothingBox_ = new QWidget;
    auto* nothing = new QVBoxLayout(nothingBox_);
    nothing->setContentsMargins(0, 0, 0, 0);
    nothing->setSpacing(16);
    nothingText_ = centredLabel(tr("We couldn't find a reservation for that."),
                                TextRole::secondary, fonts::sized(17));
    nothing->addWidget(nothingText_);
    signUpInstead_ = new Button(tr("Sign Up Instead"), Button::Kind::filled);
    signUpInstead_->setIcon(icons::personAdd);
    connect(signUpInstead_, &QAbstractButton::clicked, this,
            [this] { detach(signUp(), "a kiosk sign-up"); });
    nothing->addWidget(signUpInstead_);
    column->addWidget(nothingBox_);

    column->addSpacing(4);
    back_ = new Button(tr("Back"), Button::Kind::plain);
    connect(back_, &QAbstractButton::clicked, this, &KioskStation::goEntry);
    column->addWidget(back_);
    return centredCard(card);
}

QWidget* KioskStation::buildConfirm()
{
    auto* page = new ConfirmPage;
    connect(page, &QAbstractButton::clicked, this, &KioskStation::goIdle);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(48, 48, 48, 48);
    column->setSpacing(18);
    column->addStretch(1);
    auto* check = centredLabel(QString(QChar(icons::checkCircle)), TextRole::text, fonts::icon(110));
    check->setColor(systemColor(SystemColor::green));
    column->addWidget(check);
    confirmTitle_ = centredLabel({}, TextRole::heading, fonts::sized(40, QFont::Bold));
    column->addWidget(confirmTitle_);
    confirmMessage_ = centredLabel({}, TextRole::secondary, fonts::sized(20));
    column->addWidget(confirmMessage_);
    column->addStretch(1);
    // The labels cover much of the page; letting the mouse through makes a tap on the text count
    // as a tap on the page.
    for (QWidget* label : page->findChildren<QWidget*>()) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return page;
}

void KioskStation::renderNow()
{
    renderer_->flush();
}

bool KioskStation::animating() const
{
    return anim_->isTicking();
}

QString KioskStation::resultsMessage() const
{
    // isHidden asks for the box's own flag and not whether it can be seen, so the answer holds
    // even while another page is in front. With the spinner or the rows showing, the text is
    // empty.
    if (!refusedBox_->isHidden()) {
        return refusedText_->text();
    }
    if (!nothingBox_->isHidden()) {
        return nothingText_->text();
    }
    return {};
}

void KioskStation::renderState()
{
    // Only what depends on the application's state is renewed here; the phase and the results have
    // their own renders, so a poll of the data does not disturb a guest's search.
    idleCard_->setWelcome(welcomeLine(state_.displayEventName()));
    notice_->setFacts(CloudFacts{.station = StationType::kiosk, .warning = state_.cloudWarning()});
}

void KioskStation::renderPhase()
{
    QWidget* page = idlePage_;
    switch (kiosk_.phase) {
        case KioskPhase::idle:
            page = idlePage_;
            break;
        case KioskPhase::entry:
            page = entryPage_;
            break;
        case KioskPhase::results:
            page = resultsPage_;
            break;
        case KioskPhase::confirm:
            page = confirmPage_;
            break;
    }
    // Compared before the switch, because afterwards the two are always equal. The result decides
    // whether the focus moves.
    const bool changed = pages_->currentWidget() != page;
    pages_->setCurrentWidget(page);
    renderResults();
    confirmTitle_->setText(confirmTitle(kiosk_.confirmName));
    confirmMessage_->setText(kiosk_.confirmMessage);
    confirmPage_->setAccessibleName(confirmTitle_->text());
    confirmPage_->setAccessibleDescription(kiosk_.confirmMessage);
    // The stacked layout raises the page it switches to, which would cover the exit corner.
    exitArea_->raise();
    // A render within the same phase, such as the spinner giving way to the rows, leaves the focus
    // where the guest has it.
    if (!changed) {
        return;
    }
    switch (kiosk_.phase) {
        case KioskPhase::idle:
            idleCard_->setFocus(Qt::OtherFocusReason);
            break;
        case KioskPhase::entry:
            field_->setFocus(Qt::OtherFocusReason);
            break;
        case KioskPhase::results:
            back_->setFocus(Qt::OtherFocusReason);
            break;
        case KioskPhase::confirm:
            confirmPage_->setFocus(Qt::OtherFocusReason);
            break;
    }
}

void KioskStation::renderResults()
{
    const KioskResultsView view = resultsView(kiosk_);
    resultsTitle_->setText(view.title);
    using Body = KioskResultsView::Body;
    spinner_->setVisible(view.body == Body::spinner);
    refusedBox_->setVisible(view.body == Body::refused);
    nothingBox_->setVisible(view.body == Body::nothingFound);
    rowsBox_->setVisible(view.body == Body::rows);

    QList<KioskMatch> shown;
    for (const KioskMatchTile* tile : tiles_) {
        shown.append(tile->match());
    }
    // Tiles are made anew only when the matches differ. A render that merely locks or unlocks them
    // keeps the same widgets, and with them their order and state.
    if (shown != kiosk_.matches) {
        for (KioskMatchTile* tile : tiles_) {
            // deleteLater waits for the event loop, so the old rows are hidden at once to keep
            // them from standing beside the new ones.
            tile->hide();
            tile->deleteLater();
        }
        tiles_.clear();
        for (const KioskMatch& match : kiosk_.matches) {
            auto* tile = new KioskMatchTile(match);
            connect(tile, &QAbstractButton::clicked, this,
                    [this, match] { detach(checkIn(match), "a kiosk check-in"); });
            rows_->addWidget(tile);
            tiles_.append(tile);
        }
    }
    // While a check-in runs no row takes a tap; checkIn renders again once `checkingIn_` is
    // cleared, which frees them.
    for (KioskMatchTile* tile : tiles_) {
        tile->setEnabled(!checkingIn_);
    }
}

void KioskStation::goIdle()
{
    // Both timers lead here, as do Cancel, Escape and a tap on the confirmation, so whichever is
    // still running has to be stopped or it would fire into the next guest's visit.
    resetTimer_.stop();
    confirmTimer_.stop();
    field_->clear();
    kiosk_.phase = KioskPhase::idle;
    kiosk_.matches.clear();
    kiosk_.searching = false;
    renderPhase();
}

void KioskStation::goEntry()
{
    // Back from the results also comes through here, so the guest starts again with an empty field
    // and without the earlier matches.
    field_->clear();
    kiosk_.phase = KioskPhase::entry;
    kiosk_.matches.clear();
    renderPhase();
    armResetTimer();
}

void KioskStation::armResetTimer()
{
    resetTimer_.start();
}

QCoro::Task<> KioskStation::search()
{
    const QString query = kioskQuery(field_->text());
    // With nothing to search for the guest stays on the entry page, and the inactivity timer is
    // not touched.
    if (query.isEmpty()) {
        co_return;
    }
    armResetTimer();
    // The phase changes before the first wait, so the results page with its title is up while the
    // registrations load.
    kiosk_.phase = KioskPhase::results;
    kiosk_.searching = true;
    kiosk_.matches.clear();
    kiosk_.lookupRefused = false;
    renderPhase();

    // The station can be destroyed during a wait; its members may be touched again only after this
    // pointer has been checked.
    QPointer self(this);
    QCoro::Task<> loading = state_.ensureAllTimeRegistrationsLoaded();
    co_await std::move(loading);
    if (!self) {
        co_return;
    }
    QList<KioskMatch> rows = localMatches(state_.registrations(), query);
    bool refused = false;
    // Whether the online bookings are asked depends on the query and on how many rows were found
    // locally.
    if (asksCloud(query, rows.size())) {
        QList<BookingMatch> found;
        try {
            QCoro::Task<QList<BookingMatch>> lookup =
                state_.lookupBookings(query, lookUpByName(query));
            found = co_await std::move(lookup);
        } catch (const CloudUnavailableException&) {
            // Only this refusal is turned into a message for the guest; another exception leaves
            // the coroutine. The local rows found before are kept.
            refused = true;
        }
        if (!self) {
            co_return;
        }
        // Bookings go after the local rows: two local matches and one booking give three rows, the
        // booking last.
        for (const BookingMatch& match : found) {
            rows.append(matchForBooking(match));
        }
    }
    kiosk_.matches = std::move(rows);
    kiosk_.lookupRefused = refused;
    kiosk_.searching = false;
    renderPhase();
}

QCoro::Task<> KioskStation::checkIn(KioskMatch match)
{
    // The flag stops a second check-in even if a tap gets through before the rows are disabled.
    if (checkingIn_) {
        co_return;
    }
    checkingIn_ = true;
    renderResults();
    QPointer self(this);
    // The state is watched apart from the station, as it may live on after the station has gone
    // and then still needs its data reloaded.
    QPointer<AppState> state(&state_);
    bool done = false;
    const std::shared_ptr<Backend> api = state_.api();
    const Millis limit = state_.timings().requestLimit;
    try {
        switch (match.action.kind) {
            // A guest who is already checked in gets the same confirmation, without a request.
            case KioskAction::Kind::alreadyCheckedIn:
                done = true;
                break;
            case KioskAction::Kind::checkIn:
                // Without a backend `done` stays false, so the guest is sent to a host instead of
                // being told of a success.
                if (api) {
                    TimedRequests requests(limit);
                    auto sent = requests.start(
                        [&] { return api->move(StageMove::checkIn, match.action.registrationId); });
                    done = co_await std::move(sent);
                }
                break;
            case KioskAction::Kind::booking:
                if (api) {
                    QCoro::Task<bool> sent = api->scheduleCheckin(match.action.confirmationCode);
                    done = co_await std::move(sent);
                }
                break;
        }
    } catch (const std::exception&) {
        // A refusal, a lost Core or an unreadable answer: the guest sees a host.
        done = false;
    }
    if (state) {
        // This runs after a failure too, since a request whose answer was lost may still have
        // changed the registration.
        state->invalidateAllTimeRegistrations();
        detach(state->loadData(), "the data poll");
    }
    if (!self) {
        co_return;
    }
    // Cleared before either way on: showConfirm and renderResults both render the rows, which
    // enables them again.
    checkingIn_ = false;
    if (done) {
        showConfirm(match.title,
                    tr("You're checked in — please have a seat and we'll call you shortly."));
        co_return;
    }
    // After a failure the matches stay on the page behind the dialog, so the guest can try the
    // same row again.
    kiosk_.searching = false;
    renderResults();
    QCoro::Task<> dialog =
        Dialog::inform(this, tr("Something went wrong"),
                       tr("We couldn't check you in just now. Please see a host for help."),
                       tr("OK"));
    co_await std::move(dialog);
}

QCoro::Task<> KioskStation::signUp()
{
    // Three buttons on two pages lead here; the flag keeps a second form from opening over the
    // first.
    if (signingUp_) {
        co_return;
    }
    signingUp_ = true;
    // Filling in the form can take longer than the inactivity limit, and the page behind must not
    // fall back to idle meanwhile.
    resetTimer_.stop();
    QPointer self(this);
    QCoro::Task<std::optional<Registration>> asking = askWalkIn(state_, this, WalkInMode::host);
    const std::optional<Registration> made = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    signingUp_ = false;
    if (made) {
        showConfirm(made->fullName(), tr("Thanks for signing up — please see a host to get started."));
    } else if (kiosk_.phase == KioskPhase::entry || kiosk_.phase == KioskPhase::results) {
        armResetTimer();
    }
}

void KioskStation::showConfirm(const QString& name, const QString& message)
{
    // From here on only the confirmation's own, separate timer decides when the kiosk returns to
    // idle.
    resetTimer_.stop();
    kiosk_.phase = KioskPhase::confirm;
    // Name and message have to be set before renderPhase, which copies them into the labels and
    // the page's accessible texts.
    kiosk_.confirmName = name.trimmed();
    kiosk_.confirmMessage = message;
    renderPhase();
    confirmTimer_.start();
}

void KioskStation::onExitTap()
{
    // Stopped first, so that the pause is measured from one tap to the next. After the last tap
    // exit() decides whether it runs again.
    exitTapTimer_.stop();
    if (exitTaps_.tap()) {
        detach(exit(), "leaving the kiosk");
        return;
    }
    exitTapTimer_.start();
}

QCoro::Task<> KioskStation::exit()
{
    if (exiting_) {
        co_return;
    }
    const std::shared_ptr<Backend> api = state_.api();
    // The backend is looked up at each attempt, so a change between local data and a server is
    // followed.
    if (!checksPins(api)) {
        // Nothing can check a PIN here: the corner must now be pressed and held.
        holdArmed_ = true;
        // The press has to begin before this timer ends. Once begun, it may last longer: the
        // timeout disarms the corner but does not stop `holdTimer_`.
        exitTapTimer_.start();
        co_return;
    }
    // Shared with confirmLeaving, so the PIN sheet and the question are never opened together.
    exiting_ = true;
    QPointer self(this);
    // The check holds its own reference to the backend, which therefore lives as long as the sheet
    // may call it.
    PinCheck check = [api](QString pin) { return api->verifyStationPIN(std::move(pin)); };
    QCoro::Task<bool> asking =
        PinEntrySheet::show(this, std::move(check), tr("Exit Self Check-In"),
                            tr("Enter the station PIN to leave the kiosk."));
    const bool confirmed = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    exiting_ = false;
    // Leaving is only announced by the signal; a wrong or abandoned PIN keeps the kiosk as it was.
    if (confirmed) {
        Q_EMIT settingsRequested();
    }
}

QCoro::Task<> KioskStation::confirmLeaving()
{
    // Disarmed whatever the answer will be, so another hold needs the taps again.
    holdArmed_ = false;
    if (exiting_) {
        co_return;
    }
    exiting_ = true;
    QPointer self(this);
    QCoro::Task<std::optional<int>> asking = Dialog::show(
        this, tr("Leave Self Check-In?"),
        tr("This kiosk runs on local data, so no station PIN can be checked. Leave the kiosk "
           "for the settings?"),
        {{tr("Stay"), ActionStyle::cancel, true}, {tr("Leave Kiosk"), ActionStyle::destructive}});
    const std::optional<int> choice = co_await std::move(asking);
    if (!self) {
        co_return;
    }
    exiting_ = false;
    // The choice is the action's position: 0 is "Stay", 1 is "Leave Kiosk". A dialog closed
    // without a choice gives no value and compares unequal to 1, so the kiosk stays.
    if (choice == 1) {
        Q_EMIT settingsRequested();
    }
}

void KioskStation::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    paintKioskBackdrop(p, rect(), palette.bg, palette.accent, eased_);
}

void KioskStation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored; the hold is already in place then.
    if (!event->spontaneous()) {
        holdWindow(true);
    }
}

void KioskStation::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Minimising is not leaving: the hold brings the window back itself.
    if (!event->spontaneous()) {
        holdWindow(false);
    }
}

void KioskStation::holdWindow(bool hold)
{
    // Only a real change reaches the window, so hiding the station and then destroying it releases
    // the hold once. Where the platform gives no window control, nothing happens.
    if (hold == holdingWindow_ || !window_) {
        return;
    }
    holdingWindow_ = hold;
    window_->holdFullScreen(hold);
}

void KioskStation::keyPressEvent(QKeyEvent* event)
{
    // Escape steps back as the plain buttons do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        switch (kiosk_.phase) {
            case KioskPhase::entry:
            case KioskPhase::confirm:
                goIdle();
                return;
            case KioskPhase::results:
                goEntry();
                return;
            // There is nothing to step back to from idle, so Escape gets the ordinary handling
            // below.
            case KioskPhase::idle:
                break;
        }
    }
    QWidget::keyPressEvent(event);
}

bool KioskStation::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::KeyPress:
            // The filter sits on the application and sees the events of other objects too, even
            // some that are not widgets. The type is therefore checked before the cast, and only
            // widgets inside the station count. Idle and confirmation are left out, as the
            // inactivity timer must not run there.
            if ((kiosk_.phase == KioskPhase::entry || kiosk_.phase == KioskPhase::results) &&
                watched->isWidgetType() && isAncestorOf(static_cast<QWidget*>(watched))) {
                armResetTimer();
            }
            break;
        default:
            break;
    }
    // The event is only observed and still reaches the widget it was meant for.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vorn
