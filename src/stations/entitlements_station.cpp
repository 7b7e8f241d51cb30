/*
 * Puts the entitlements desk on screen: a searchable list of customers, and a page per customer
 * that shows the counts and adds to them. In the list, typing, state changes and a finished index
 * all lead to render(), which reuses the last matches where it can and builds cards in batches as
 * the user scrolls. A tapped card pushes the detail page. There, two coroutines ask the backend,
 * record each step in `detail_` and call render(), which draws the whole page from that one state.
 */
#include "stations/entitlements_station.h"

#include "kit/button.h"
#include "kit/empty_state.h"
#include "kit/kit_style.h"
#include "kit/list_row.h"
#include "kit/live_region.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/section_header.h"
#include "kit/spinner.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "stations/customer_data_model.h"
#include "stations/live_search_index.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vorn {

namespace {

constexpr int kSide = 20;
constexpr int kColumnWidth = 640;
// Cards built at once, and built more each time the page nears the last one: a
// screenful and then some, about 4 ms of a keystroke's frame.
constexpr qsizetype kCardsAtOnce = 60;

// One customer of the desk's list: name, code and a chevron on a rounded card.
class CustomerCard : public ListRow {
public:
    explicit CustomerCard(const Registration& registration)
    {
        setAccessory(Accessory::chevron);
        setRoundedEnds(true, true);
        setContent(registration);
    }

    const Registration& registration() const { return registration_; }

    // Answers whether anything visible changed. The record is stored before the early return, so a
    // tap opens the latest one even when name and code read the same as before.
    bool setContent(const Registration& registration)
    {
        const QString name = customerName(registration);
        const QString code = codeLine(registration);
        registration_ = registration;
        if (name == title() && code == subtitle()) {
            return false;
        }
        setTitle(name);
        setSubtitle(code);
        setAccessibleName(name);
        setAccessibleDescription(code);
        return true;
    }

protected:
    // The inner block ends this painter before the base class paints over the card, because Qt
    // allows only one active painter on a widget at a time.
    void paintEvent(QPaintEvent* event) override
    {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath card;
            card.addRoundedRect(QRectF(rect()), 12, 12);
            painter.fillPath(card, AppPalette::current().panel);
        }
        ListRow::paintEvent(event);
    }

private:
    Registration registration_;
};

// Returns a holder without a parent, which the caller must place; `column` becomes its child. In
// 1000 pixels the margins leave 960, the column stops at 640 and the two stretches share the
// remaining 320, about 160 on each side.
QWidget* centred(QWidget* column)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(kSide, 0, kSide, 0);
    // The column takes the width up to its most; beyond that it stays centred.
    column->setMaximumWidth(kColumnWidth);
    row->addStretch(1);
    row->addWidget(column, 100);
    row->addStretch(1);
    return holder;
}

QColor green()
{
    return systemColor(SystemColor::green);
}

}  // namespace

// --- The station ---------------------------------------------------------------------

EntitlementsStation::EntitlementsStation(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      stack_(new QStackedLayout(this)),
      turnedOff_(new EmptyState(icons::confirmationNumber, tr("Entitlements is turned off"),
                                tr("Turn it on in the Core app under Settings › Workflow › "
                                   "Entitlements."))),
      page_(new QWidget),
      scroll_(nullptr),
      search_(new TextField(tr("Search by name or photo code"))),
      heading_(new SectionHeader({})),
      list_(new KeyedList<qint64>),
      empty_(new EmptyState(icons::confirmationNumber, {})),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      allTime_(new LiveSearchIndex(kEntitlementFields, this)),
      built_(kCardsAtOnce)
{
    stack_->addWidget(turnedOff_);

    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(10);
    search_->setAccessibleName(search_->placeholderText());
    search_->setClearButtonEnabled(true);
    layout->addWidget(search_);
    heading_->setContentsMargins(4, 10, 0, 0);
    layout->addWidget(heading_);
    list_->setSpacing(8);
    layout->addWidget(list_);
    empty_->setContentsMargins(0, 30, 0, 0);
    layout->addWidget(empty_);
    layout->addStretch(1);
    auto* pageLayout = new QVBoxLayout(page_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    // Made only now because it wraps the finished column; the scroll bar connections below need
    // it.
    scroll_ = new ScrollView(centred(column));
    pageLayout->addWidget(scroll_);
    stack_->addWidget(page_);
    setFocusProxy(search_);
    // Scrolled by hand, or by Tab bringing the last card into sight.
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &EntitlementsStation::growNearTheEnd);
    // New cards or a resized window change the range without moving the bar. While the content is
    // shorter than the view the maximum is 0, which counts as near the end, so batches keep coming
    // until the page can scroll or the matches run out.
    connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &EntitlementsStation::growNearTheEnd);

    connect(search_, &QLineEdit::textChanged, this, &EntitlementsStation::typed);
    renderer_->follow(&state_, &AppState::changed);
    connect(allTime_, &LiveSearchIndex::ready, renderer_, &RenderScheduler::request);
    // Fills the page at once rather than waiting for the first change of the state.
    render();
}

