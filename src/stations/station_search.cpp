/*
 * Turns what staff type into tiles for today, previous days and cloud bookings, and carries out a
 * tile's button. A change of text runs `typed`, which renders at once and, if a cloud lookup is
 * wanted, starts a pause timer; when that fires, `lookUp` asks the cloud and requests another
 * render. `render` gathers the members and AppState into facts and touches the widgets only when
 * the results differ from those shown. The buttons run `startHere` and `checkIn`, which empty the
 * field first and reload AppState unless the call failed. These coroutines can outlive the widget,
 * hence their QPointer guards.
 */
#include "stations/station_search.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "kit/live_region.h"
#include "kit/render_scheduler.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/section_header.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "models/cloud_status.h"
#include "models/lookup_query.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "stations/live_search_index.h"
#include "stations/search_result_tile.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"
#include "theme/tint.h"
#include "widgets/booking_found_prompt.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kSide = 20;
// The results take at most this much height and scroll beyond it, so that the
// queue below stays in sight.
constexpr int kMaxResultsHeight = 300;
// The results sit on the page's colour, legible over an event's background picture.
constexpr int kPanelPadding = 8;

// Keys of the cloud tiles: the confirmation code, numbered when it repeats.
QList<QString> cloudKeys(const QList<BookingMatch>& matches)
{
    QList<QString> keys;
    QHash<QString, int> seen;
    for (const BookingMatch& m : matches) {
        // The count starts at 0 for a code not seen yet, so the codes A, B, A give the keys A#0,
        // B#0, A#1: distinct even when one code comes twice.
        keys.append(m.confirmationCode + u'#' + QString::number(seen[m.confirmationCode]++));
    }
    return keys;
}

}  // namespace

// `field_` and `panel_` are made without a parent and belong to this widget once its layout takes
// them; the timer, the renderer and the index get it as parent directly.
StationSearch::StationSearch(QString station, AppState& state, QWidget* parent)
    : QWidget(parent),
      station_(std::move(station)),
      state_(state),
      debounce_(new QTimer(this)),
      field_(new TextField(tr("Search name, code, email or phone"))),
      panel_(new RoundedPanel(RoundedPanel::Fill::background, 12)),
      scroll_(new ScrollView),
      content_(new QWidget),
      today_(new KeyedList<qint64>),
      previousHeader_(new SectionHeader(tr("Previous days"))),
      previous_(new KeyedList<qint64>),
      checking_(new ThemedLabel(tr("Checking the cloud…"), TextRole::secondary, fonts::sized(14))),
      refusal_(new QWidget),
      refusalIcon_(
          new ThemedLabel(QString(QChar(icons::warning)), TextRole::text, fonts::icon(18))),
      refusalText_(new ThemedLabel({}, TextRole::text, fonts::sized(14, QFont::DemiBold))),
      cloudHeader_(new SectionHeader({})),
      cloud_(new KeyedList<QString>),
      noMatches_(new ThemedLabel({}, TextRole::secondary, fonts::sized(14))),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      allTime_(new LiveSearchIndex({}, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kSide, 0, kSide, 8);
    layout->setSpacing(8);
    field_->setAccessibleName(field_->placeholderText());
    field_->setClearButtonEnabled(true);
    // The filter sees the field's key presses before the field does, which lets `eventFilter`
    // swallow Return and Escape.
    field_->installEventFilter(this);
    layout->addWidget(field_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (RowStack* list : std::initializer_list<RowStack*>{today_, previous_, cloud_}) {
        list->setSpacing(6);
    }
    column->addWidget(today_);
    column->addWidget(previousHeader_);
    column->addWidget(previous_);
    checking_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(checking_);
    auto* refusalRow = new QHBoxLayout(refusal_);
    refusalRow->setContentsMargins(4, 4, 4, 4);
    refusalRow->setSpacing(8);
    refusalIcon_->setAccessibleName(tr("Warning"));
    refusalRow->addWidget(refusalIcon_, 0, Qt::AlignTop);
    refusalText_->setWordWrap(true);
    refusalRow->addWidget(refusalText_, 1);
    column->addWidget(refusal_);
    column->addWidget(cloudHeader_);
    column->addWidget(cloud_);
    noMatches_->setWordWrap(true);
    noMatches_->setContentsMargins(4, 0, 4, 0);
    column->addWidget(noMatches_);
    // A child not hidden explicitly would appear together with its parent, so these parts start
    // hidden and `render` shows those that have something to say.
    for (QWidget* part :
         {static_cast<QWidget*>(previousHeader_), static_cast<QWidget*>(previous_),
          static_cast<QWidget*>(checking_), refusal_, static_cast<QWidget*>(cloudHeader_),
          static_cast<QWidget*>(cloud_), static_cast<QWidget*>(noMatches_)}) {
        part->hide();
    }
    scroll_->setContent(content_);
    // Tab goes from the field straight to the results' buttons.
    scroll_->setFocusPolicy(Qt::NoFocus);
    auto* inPanel = new QVBoxLayout(panel_);
    inPanel->setContentsMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding);
    inPanel->addWidget(scroll_);
    panel_->hide();
    layout->addWidget(panel_);

    // A colour set on the label does not follow the palette by itself, so it is set again at each
    // palette change.
    const auto recolour = [this] { refusalIcon_->setColor(systemColor(SystemColor::orange)); };
    recolour();
    connect(&AppPalette::instance(), &AppPalette::changed, this, recolour);

    // One pause gives one lookup: `typed` stops the timer at each change and starts it again only
    // if the new query wants the cloud.
    debounce_->setSingleShot(true);
    connect(debounce_, &QTimer::timeout, this, [this] { detach(lookUp(), "the cloud lookup"); });
    connect(field_, &QLineEdit::textChanged, this, &StationSearch::typed);
    renderer_->follow(&state_, &AppState::changed);
    connect(allTime_, &LiveSearchIndex::ready, renderer_, &RenderScheduler::request);
}