void EntitlementsStation::renderNow()
{
    // Once everything under way is done: the index of every day included, which
    // otherwise arrives from its worker a moment later.
    if (!query_.trimmed().isEmpty() && allTime_->indexNow(state_.allTimeRegistrations())) {
        renderer_->request();
    }
    renderer_->flush();
}

bool EntitlementsStation::showsTurnedOff() const
{
    return stack_->currentWidget() == turnedOff_;
}

// Covers the cards built so far, not every match: a search with 500 matches gives at most 60 ids
// until the list grows.
QList<qint64> EntitlementsStation::shownIds() const
{
    return QList<qint64>(list_->keys().begin(), list_->keys().end());
}

// Casts to ListRow because CustomerCard declares no Q_OBJECT and so can't be the target of
// qobject_cast.
ListRow* EntitlementsStation::cardFor(qint64 id) const
{
    return qobject_cast<ListRow*>(list_->rowFor(id));
}

void EntitlementsStation::typed(const QString& text)
{
    query_ = text;
    // A new search starts from its first matches, under the field.
    built_ = kCardsAtOnce;
    scroll_->verticalScrollBar()->setValue(0);
    // The load is not waited for. render() below lists what is known already, and the renderer
    // draws again when the state changes or the index is ready.
    if (searchesAllTime(query_)) {
        detach(state_.ensureAllTimeRegistrationsLoaded(), "loading every registration");
    }
    render();
}

// Does nothing where the station sits in no navigator. The page takes its own copy of the
// registration, so it doesn't depend on the card, which may be updated or removed meanwhile.
void EntitlementsStation::open(const Registration& registration)
{
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(new EntitlementsDetailPage(state_, registration));
    }
}

void EntitlementsStation::render()
{
    // Leaves the query, the matches and the cards as they are, so the same search is still there
    // when the feature is turned on again.
    if (!state_.entitlementConfig().enabled) {
        stack_->setCurrentWidget(turnedOff_);
        return;
    }
    stack_->setCurrentWidget(page_);
    const bool searching = !query_.trimmed().isEmpty();
    heading_->setTitle(searching ? tr("Search Results") : tr("Completed Customers"));
    const QList<Registration>& today = state_.registrations();
    // Earlier days are searched through their index; until a newly loaded list
    // is indexed, the list before answers.
    const RegistrationSearchIndex& allTime =
        searching ? allTime_->follow(state_.allTimeRegistrations()) : allTime_->current();
    // Matches are searched again only when the query or a list differs. isSharedWith() compares
    // the lists' shared storage, not thousands of records. As `found_` holds a reference to that
    // storage, no new list can turn up at the same address and pass for the old one.
    if (!found_ || found_->query != query_ || !found_->today.isSharedWith(today) ||
        !found_->allTime.isSharedWith(allTime.list())) {
        // The list copies are cheap shared ones, and they must live beside the rows: `rows` holds
        // bare pointers into them. When the state changes its own list, copy-on-write leaves the
        // records pointed at here untouched.
        found_ = Found{query_, today, allTime.list(), {}};
        found_->rows = entitlementMatches(query_, found_->today, allTime);
    }
    QList<Registration> rows;
    // Only the batch to be shown is copied. With 150 matches, `built_` of 60 gives 60 rows, 120
    // gives 120, and 180 is cut to 150.
    for (const Registration* r : found_->rows.first(std::min(built_, found_->rows.size()))) {
        rows.append(*r);
    }
    // The three functions give a row's key, make a new card and refresh a standing one. The click
    // handler asks the card for its registration at the time of the tap, since the `r` it was made
    // from may be out of date by then.
    list_->setItems(
        rows, [](const Registration& r) { return r.id; },
        [this](const Registration& r) {
            auto* card = new CustomerCard(r);
            connect(card, &QAbstractButton::clicked, this,
                    [this, card] { open(card->registration()); });
            return card;
        },
        [](CustomerCard* card, const Registration& r) { return card->setContent(r); });
    list_->setVisible(!rows.isEmpty());
    empty_->setVisible(rows.isEmpty());
    empty_->set(icons::confirmationNumber, searching ? tr("No customers match that search")
                                                     : tr("No completed customers yet"));
}

// Near means within one view height of the bottom: with a maximum of 4000 and a view of 700, from
// 3300 on. `found_` is unset until the first full render, and a hidden station doesn't grow. The
// new batch is requested rather than drawn here, because drawing changes the scroll range and
// would call back into this method.
void EntitlementsStation::growNearTheEnd()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    const bool nearTheEnd = bar->value() >= bar->maximum() - scroll_->viewport()->height();
    if (found_ && built_ < found_->rows.size() && nearTheEnd && isVisible()) {
        built_ += kCardsAtOnce;
        renderer_->request();
    }
}

// --- The detail page -----------------------------------------------------------------

EntitlementsDetailPage::EntitlementsDetailPage(AppState& state, Registration registration,
                                               QWidget* parent)
    : QWidget(parent),
      state_(state),
      registration_(std::move(registration)),
      bar_(new NavigationBar),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QString name = registration_.fullName().trimmed();
    bar_->setTitle(name.isEmpty() ? tr("Entitlements") : name);
    bar_->addBackButton();
    layout->addWidget(bar_);

    auto* column = new QWidget;
    auto* body = new QVBoxLayout(column);
    body->setContentsMargins(0, 12, 0, 24);
    body->setSpacing(14);
    const bool withCode = hasEntitlementCode(registration_);
    auto* codeText = new ThemedLabel(
        withCode ? tr("Photo code ") + *registration_.code : codeLine(registration_),
        TextRole::secondary, fonts::sized(15));
    codeText->setAlignment(Qt::AlignCenter);
    codeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(codeText);

    // Without a code there is nothing to ask the backend for. The constructor ends here, with no
    // request sent, the state not followed and `countBox_` unset, which is how render() knows this
    // kind of page.
    if (!withCode) {
        noCode_ = new EmptyState(icons::confirmationNumber, tr("No photo code yet"),
                                 tr("This customer has no photo code, so entitlements can't be "
                                    "looked up or added."));
        noCode_->setContentsMargins(0, 40, 0, 0);
        body->addWidget(noCode_);
        body->addStretch(1);
        layout->addWidget(new ScrollView(centred(column)), 1);
        return;
    }

    // The count box.
    auto* box = new RoundedPanel(RoundedPanel::Fill::panel, 14);
    // Once this is set, render() uses the widgets made below without checking them, so all of them
    // must exist before its first call at the end of the constructor.
    countBox_ = box;
    auto* boxColumn = new QVBoxLayout(box);
    boxColumn->setContentsMargins(20, 22, 20, 22);
    boxColumn->setSpacing(6);
    countSpinner_ = new Spinner(28);
    boxColumn->addWidget(countSpinner_, 0, Qt::AlignHCenter);
    available_ = new ThemedLabel({}, TextRole::heading, fonts::sized(56, QFont::Bold));
    available_->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(available_);
    auto* boxCaption = new ThemedLabel(tr("ENTITLEMENTS AVAILABLE"), TextRole::secondary,
                                       fonts::sized(13, QFont::DemiBold));
    boxCaption->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(boxCaption);
    countsLine_ = new ThemedLabel({}, TextRole::secondary, fonts::sized(15));
    countsLine_->setAlignment(Qt::AlignCenter);
    boxColumn->addWidget(countsLine_);
    box->setFocusPolicy(Qt::TabFocus);  // so a screen reader can reach the count
    body->addWidget(box);

    error_ = new ThemedLabel({}, TextRole::text, fonts::sized(15, QFont::DemiBold));
    success_ = new ThemedLabel({}, TextRole::text, fonts::sized(15, QFont::DemiBold));
    for (ThemedLabel* line : {error_, success_}) {
        line->setWordWrap(true);
        line->setAlignment(Qt::AlignCenter);
        body->addWidget(line);
    }
    // The labels are handed resolved colours, so these have to be set again whenever the palette
    // changes.
    const auto recolour = [this] {
        error_->setColor(systemColor(SystemColor::red));
        success_->setColor(green());
    };
    recolour();
    connect(&AppPalette::instance(), &AppPalette::changed, this, recolour);

    auto* addCaption = new SectionHeader(tr("ADD ENTITLEMENTS"));
    body->addWidget(addCaption);
    addSpinner_ = new Spinner(24);
    body->addWidget(addSpinner_, 0, Qt::AlignHCenter);
    // Starts out empty; the first render() fills it through buildControls().
    controls_ = new QWidget;
    addColumn_ = new QVBoxLayout(controls_);
    addColumn_->setContentsMargins(0, 0, 0, 0);
    body->addWidget(controls_);
    body->addStretch(1);
    layout->addWidget(new ScrollView(centred(column)), 1);

    // Configuration is read from the state as well, so a change there can swap the add controls
    // while the page is open.
    renderer_->follow(&state_, &AppState::changed);
    render();
    detach(loadCounts(), "loading a customer's entitlements");
}