std::optional<std::chrono::milliseconds> StationSearch::pendingLookup() const
{
    if (!debounce_->isActive()) {
        return std::nullopt;
    }
    // The whole pause, not what is left of it: with an interval of 400 ms of which 300 have
    // passed, this still answers 400.
    return std::chrono::milliseconds(debounce_->interval());
}

void StationSearch::lookUpNow()
{
    if (debounce_->isActive()) {
        // Stopped first, or the timer would fire later and run the same lookup a second time. With
        // no lookup pending nothing is asked.
        debounce_->stop();
        detach(lookUp(), "the cloud lookup");
    }
}

QWidget* StationSearch::resultArea() const
{
    return panel_;
}

void StationSearch::renderNow()
{
    // Once everything under way is done: the index of every day included, which
    // otherwise arrives from its worker a moment later.
    if (query_.size() > 1 && allTime_->indexNow(state_.allTimeRegistrations())) {
        // `indexNow` emits no `ready`, so the render that shows the new index has to be requested
        // here.
        renderer_->request();
    }
    renderer_->flush();
}

SearchResultTile* StationSearch::todayTile(qint64 id) const
{
    // The cast relies on `render` filling this list with SearchResultTile rows and nothing else;
    // the same holds for the other two lists.
    return static_cast<SearchResultTile*>(today_->rowFor(id));
}

SearchResultTile* StationSearch::previousDaysTile(qint64 id) const
{
    return static_cast<SearchResultTile*>(previous_->rowFor(id));
}

QList<SearchResultTile*> StationSearch::cloudTiles() const
{
    QList<SearchResultTile*> tiles;
    for (QWidget* row : cloud_->rows()) {
        tiles.append(static_cast<SearchResultTile*>(row));
    }
    return tiles;
}