QCoro::Task<> EntitlementsDetailPage::loadCounts()
{
    // Holding the shared pointer keeps this backend alive through the wait, even if the state
    // moves on to another one.
    const std::shared_ptr<Backend> backend = state_.api();
    if (!backend || !hasEntitlementCode(registration_)) {
        co_return;
    }
    // The page can be closed while the request is under way, and the coroutine would then resume
    // with a dangling `this`. The pointer is therefore tested after the wait, before any member is
    // touched.
    QPointer self(this);
    detail_.startLoading();
    render();
    std::optional<Entitlements> answer;
    try {
        auto asked = backend->getEntitlements(*registration_.code);
        answer = co_await std::move(asked);
    } catch (const std::exception&) {
        answer.reset();  // no answer that could be read
    }
    if (!self) {
        co_return;
    }
    if (answer) {
        // An answer may still be a refusal, which loaded() shows with the answer's own message if
        // it has one. unreachable() is for a request that threw.
        detail_.loaded(*answer);
    } else {
        detail_.unreachable();
    }
    render();
}

QCoro::Task<> EntitlementsDetailPage::add(qint64 amount)
{
    // Checked before anything is sent, so pressing "Add" with the slider at 0 only shows the
    // message.
    if (detail_.refuseAmount(amount)) {
        render();
        co_return;
    }
    const std::shared_ptr<Backend> backend = state_.api();
    if (!backend || !hasEntitlementCode(registration_)) {
        co_return;
    }
    QPointer self(this);
    // Drawn before the wait: while `adding` is set render() hides the controls, so a second press
    // can't send the same amount again.
    detail_.startAdding();
    render();
    std::optional<Entitlements> answer;
    try {
        auto adding = backend->addEntitlements(*registration_.code, amount);
        answer = co_await std::move(adding);
    } catch (const std::exception&) {
        answer.reset();
    }
    if (!self) {
        co_return;
    }
    if (answer) {
        detail_.added(*answer, amount);
    } else {
        // An exception doesn't tell whether the amount was added. The state is marked failed,
        // which keeps the controls off instead of inviting a second try.
        detail_.unreachable();
    }
    render();
}

// Runs on every render but rebuilds only when the mode, the presets or the slider's top changed.
// Without that check, each step of a drag would replace the slider being dragged, as its
// valueChanged handler calls render().
void EntitlementsDetailPage::buildControls()
{
    const EntitlementConfig& config = state_.entitlementConfig();
    const bool slider = config.addMode == u"slider";
    auto wanted = std::make_tuple(config.addMode, presetAmounts(config), sliderTop(config));
    if (builtFor_ == wanted) {
        return;
    }
    builtFor_ = wanted;
    // takeAt() hands over the layout item but not its widget, so both are disposed of. Widgets go
    // through deleteLater() because this can run inside a signal of the very button or slider
    // being replaced. One nested level is enough for the rows built below.
    while (QLayoutItem* item = addColumn_->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->deleteLater();
        } else if (QLayout* l = item->layout()) {
            while (QLayoutItem* inner = l->takeAt(0)) {
                if (inner->widget()) {
                    inner->widget()->deleteLater();
                }
                delete inner;
            }
        }
        delete item;
    }
    // These still point at widgets about to go. A null `slider_` also tells render() that presets
    // are in use.
    presets_.clear();
    slider_ = nullptr;
    sliderValue_ = nullptr;
    add_ = nullptr;

    // Any mode other than "slider" gets the preset buttons.
    if (!slider) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addStretch(1);
        for (qint64 amount : presetAmounts(config)) {
            auto* button = new Button(presetLabel(amount), Button::Kind::filled);
            button->setTint(green());
            button->setAccessibleName(presetAccessibleName(amount));
            button->setMinimumWidth(88);
            connect(button, &QAbstractButton::clicked, this,
                    [this, amount] { detach(add(amount), "adding entitlements"); });
            presets_.append(button);
            row->addWidget(button);
        }
        row->addStretch(1);
        addColumn_->addLayout(row);
        return;
    }

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, static_cast<int>(sliderTop(config)));
    slider_->setSingleStep(1);
    slider_->setPageStep(1);
    slider_->setMinimumHeight(kit::minTouch);
    slider_->setAccessibleName(tr("Amount of entitlements to add"));
    // From here on a value change calls render(), which uses `sliderValue_` and `add_` as soon as
    // `slider_` is set. Nothing may move the slider until both are made.
    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        detail_.sliderAmount = value;
        render();
    });
    row->addWidget(slider_, 1);
    sliderValue_ = new ThemedLabel({}, TextRole::heading, fonts::sized(34, QFont::Bold));
    sliderValue_->setMinimumWidth(64);
    sliderValue_->setAlignment(Qt::AlignCenter);
    row->addWidget(sliderValue_);
    addColumn_->addLayout(row);
    add_ = new Button(tr("Add"), Button::Kind::filled);
    add_->setTint(green());
    connect(add_, &QAbstractButton::clicked, this, [this] {
        // The stored amount can lie above the slider: if 15 was chosen and the top then drops to
        // 10, the page shows 10 and this sends 10. A 0 passes through and is refused by add().
        detach(add(std::clamp<qint64>(detail_.sliderAmount, 0, slider_->maximum())),
               "adding entitlements");
    });
    addColumn_->addWidget(add_);
}

void EntitlementsDetailPage::render()
{
    if (!countBox_) {
        return;
    }
    const EntitlementsDetail& d = detail_;
    countSpinner_->setVisible(d.loadingCounts);
    available_->setVisible(!d.loadingCounts);
    countsLine_->setVisible(!d.loadingCounts);
    available_->setText(QString::number(d.available));
    countsLine_->setText(countsLine(d));
    countBox_->setAccessibleName(countsAccessibleText(d));

    error_->setVisible(d.errorMessage.has_value());
    announce(error_, d.errorMessage.value_or(QString()));
    error_->setText(d.errorMessage.value_or(QString()));
    success_->setVisible(d.successMessage.has_value());
    announce(success_, d.successMessage.value_or(QString()));
    success_->setText(d.successMessage.value_or(QString()));

    // Comes before the enabling below, since it may replace the buttons and the slider.
    buildControls();
    addSpinner_->setVisible(d.adding);
    controls_->setVisible(!d.adding);
    const bool enabled = d.controlsEnabled();
    for (Button* b : std::as_const(presets_)) {
        b->setEnabled(enabled);
    }
    if (slider_) {
        // Only the shown value is clamped; `sliderAmount` stays, so an amount of 15 shown as 10
        // returns to 15 if the top is raised again.
        const int shown = static_cast<int>(
            std::clamp<qint64>(d.sliderAmount, slider_->minimum(), slider_->maximum()));
        if (slider_->value() != shown) {
            // With signals on, setValue() would write the clamped value back into `detail_` and
            // enter render() a second time.
            const QSignalBlocker quiet(slider_);
            slider_->setValue(shown);
        }
        slider_->setEnabled(enabled);
        sliderValue_->setText(QString::number(shown));
        add_->setEnabled(enabled);
    }
}

// Fills the whole page with the palette's current background, under its child widgets.
void EntitlementsDetailPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