bool StationSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The results follow the typing: Return has nothing to send, and must
        // not reach anything behind the field.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;
        }
        // Escape in an empty field is passed on, so a first press clears the text and a second can
        // reach what lies behind.
        if (key == Qt::Key_Escape && !field_->text().isEmpty()) {
            field_->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void StationSearch::typed(const QString& text)
{
    // Set before anything else: a lookup still under way compares its own query with this one and
    // drops its answer when they differ.
    query_ = searchQuery(text);
    cloudRefusal_.reset();
    debounce_->stop();
    const TypingPlan plan = typingPlan(query_);
    if (plan.loadAllTime) {
        detach(state_.ensureAllTimeRegistrationsLoaded(), "loading every day's registrations");
    }
    cloudMatches_.clear();
    // True from the keystroke on, not from the request, so the pause before the lookup already
    // counts as searching.
    searchingCloud_ = plan.lookup != CloudLookup::none;
    if (searchingCloud_) {
        const Timings& t = state_.timings();
        debounce_->start(plan.lookup == CloudLookup::identifier ? t.lookupPauseIdentifier
                                                                : t.lookupPauseName);
    }
    // The keystroke's own results show at once, not a turn later.
    render();
}

QCoro::Task<> StationSearch::lookUp()
{
    // The number tells this lookup from later ones. Should a second start while the first waits,
    // `lookupSeq_` goes from 1 to 2 and the first answer no longer matches.
    const quint64 seq = ++lookupSeq_;
    // A copy, because `query_` may change while the call is awaited.
    const QString query = query_;
    const bool byName = !isIdentifier(query);
    searchingCloud_ = true;
    lastLookupByName_ = byName;
    renderer_->request();

    QPointer self(this);
    QList<BookingMatch> matches;
    std::optional<QString> refusal;
    try {
        QCoro::Task<QList<BookingMatch>> asked = state_.lookupBookings(query, byName);
        matches = co_await std::move(asked);
    } catch (const CloudUnavailableException& unavailable) {
        refusal = unavailable.message();
    }
    // A newer lookup owns the cloud part now; so does a changed query, whose own
    // lookup is pending or not wanted.
    if (!self || seq != lookupSeq_ || query != query_) {
        co_return;
    }
    // Matches and refusal are replaced together, so a refused lookup leaves no earlier matches
    // behind: `matches` is still empty then.
    cloudMatches_ = matches;
    cloudRefusal_ = refusal;
    searchingCloud_ = false;
    renderer_->request();
}

void StationSearch::clearInput()
{
    // The button pressed goes with the results: a keyboard user carries on in the
    // field rather than wherever the focus would fall.
    const QWidget* focus = QApplication::focusWidget();
    // Asked before the field is cleared, since clearing runs `typed` and `render` at once, which
    // hides the panel and takes the focus from it.
    const bool focusInResults = focus && panel_->isAncestorOf(focus);
    // Clearing the field clears the query, the pending lookup and the cloud part.
    field_->clear();
    if (focusInResults) {
        field_->setFocus(Qt::OtherFocusReason);
    }
}

// The registration is taken by value: `clearInput` renders at once and may remove the tile whose
// action holds the original. After the call only `state` is used, so the move and reload finish
// even if this widget has gone.
QCoro::Task<> StationSearch::startHere(Registration registration)
{
    clearInput();
    QPointer<AppState> state(&state_);
    // The local shared pointer keeps the backend alive during the call. Without a backend the call
    // is skipped and the reload still runs.
    if (const std::shared_ptr<Backend> api = state_.api()) {
        bool failed = false;
        try {
            QCoro::Task<bool> reassigned = api->reassign(registration.id, station_);
            co_await std::move(reassigned);
        } catch (...) {
            // Not shown: the next poll brings the true state and its warnings.
            failed = true;
        }
        if (failed || !state) {
            co_return;
        }
    }
    state->invalidateAllTimeRegistrations();
    co_await state->loadData();
}

// Three ways out: a call that went through, or no backend, leads to the reload; a cloud refusal
// shows its dialog first and then reloads; any other failure ends here without a reload.
QCoro::Task<> StationSearch::checkIn(BookingMatch match)
{
    clearInput();
    cloudMatches_.clear();
    searchingCloud_ = false;
    render();

    // Two guards, as the widget and the state may go separately: the dialog needs the widget, the
    // reload only the state.
    QPointer self(this);
    QPointer<AppState> state(&state_);
    std::optional<QString> refusal;
    if (const std::shared_ptr<Backend> api = state_.api()) {
        bool failed = false;
        try {
            QCoro::Task<bool> checkedIn = api->scheduleCheckin(match.confirmationCode);
            co_await std::move(checkedIn);
        } catch (const CloudUnavailableException& unavailable) {
            refusal = unavailable.message();
        } catch (...) {
            failed = true;
        }
        if (failed) {
            co_return;
        }
    }
    if (refusal && self) {
        QCoro::Task<> dialog = showCloudRefusal(self.data(), *refusal);
        co_await std::move(dialog);
    }
    // Tested only now because the dialog is awaited too, and the state may have gone while it was
    // open.
    if (state) {
        state->invalidateAllTimeRegistrations();
        co_await state->loadData();
    }
}

void StationSearch::render()
{
    const std::shared_ptr<Backend> api = state_.api();
    SearchFacts facts;
    facts.query = query_;
    facts.registrations = state_.registrations();
    // Earlier days are searched from two characters on; the index is made then.
    if (query_.size() > 1) {
        // The pointer leads into the index `allTime_` owns, which a finished worker replaces
        // later, so it is kept only in these local facts. A query of one character leaves it
        // unset.
        facts.allTime = &allTime_->follow(state_.allTimeRegistrations());
    }
    facts.today = api ? api->todayDateString() : QString();
    facts.searchingCloud = searchingCloud_;
    facts.cloudRefusal = cloudRefusal_;
    facts.cloudMatches = cloudMatches_;
    facts.lastLookupByName = lastLookupByName_;
    facts.hasCloudStatus = state_.cloudStatus().has_value();
    SearchResults results = searchResults(facts);
    // The first render goes through even if its results equal the default `shown_`, because the
    // visibility of the parts has not been set from results yet.
    if (rendered_ && results == shown_) {
        return;
    }
    rendered_ = true;
    shown_ = std::move(results);
    const SearchResults& r = shown_;

    const auto localTiles = [this](KeyedList<qint64>* list, const QList<Registration>& matches,
                                   bool withDate) {
        const auto action = [this](const Registration& registration) {
            // The registration is captured by value, as the tile keeps the action long after this
            // render's lists are gone.
            return [this, registration] { detach(startHere(registration), "Start Here"); };
        };
        list->setItems(
            matches, [](const Registration& registration) { return registration.id; },
            [&](const Registration& registration) {
                auto* tile = new SearchResultTile(tr("Start Here"), Tint::green, {});
                tile->setContent(registration.fullName(), resultLine(registration, withDate),
                                 action(registration));
                return tile;
            },
            [&](SearchResultTile* tile, const Registration& registration) {
                // An existing tile gets a fresh action along with its texts, so that its button
                // acts on the registration as it is now.
                return tile->setContent(registration.fullName(), resultLine(registration, withDate),
                                        action(registration));
            });
        list->setVisible(!matches.isEmpty());
    };
    localTiles(today_, r.today, false);
    localTiles(previous_, r.previousDays, true);
    previousHeader_->setVisible(!r.previousDays.isEmpty());

    checking_->setVisible(r.cloud == SearchResults::Cloud::checking);

    const bool refused = r.cloud == SearchResults::Cloud::refused;
    if (refused) {
        refusalText_->setText(r.refusal);
        announce(refusal_, r.refusal);
    } else {
        refusal_->setAccessibleName({});  // announced afresh when it shows again
    }
    refusal_->setVisible(refused);

    const bool found = r.cloud == SearchResults::Cloud::found;
    cloudHeader_->setTitle(r.cloudHeader);
    cloudHeader_->setVisible(found);
    const QList<QString> keys = cloudKeys(r.cloudMatches);
    // The list is given positions rather than matches because a key depends on the position: two
    // matches with the same code can only be told apart by their place in `keys`.
    QList<qsizetype> order;
    for (qsizetype i = 0; i < r.cloudMatches.size(); ++i) {
        order.append(i);
    }
    const auto checkInAction = [this](const BookingMatch& match) {
        return [this, match] { detach(checkIn(match), "checking a booking in"); };
    };
    cloud_->setItems(
        order, [&keys](qsizetype i) { return keys[i]; },
        [&](qsizetype i) {
            const BookingMatch& match = r.cloudMatches[i];
            auto* tile = new SearchResultTile(tr("Check In"), Tint::green, {});
            tile->setContent(cloudTitle(match), cloudLine(match), checkInAction(match));
            return tile;
        },
        [&](SearchResultTile* tile, qsizetype i) {
            const BookingMatch& match = r.cloudMatches[i];
            return tile->setContent(cloudTitle(match), cloudLine(match), checkInAction(match));
        });
    cloud_->setVisible(found);

    noMatches_->setText(r.noMatches);
    noMatches_->setVisible(!r.noMatches.isEmpty());

    // These steps keep their order: `fitHeight` does nothing while the panel is hidden, and the
    // tab stops need the tiles made above.
    panel_->setVisible(!query_.isEmpty());
    orderTabStops();
    fitHeight();
}

void StationSearch::orderTabStops()
{
    // Tiles are made while staff type, after everything else on the page, so
    // Qt's order would visit the queue first: put their buttons right after the
    // field, top to bottom.
    QWidget* previous = field_;
    for (const RowStack* list : std::initializer_list<const RowStack*>{today_, previous_, cloud_}) {
        for (QWidget* row : list->rows()) {
            QWidget* button = static_cast<SearchResultTile*>(row)->actionButton();
            // Each button is chained to the one before. With two tiles for today and one for
            // previous days, the pairs are field and first, first and second, second and third.
            setTabOrder(previous, button);
            previous = button;
        }
    }
}

void StationSearch::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The width decides how the texts wrap and so how tall the results are.
    fitHeight();
}

void StationSearch::fitHeight()
{
    // `isHidden` asks about the panel's own flag, so the height is also set while the page around
    // it is not on screen yet.
    if (panel_->isHidden()) {
        return;
    }
    // The margins are taken off on both sides: a widget 400 wide leaves 400 - 40 - 16 = 344 for
    // the content. One narrower than 56 gives 0 rather than a negative width.
    const int width = std::max(0, this->width() - 2 * kSide - 2 * kPanelPadding);
    // Content 180 high gets 180; content 520 high gets 300 and scrolls.
    scroll_->setFixedHeight(std::min(kit::heightFor(content_, width), kMaxResultsHeight));
}

}  // namespace vorn
