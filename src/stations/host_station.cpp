/*
 * Runs the host's desk: it shows the viewed day in foldable sections and turns presses, drags,
 * searches and scans into requests. A change of AppState or a finished search index asks the
 * RenderScheduler for render(), while typing, scanning and folding call it at once. render() reads
 * the state anew and brings kept cards in line rather than rebuilding them. Actions run as
 * detached coroutines that send their request and then ask the state to reload, so their result
 * reaches the screen through a later render. Desk and state may go during a wait, so what is used
 * afterwards is held through a QPointer.
 */
#include "stations/host_station.h"

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/live_region.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/reorder_column.h"
#include "kit/scan_burst.h"
#include "kit/scroll_view.h"
#include "kit/text_field.h"
#include "kit/themed_label.h"
#include "models/scan_code.h"
#include "platform/barcode_scanner.h"
#include "platform/clock.h"
#include "platform/platform_services.h"
#include "screens/registration/edit_registration_sheet.h"
#include "screens/schedule/reservation_sheet.h"
#include "screens/schedule/schedule_strip_panel.h"
#include "screens/walkin/open_walk_in.h"
#include "services/app_state.h"
#include "services/backend.h"
#include "services/detached.h"
#include "stations/customer_sections.h"
#include "stations/host_card.h"
#include "stations/host_section.h"
#include "stations/live_search_index.h"
#include "stations/queue_station.h"
#include "theme/app_theme.h"
#include "widgets/booking_found_prompt.h"
#include "widgets/customer_detail_sheet.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kSide = 20;
// Material Icons "qr_code_scanner".
constexpr char16_t kScanIcon = u'\uf206';
constexpr int kScanHintMs = 6000;
// A keystroke's own frame shows this many of each section's matches, more than a
// screen holds; the rest follow at the next turn of the event loop, unseen below
// the fold, so that a busy day's hundreds of cards never hold up typing.
constexpr int kFirstRows = 16;

// The sections of registrations, in the one-column order; the first three of
// them (with "Scheduled" after them) stand left in two columns.
const QStringList& registrationKeys()
{
    static const QStringList keys = {hostkeys::checkedIn, hostkeys::pending, hostkeys::camera,
                                     hostkeys::preview, hostkeys::completed};
    return keys;
}

Button* smallButton(const QString& text, Button::Kind kind)
{
    auto* b = new Button(text, kind);
    b->setSize(Button::Size::small);
    return b;
}

// The reschedule dialog's content: the name, and the code that can be kept.
QWidget* rescheduleContent(const Registration& r, const std::optional<QString>& code)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* name = new ThemedLabel(r.fullName(), TextRole::text, fonts::sized(17, QFont::Bold));
    name->setAlignment(Qt::AlignCenter);
    name->setWordWrap(true);
    column->addWidget(name);
    // Without a code to keep this row is left out, just as reschedule() then offers no "Use Same
    // Code".
    if (code) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addStretch(1);
        row->addWidget(new ThemedLabel(QObject::tr("Current Code: "), TextRole::secondary,
                                       fonts::sized(14)));
        row->addWidget(new ThemedLabel(*code, TextRole::accent, fonts::sized(14, QFont::DemiBold)));
        row->addStretch(1);
        column->addLayout(row);
    }
    auto* note = new ThemedLabel(
        QObject::tr("This will create a new walk-in registration for today using their "
                    "existing info."),
        TextRole::secondary, fonts::sized(13));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    column->addWidget(note);
    return content;
}

// confirmCancel() goes by the place in this list: 1 is "Cancel It". Adding or moving an entry
// changes what that number means.
QList<ModalAction> cancelActions()
{
    return {{QObject::tr("Keep"), ActionStyle::cancel},
            {QObject::tr("Cancel It"), ActionStyle::destructive}};
}

}  // namespace

// The order matters: the sections and both extra frames must exist before placeSections(), which
// reads them by key, and the first render is merely requested at the end, so it finds the signals
// connected and the widgets in place.
HostStation::HostStation(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      scroll_(new ScrollView),
      content_(new QWidget),
      stats_(new HostStatsBar),
      scheduleSlot_(new QVBoxLayout),
      prev_(smallButton(tr("\u2190 Prev"), Button::Kind::plain)),
      today_(smallButton(tr("Today"), Button::Kind::plain)),
      date_(new ThemedLabel(tr("Today"), TextRole::text, fonts::sized(15, QFont::DemiBold))),
      next_(smallButton(tr("Next \u2192"), Button::Kind::plain)),
      field_(new TextField(tr("Search by name, code, or booking ID..."))),
      scan_(new IconButton(kScanIcon, tr("Scan a code"))),
      schedule_(smallButton(tr("+ Schedule"), Button::Kind::outline)),
      walkIn_(smallButton(tr("+ Walk-In"), Button::Kind::filled)),
      test_(smallButton(tr("\U0001F9EA Test"), Button::Kind::filled)),
      scanHint_(new ThemedLabel(tr("Scan the code now with the desk's scanner."),
                                TextRole::secondary, fonts::sized(12))),
      scanHintTimer_(new QTimer(this)),
      notice_(new MoveNotice),
      previous_(new KeyedList<qint64>),
      scheduled_(new KeyedList<QString>),
      left_(new QVBoxLayout),
      right_(new QVBoxLayout),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      allTime_(new LiveSearchIndex(kHostSearchFields, this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll_);
    scroll_->setContent(content_);

    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, kSide);
    column->setSpacing(0);
    column->addWidget(stats_);
    stats_->hide();

    // The schedule strip's place (see scheduleSlot()); it hides itself when the
    // day has nothing to show.
    scheduleSlot_->setContentsMargins(0, 0, 0, 0);
    scheduleSlot_->addWidget(new ScheduleStripPanel(state));
    column->addLayout(scheduleSlot_);

    auto* dateRow = new QHBoxLayout;
    dateRow->setContentsMargins(kSide, 8, kSide, 4);
    dateRow->setSpacing(4);
    dateRow->addStretch(1);
    dateRow->addWidget(prev_);
    dateRow->addWidget(today_);
    date_->setFixedWidth(120);
    date_->setAlignment(Qt::AlignCenter);
    dateRow->addWidget(date_);
    dateRow->addWidget(next_);
    dateRow->addStretch(1);
    column->addLayout(dateRow);

    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(kSide, 4, kSide, 4);
    searchRow->setSpacing(8);
    field_->setAccessibleName(field_->placeholderText());
    field_->setClearButtonEnabled(true);
    searchRow->addWidget(field_, 1);
    searchRow->addWidget(scan_);
    searchRow->addWidget(schedule_);
    searchRow->addWidget(walkIn_);
    test_->setTint(hostcolors::orange);
    searchRow->addWidget(test_);
    column->addLayout(searchRow);
    scanHint_->setContentsMargins(kSide + 4, 0, kSide, 4);
    column->addWidget(scanHint_);
    scanHint_->hide();
    column->addWidget(notice_);

    auto* sectionsArea = new QVBoxLayout;
    sectionsArea->setContentsMargins(kSide, 8, kSide, 0);
    sectionsArea->setSpacing(0);
    previousFrame_ = new HostSectionFrame(hostkeys::previousVisits, previous_);
    previousFrame_->hide();
    sectionsArea->addWidget(previousFrame_);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(12);
    left_->setSpacing(0);
    right_->setSpacing(0);
    columns->addLayout(left_, 1);
    columns->addLayout(right_, 1);
    sectionsArea->addLayout(columns);
    column->addLayout(sectionsArea);
    column->addStretch(1);

    for (const QString& key : registrationKeys()) {
        RegistrationSection section;
        QWidget* body = nullptr;
        // A section has either a column, whose rows can be dragged, or a list. The rest of the
        // class tests section.list to tell them apart; ids, cards and spare are used for the
        // column kind alone.
        if (hostSectionReorders(key)) {
            section.column = new ReorderColumn;
            body = section.column;
            connect(section.column, &ReorderColumn::moveRequested, this,
                    [this, key](int from, int onto) { moveRequested(key, from, onto); });
            // Rows are handed back after a drag: a poll waits for it to end.
            connect(section.column, &ReorderColumn::draggingChanged, this,
                    [this](bool dragging) {
                        if (!dragging) {
                            renderer_->request();
                        }
                    });
        } else {
            section.list = new KeyedList<qint64>;
            body = section.list;
        }
        section.frame = new HostSectionFrame(key, body);
        connect(section.frame, &HostSectionFrame::toggled, this, &HostStation::toggle);
        sections_.insert(key, section);
    }
    scheduledFrame_ = new HostSectionFrame(hostkeys::scheduled, scheduled_);
    scheduledFrame_->hide();
    connect(scheduledFrame_, &HostSectionFrame::toggled, this, &HostStation::toggle);
    connect(previousFrame_, &HostSectionFrame::toggled, this, &HostStation::toggle);
    placeSections();

    connect(field_, &QLineEdit::textChanged, this, &HostStation::typed);
    connect(prev_, &QAbstractButton::clicked, this, [this] { changeDate(-1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { changeDate(1); });
    connect(today_, &QAbstractButton::clicked, this,
            [this] { detach(state_.setViewDate(std::nullopt), "showing today"); });
    connect(scan_, &QAbstractButton::clicked, this, &HostStation::scanPressed);
    connect(schedule_, &QAbstractButton::clicked, this, &HostStation::openSchedule);
    connect(walkIn_, &QAbstractButton::clicked, this, [this] {
        detach(openWalkInSheet(state_, this, WalkInMode::host), "a walk-in at the desk");
    });
    connect(test_, &QAbstractButton::clicked, this,
            [this] { detach(createTest(), "a test customer"); });
    scanHintTimer_->setSingleShot(true);
    scanHintTimer_->setInterval(kScanHintMs);
    connect(scanHintTimer_, &QTimer::timeout, scanHint_, &QWidget::hide);

    renderer_->follow(&state_, &AppState::changed);
    connect(allTime_, &LiveSearchIndex::ready, renderer_, &RenderScheduler::request);
    renderer_->request();
}

HostStation::~HostStation() = default;

void HostStation::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A USB scanner types into the desk's window: once there is a window, its
    // bursts are searches.
    if (!burst_ && window()) {
        // Made at the first show and kept: a second one from a later show would run applyScan()
        // twice for one scan.
        burst_ = new ScanBurst(window(), field_);
        connect(burst_, &ScanBurst::scanned, this, &HostStation::applyScan);
    }
}

void HostStation::renderNow()
{
    // What the desk shows once everything under way is done: the search index of
    // every day included, which otherwise arrives from its worker a moment later.
    if (searchesAllDays(searchTerm_) && allTime_->indexNow(state_.allTimeRegistrations())) {
        renderer_->request();
    }
    renderer_->flush();
}

HostSectionFrame* HostStation::section(const QString& key) const
{
    if (key == hostkeys::scheduled) {
        return scheduledFrame_;
    }
    if (key == hostkeys::previousVisits) {
        return previousFrame_;
    }
    const auto found = sections_.constFind(key);
    return found == sections_.constEnd() ? nullptr : found->frame;
}

// A waiting guest hidden by the search has the card in spare and is not found here, while a card
// in a list stays findable when hidden. The casts hold because makeCard() makes the rows of these
// sections.
HostCard* HostStation::cardFor(qint64 id) const
{
    for (const RegistrationSection& s : sections_) {
        if (s.list) {
            if (QWidget* row = s.list->rowFor(id)) {
                return static_cast<HostCard*>(row);
            }
        } else if (HostCard* card = s.cards.value(id)) {
            return card;
        }
    }
    return nullptr;
}

QList<HostCard*> HostStation::cardsOf(const QString& key) const
{
    QList<HostCard*> cards;
    const auto found = sections_.constFind(key);
    if (found == sections_.constEnd()) {
        return cards;
    }
    if (found->list) {
        for (QWidget* row : found->list->rows()) {
            cards.append(static_cast<HostCard*>(row));
        }
    } else {
        for (qint64 id : found->ids) {
            cards.append(found->cards.value(id));
        }
    }
    return cards;
}

ReorderColumn* HostStation::reorderColumn(const QString& key) const
{
    const auto found = sections_.constFind(key);
    return found == sections_.constEnd() ? nullptr : found->column;
}

ScheduledRowCard* HostStation::scheduledRow(int index) const
{
    if (index < 0 || index >= scheduled_->count()) {
        return nullptr;
    }
    return static_cast<ScheduledRowCard*>(scheduled_->rowAt(index));
}

PreviousVisitRow* HostStation::previousVisitRow(qint64 id) const
{
    return static_cast<PreviousVisitRow*>(previous_->rowFor(id));
}

// --- Layout ---------------------------------------------------------------------------------

void HostStation::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool two = width() >= hostTwoColumnWidth;
    if (two != twoColumns_) {
        twoColumns_ = two;
        placeSections();
    }
}

// Empties both layouts and fills them again. The frames go out first, and removeWidget() on a
// layout that does not hold the frame does nothing, so the takeAt() loops meet just the stretches
// of the last call. Deleting a layout item leaves widgets alive in either case.
void HostStation::placeSections()
{
    const QList<HostSectionFrame*> leftFrames = {
        sections_[hostkeys::checkedIn].frame, sections_[hostkeys::pending].frame,
        scheduledFrame_};
    const QList<HostSectionFrame*> rightFrames = {sections_[hostkeys::camera].frame,
                                                  sections_[hostkeys::preview].frame,
                                                  sections_[hostkeys::completed].frame};
    for (HostSectionFrame* frame : leftFrames + rightFrames) {
        left_->removeWidget(frame);
        right_->removeWidget(frame);
    }
    for (QLayoutItem* item = left_->takeAt(0); item; item = left_->takeAt(0)) {
        delete item;
    }
    for (QLayoutItem* item = right_->takeAt(0); item; item = right_->takeAt(0)) {
        delete item;
    }
    for (HostSectionFrame* frame : leftFrames) {
        left_->addWidget(frame);
    }
    // In one column the right-hand frames follow the left ones in left_, which puts "Scheduled"
    // between pending and camera.
    QVBoxLayout* second = twoColumns_ ? right_ : left_;
    for (HostSectionFrame* frame : rightFrames) {
        second->addWidget(frame);
    }
    left_->addStretch(1);
    if (twoColumns_) {
        right_->addStretch(1);
    }
}

// --- Rendering ------------------------------------------------------------------------------

void HostStation::render()
{
    // Counting starts over, and the calls to count() below must read the old visibility before the
    // line that changes it.
    changes_ = 0;
    const StationConfig& config = state_.config();
    const QDateTime now = state_.clock().now();

    const QList<Registration>& registrations = state_.registrations();
    // Copies of a QList share their data until one is written to, and rendered_ keeps its copy
    // alive, so the address cannot be reused. The same address and size therefore mean the same
    // registrations, without comparing hundreds of them at a keystroke.
    const bool sameList = registrations.constData() == rendered_.constData() &&
                          registrations.size() == rendered_.size();
    // The cards depend on the configuration too, so a change of either makes them stale. While
    // this is true, renderList() and renderColumn() skip setContent() for the cards in place.
    cardsCurrent_ = sameList && config == renderedConfig_;
    if (!sameList) {
        sectioned_ = hostSections(registrations, {});
    }
    const HostSections& all = sectioned_;
    found_.clear();
    if (!searchTerm_.isEmpty()) {
        day_.index(registrations);
        found_ = day_.matchingIds(searchTerm_);
    }
    if (const auto& overview = state_.overview()) {
        count(stats_->isHidden());
        stats_->show();
        // The wait is the venue's, whoever is being searched for.
        count(stats_->setFacts({overview->totalRegistered, overview->totalCheckedIn,
                                overview->totalComplete, estimatedWait(all.pending, now)}));
    } else {
        count(!stats_->isHidden());
        stats_->hide();
    }

    const QString label = hostDateLabel(state_.viewDate(), state_.viewingToday());
    if (shownDate_ != label) {
        shownDate_ = label;
        date_->setText(label);
        count(true);
    }

    const bool localMode =
        hostLocalMode(state_.appMode() == AppMode::coordinated, state_.lanSyncEnabled());
    schedule_->setVisible(localMode);
    walkIn_->setVisible(state_.showWalkIn());
    test_->setVisible(config.testButton);

    const auto& failure = state_.moveFailure();
    const std::optional<QString> message =
        failure ? std::optional(failure->message) : std::nullopt;
    if (message != shownMessage_) {
        shownMessage_ = message;
        notice_->setMessage(message);
        count(true);
    }

    QList<Registration> visits;
    if (searchesAllDays(searchTerm_)) {
        visits = previousVisits(allTime_->follow(state_.allTimeRegistrations()), searchTerm_,
                                todayDateString(state_.clock()));
    }
    renderPreviousVisits(visits);
    renderSections(all);
    renderScheduled(scheduledRows(state_.schedule(), now, config));
    // Both are kept for the comparison at the top of the next render. Assigning the list shares
    // its data, which is what the address test there relies on.
    rendered_ = registrations;
    renderedConfig_ = config;
}

bool HostStation::found(const Registration& registration) const
{
    return searchTerm_.isEmpty() || found_.contains(registration.id);
}

void HostStation::renderSections(const HostSections& all)
{
    const StationConfig& config = state_.config();
    for (const QString& key : registrationKeys()) {
        RegistrationSection& section = sections_[key];
        const bool shown = hostSectionShown(config, key);
        // Hidden and wanted, or showing and not wanted: both come out as a change. isHidden() is
        // used since isVisible() is also false while the desk itself is not on screen.
        count(section.frame->isHidden() == shown);
        section.frame->setVisible(shown);
        // A section switched off keeps its cards as they were. Switching it on changes the
        // configuration, so cardsCurrent_ is false in that render and they are brought up to date.
        if (!shown) {
            continue;
        }
        const QList<Registration>& rows = all.byKey(key);
        int matching = 0;
        for (const Registration& r : rows) {
            // The header counts the matches, not the section: 40 registrations of which 3 match
            // show 3. It counts them to the end even while firstRowsOnly_ limits the cards.
            matching += found(r) ? 1 : 0;
        }
        count(section.frame->setState(matching, !collapsed_.contains(key)));
        if (section.list) {
            renderList(section, key, rows);
        } else {
            renderColumn(section, key, rows);
        }
    }
}

// The key is fixed at making, so a registration that moves to another section gets another card
// there. The handlers take the registration as an argument at the press; one captured here would
// be out of date after a later poll.
HostCard* HostStation::makeCard(const Registration& registration, const QString& key)
{
    HostCard::Handlers handlers;
    handlers.tap = [this, key](const Registration& r) { showDetail(r, key); };
    handlers.primary = [this, key](const Registration& r) { primaryAction(r, key); };
    handlers.cancel = [this](const Registration& r) {
        detach(confirmCancel(r), "cancelling a registration");
    };
    handlers.edit = [this](const Registration& r) { detach(edit(r), "editing a registration"); };
    return new HostCard(registration, key, state_.config(), std::move(handlers));
}

void HostStation::renderList(RegistrationSection& section, const QString& key,
                             const QList<Registration>& rows)
{
    // Every registration of the section keeps its card; a search hides those it
    // does not find, so that typing and clearing the field makes no cards.
    const StationConfig& config = state_.config();
    // Fresh cards do not pass through update below, so this notes whether one may have to be
    // hidden: the search does not find it, or the limit on first rows is on and its place has not
    // been counted.
    bool hideFresh = false;
    int shown = 0;
    const auto update = [&](HostCard* card, const Registration& r) {
        // With current cards the content is not compared at all, and a keystroke costs a
        // visibility test per card.
        bool changed = !cardsCurrent_ && card->setContent(r, config);
        // shown++ runs for matches alone, and while the limit is on: the 16th match compares 15 <
        // 16 and shows, the 17th compares 16 < 16 and hides.
        const bool wanted = found(r) && (!firstRowsOnly_ || shown++ < kFirstRows);
        if (card->isHidden() == wanted) {
            card->setVisible(wanted);
            changed = true;
        }
        count(changed);
        return changed;
    };
    const int before = section.list->layoutPasses();
    section.list->setItems(
        rows, [](const Registration& r) { return r.id; },
        [&](const Registration& r) {
            hideFresh = hideFresh || !found(r) || firstRowsOnly_;
            return makeCard(r, key);
        },
        update);
    if (hideFresh) {
        // The list shows the rows it made; those the search leaves out go again.
        shown = 0;
        // By now the section's cards exist, so this pass goes through update for them, and the
        // counting, started again from zero, covers old and new alike.
        section.list->setItems(
            rows, [](const Registration& r) { return r.id; },
            [&](const Registration& r) { return makeCard(r, key); }, update);
    }
    // A layout pass of the list counts as a change even if no card's content differed.
    count(section.list->layoutPasses() != before);
}

void HostStation::renderColumn(RegistrationSection& section, const QString& key,
                               const QList<Registration>& all)
{
    // A waiting list shows the search's rows only: a drag or a key chord moves a
    // row among those shown. The column is handed its rows only when who is in
    // it or their order changed, and never in the middle of a drag.
    const StationConfig& config = state_.config();
    QList<Registration> rows;
    for (const Registration& r : all) {
        if (found(r)) {
            rows.append(r);
            // Tested after the append, so the 16th row is still in. The cut rows look like rows
            // the search hides, and their cards wait in spare until the next turn.
            if (firstRowsOnly_ && rows.size() == kFirstRows) {
                break;
            }
        }
    }
    std::vector<qint64> ids;
    ids.reserve(static_cast<size_t>(rows.size()));
    for (const Registration& r : rows) {
        ids.push_back(r.id);
    }
    // Cards the search hides wait for the field to change; those of guests who
    // left the section go. A keystroke brings the same list: nobody left.
    QSet<qint64> inSection;
    // The set is filled when the list may have changed; otherwise stays() answers true without it.
    if (!cardsCurrent_) {
        for (const Registration& r : all) {
            inSection.insert(r.id);
        }
    }
    const auto stays = [&](qint64 id) { return cardsCurrent_ || inSection.contains(id); };
    if (!cardsCurrent_ && !section.spare.isEmpty()) {
        // erase() already gives the next entry, so the step forward belongs to the kept ones
        // alone. deleteLater() leaves a card standing until control is back in the event loop, in
        // case one of its own handlers is still running.
        for (auto it = section.spare.begin(); it != section.spare.end();) {
            if (stays(it.key())) {
                ++it;
            } else {
                it.value()->deleteLater();
                it = section.spare.erase(it);
            }
        }
    }
    if (ids == section.ids) {
        if (!cardsCurrent_) {
            // Equal ids mean that the column holds a card for each of these rows, so value()
            // cannot give null here.
            for (const Registration& r : rows) {
                count(section.cards.value(r.id)->setContent(r, config));
            }
        }
        return;
    }
    // section.ids is left as it was, so the render requested at the end of the drag sees the
    // difference again and hands the rows over.
    if (section.column->isDragging()) {
        return;
    }
    QHash<qint64, HostCard*> cards;
    std::vector<QWidget*> order;
    for (const Registration& r : rows) {
        // An id can stand in the column once; a second row with it would put the same widget in
        // twice.
        if (cards.contains(r.id)) {
            continue;
        }
        // A card comes from the column as it stands, else from spare, else it is new. take()
        // removes it from spare, so a card is in one of the two places and not both.
        HostCard* card = section.cards.value(r.id);
        if (card) {
            if (!cardsCurrent_) {
                card->setContent(r, config);
            }
        } else if ((card = section.spare.take(r.id))) {
            // A spare card may have missed polls while the search hid it.
            card->setContent(r, config);
        } else {
            card = makeCard(r, key);
        }
        cards.insert(r.id, card);
        order.push_back(card);
    }
    // Read back from the cards rather than copied from ids: repeats were dropped above, and
    // moveRequested() needs place n here to be row n of the column.
    section.ids.clear();
    for (QWidget* w : order) {
        section.ids.push_back(static_cast<HostCard*>(w)->registration().id);
    }
    section.cards = std::move(cards);
    // setRows() hands back the cards that no longer stand in the column. With 30 waiting and a
    // term that finds 3, 27 go to spare. Clearing the field then shows 16, 13 of them from spare
    // if the 3 are among those, and the other 14 at the next turn, with no card made.
    for (QWidget* w : section.column->setRows(std::move(order))) {
        auto* card = static_cast<HostCard*>(w);
        const qint64 id = card->registration().id;
        // A card for an id already in spare is let go: inserting it would overwrite the pointer to
        // the other, which nothing here would then delete.
        if (stays(id) && !section.spare.contains(id)) {
            section.spare.insert(id, card);
        } else {
            card->deleteLater();
        }
    }
    count(true);
}

// The search does not narrow this section. Its rows are worked out at each render, since they
// depend on the time as well as on the schedule.
void HostStation::renderScheduled(const QList<ScheduledRow>& rows)
{
    const bool shown = !rows.isEmpty();
    count(scheduledFrame_->isHidden() == shown);
    scheduledFrame_->setVisible(shown);
    if (!shown) {
        return;
    }
    count(scheduledFrame_->setState(static_cast<int>(rows.size()),
                                    !collapsed_.contains(hostkeys::scheduled)));
    const StationConfig& config = state_.config();
    const int before = scheduled_->layoutPasses();
    scheduled_->setItems(
        rows, [](const ScheduledRow& row) { return row.key; },
        [&](const ScheduledRow& row) {
            ScheduledRowCard::Handlers handlers;
            handlers.checkIn = [this](const ScheduledRow& r) {
                detach(scheduleCheckIn(r), "checking a reservation in");
            };
            handlers.here = [this](const ScheduledRow& r) {
                detach(scheduleArrive(r), "a reservation's arrival");
            };
            return new ScheduledRowCard(row, config, std::move(handlers));
        },
        [&](ScheduledRowCard* card, const ScheduledRow& row) {
            const bool changed = card->setContent(row, config);
            count(changed);
            return changed;
        });
    count(scheduled_->layoutPasses() != before);
}

void HostStation::renderPreviousVisits(const QList<Registration>& found)
{
    const bool shown = !found.isEmpty();
    count(previousFrame_->isHidden() == shown);
    previousFrame_->setVisible(shown);
    if (!shown) {
        return;
    }
    count(previousFrame_->setState(static_cast<int>(found.size()),
                                   !collapsed_.contains(hostkeys::previousVisits)));
    previous_->setItems(
        found, [](const Registration& r) { return r.id; },
        [this](const Registration& r) {
            return new PreviousVisitRow(r, [this](const Registration& visit) {
                detach(reschedule(visit), "rescheduling a visit");
            });
        },
        [this](PreviousVisitRow* row, const Registration& r) {
            const bool changed = row->setRegistration(r);
            count(changed);
            return changed;
        });
}

// --- Screen state ---------------------------------------------------------------------------

void HostStation::typed(const QString& text)
{
    searchTerm_ = hostSearchTerm(text);
    if (searchesAllDays(searchTerm_)) {
        // Detached, so the keystroke does not wait: the render below uses what is loaded, and the
        // rest shows when it has arrived.
        detach(state_.ensureAllTimeRegistrationsLoaded(), "loading every day's registrations");
    }
    scanHint_->hide();
    // The keystroke's own results show at once, the first rows of each section
    // now and the others at the next turn.
    firstRowsOnly_ = true;
    render();
    // Reset before the requested render runs from the event loop; left on, it would keep the rows
    // past the sixteenth out of that one too.
    firstRowsOnly_ = false;
    renderer_->request();
}

void HostStation::applyScan(const QString& scanned)
{
    const QString code = extractCode(scanned);
    {
        // The field shows the code; the term is its lower-cased form as it is.
        const QSignalBlocker block(field_);
        field_->setText(code);
    }
    // With the field's signal blocked typed() does not run, so its steps are done here: the term,
    // the hint, the load and the render. firstRowsOnly_ stays false, so the matches show in one
    // go.
    searchTerm_ = code.toLower();
    scanHint_->hide();
    detach(state_.ensureAllTimeRegistrationsLoaded(), "loading every day's registrations");
    render();
}

void HostStation::toggle(const QString& key)
{
    // remove() tells whether the key was there: a folded section opens, and one not found is added
    // and folds. An absent key means open, so sections start open.
    if (!collapsed_.remove(key)) {
        collapsed_.insert(key);
    }
    render();
}

void HostStation::changeDate(int days)
{
    const std::optional<QString> date = shiftedViewDate(
        state_.viewDate(), days, state_.clock().now(), todayDateString(state_.clock()));
    detach(state_.setViewDate(date), "changing the viewed day");
}

void HostStation::showDetail(const Registration& registration, const QString& key)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    // The page closes as its action starts; the move belongs to the state, so it
    // runs even when the desk has gone meanwhile.
    QList<DetailAction> actions;
    QPointer<HostStation> self(this);
    for (const HostDetailAction action : hostDetailActions(key)) {
        // Whatever is not checkIn becomes "Not Here" and undoCheckIn, so a further
        // HostDetailAction needs a case of its own here.
        const bool checkIn = action == HostDetailAction::checkIn;
        actions.append({checkIn ? tr("Check In") : tr("Not Here"),
                        checkIn ? hostcolors::green : hostcolors::orange,
                        [self, id = registration.id, checkIn] {
                            // The page can outlive the desk, so self is tested at the press. The
                            // id is captured by value, as the registration passed in is a
                            // reference good for this call alone.
                            if (self) {
                                detach(self->stageMove(checkIn ? StageMove::checkIn
                                                               : StageMove::undoCheckIn,
                                                       id),
                                       "a customer's move");
                            }
                        }});
    }
    RegistrationEditor editor;
    if (state_.config().editButtonEnabled) {
        editor = registrationEditor(state_);
    }
    navigator->push(new CustomerDetailSheet(registration, std::move(actions),
                                            customerSections(state_, registration), editor));
}

void HostStation::primaryAction(const Registration& registration, const QString& key)
{
    // The section decides first and the status second: pending checks in and checked-in undoes
    // that, whatever the status. In the other sections a cancelled registration is restored and
    // the rest are retaken.
    StageMove move = StageMove::retake;
    if (key == hostkeys::pending) {
        move = StageMove::checkIn;
    } else if (key == hostkeys::checkedIn) {
        move = StageMove::undoCheckIn;
    } else if (registration.status == u"cancelled") {
        move = StageMove::restore;
    }
    detach(stageMove(move, registration.id), "a customer's move");
}

void HostStation::moveRequested(const QString& key, int from, int onto)
{
    const RegistrationSection& section = sections_[key];
    // from and onto are places in the column, and reorderIds() works on ints, while the ids are 64
    // bits wide. So it orders the places 0, 1, 2 and the loop turns them back: with ids 70, 80, 90
    // an answer of 1, 2, 0 gives 80, 90, 70.
    std::vector<int> places(section.ids.size());
    for (size_t i = 0; i < places.size(); ++i) {
        places[i] = static_cast<int>(i);
    }
    QList<qint64> ids;
    for (int place : reorderIds(std::move(places), from, onto)) {
        ids.append(section.ids[static_cast<size_t>(place)]);
    }
    detach(reorder(std::move(ids)), "reordering a list");
}

void HostStation::scanPressed()
{
    if (state_.platform().scanner) {
        detach(scanWithScanner(), "a scan");
        return;
    }
    // No native channel here: the desk's USB scanner types into the window, and
    // a scan lands in the search. The button shows where.
    field_->setFocus(Qt::OtherFocusReason);
    scanHint_->show();
    announce(scanHint_, scanHint_->text());
    scanHintTimer_->start();
}

void HostStation::openSchedule()
{
    detach(openReservationSheet(state_, this), "a reservation at the desk");
}

// --- Actions --------------------------------------------------------------------------------

QCoro::Task<> HostStation::stageMove(StageMove move, qint64 id)
{
    // The desk may be gone once the move is done, and its member state_ with it, so the state is
    // reached through a pointer of its own. The answer is not looked at: render() shows a failure
    // from moveFailure().
    QPointer<AppState> state(&state_);
    QCoro::Task<bool> moved = state_.move(move, id);
    co_await std::move(moved);
    if (state) {
        detach(state->loadSchedule(), "the schedule");
    }
}

// The registration is taken by value: the card that passed it can be gone by the time the dialog
// is answered, while the coroutine keeps its copy.
QCoro::Task<> HostStation::confirmCancel(Registration registration)
{
    QPointer<HostStation> self(this);
    const std::optional<int> choice =
        co_await Dialog::show(this, tr("Cancel Registration"),
                              tr("Cancel %1's registration?").arg(registration.fullName()),
                              cancelActions());
    // An empty choice is not equal to 1, so an answer without a button counts as "Keep".
    if (!self || choice != 1) {
        co_return;
    }
    co_await stageMove(StageMove::cancel, registration.id);
}

QCoro::Task<> HostStation::reorder(QList<qint64> ids)
{
    QPointer<AppState> state(&state_);
    // This copy of the pointer keeps the backend alive until the request ends, even if the state
    // lets go of its own.
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    try {
        QCoro::Task<bool> sent = api->reorder(ids);
        co_await std::move(sent);
    } catch (const BackendError&) {
        // Not shown: the reload brings the order the Core keeps.
    }
    if (state) {
        detach(state->loadData(), "the data poll");
        detach(state->loadSchedule(), "the schedule");
    }
}

QCoro::Task<> HostStation::scheduleCheckIn(ScheduledRow row)
{
    // Here the guest already has a local registration, so an ordinary move does it and no code is
    // needed. localId must be set for such a row, as it is read without a test.
    if (row.right == ScheduledRight::hereCheckIn) {
        co_await stageMove(StageMove::checkIn, *row.reservation.localId);
        co_return;
    }
    // The reference points into row, which is the coroutine's own copy and lasts through the
    // waits.
    const std::optional<QString>& code = row.reservation.confirmationCode;
    const std::shared_ptr<Backend> api = state_.api();
    if (!api || !code || code->isEmpty()) {
        co_return;
    }
    QPointer<HostStation> self(this);
    QPointer<AppState> state(&state_);
    // C++ allows no co_await inside a catch block, so the message is carried out of it and the
    // dialog shown afterwards.
    std::optional<QString> refusal;
    try {
        QCoro::Task<bool> checkedIn = api->scheduleCheckin(*code);
        co_await std::move(checkedIn);
    } catch (const CloudUnavailableException& unavailable) {
        refusal = unavailable.message();
    } catch (const BackendError&) {
        // Not shown: the reload shows the reservation as it is.
    }
    if (refusal && self) {
        QCoro::Task<> dialog = showCloudRefusal(self.data(), *refusal);
        co_await std::move(dialog);
    }
    // Tested apart from self: the state is reloaded even if the desk has gone, and after the
    // dialog's task is done.
    if (state) {
        detach(state->loadData(), "the data poll");
        detach(state->loadSchedule(), "the schedule");
    }
}

QCoro::Task<> HostStation::scheduleArrive(ScheduledRow row)
{
    const std::optional<QString>& code = row.reservation.confirmationCode;
    const std::shared_ptr<Backend> api = state_.api();
    // Without a backend or a confirmation code there is nothing to send, and the press ends here
    // without a reload.
    if (!api || !code || code->isEmpty()) {
        co_return;
    }
    QPointer<AppState> state(&state_);
    try {
        QCoro::Task<bool> arrived = api->scheduleArrive(*code);
        co_await std::move(arrived);
    } catch (const BackendError&) {
        // Not shown: the reload shows the reservation as it is.
    }
    if (state) {
        detach(state->loadData(), "the data poll");
        detach(state->loadSchedule(), "the schedule");
    }
}

QCoro::Task<> HostStation::reschedule(Registration registration)
{
    QPointer<HostStation> self(this);
    QPointer<AppState> state(&state_);
    const std::optional<QString> code = reusableCode(registration);
    QList<ModalAction> actions;
    // The answer is a place in this list, which depends on the code. With one, 0 keeps it, 1 makes
    // a new one and 2 cancels; without, 0 makes a new one and 1 cancels. "Cancel" must stay last
    // and "Use Same Code" first.
    if (code) {
        actions.append({tr("Use Same Code")});
    }
    actions.append({tr("Generate New Code"), ActionStyle::normal, true});
    actions.append({tr("Cancel"), ActionStyle::destructive});
    const std::optional<int> choice =
        co_await Dialog::show(this, tr("Reschedule Customer"), QString(), actions,
                              rescheduleContent(registration, code));
    if (!self || !choice || *choice == actions.size() - 1) {
        co_return;
    }
    const bool sameCode = code && *choice == 0;
    const Json body = rescheduleBody(registration, sameCode ? code : std::nullopt);

    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    // Carried out of the catch block for the same reason as in scheduleCheckIn(): the question
    // that follows is a co_await.
    std::optional<BookingFoundException> found;
    try {
        QCoro::Task<std::optional<Registration>> created = api->createRegistration(body);
        co_await std::move(created);
    } catch (const BookingFoundException& bookings) {
        found = bookings;
    } catch (const BackendError&) {
        // Not shown: the reload shows whether the visit was made.
    }
    if (found) {
        // The question needs the desk as its parent. Leaving here or on no answer skips the
        // reload, as no visit was made.
        if (!self) {
            co_return;
        }
        const std::optional<BookingFoundChoice> asked = co_await askBookingFound(this, *found);
        if (!asked) {
            co_return;
        }
        // The answer is one of two: check in the booking that was found, or else make the walk-in
        // all the same, with the body marked as an override.
        if (const auto* booking = std::get_if<CheckInFoundBooking>(&*asked)) {
            bool checkedIn = false;
            try {
                QCoro::Task<bool> sent = api->checkInBooking(booking->booking);
                checkedIn = co_await std::move(sent);
            } catch (const BackendError&) {
                checkedIn = false;
            }
            if (!checkedIn && self) {
                co_await Dialog::inform(this, tr("Could not check in their booking"),
                                        tr("Check the connection to the Mac and try again."),
                                        tr("OK"));
            }
        } else {
            const Json walkIn = BookingFoundException::overrideBody(body, QStringLiteral("host"));
            try {
                QCoro::Task<std::optional<Registration>> created =
                    api->createRegistration(walkIn);
                co_await std::move(created);
            } catch (const BookingFoundException&) {
                // The Core asked again: the reload shows that no visit was made.
            } catch (const BackendError&) {
                // Not shown: the reload shows whether the visit was made.
            }
        }
    }
    if (state) {
        // The list of every day would lack the new visit, so it is marked as out of date before
        // the data is loaded again. This runs after a failed request too, since that does not
        // prove that nothing was made.
        state->invalidateAllTimeRegistrations();
        detach(state->loadData(), "the data poll");
    }
}

QCoro::Task<> HostStation::createTest()
{
    QPointer<AppState> state(&state_);
    const std::shared_ptr<Backend> api = state_.api();
    if (!api) {
        co_return;
    }
    try {
        QCoro::Task<std::optional<Registration>> created = api->createTestCustomer();
        co_await std::move(created);
    } catch (const BackendError&) {
        // Not shown: the reload shows whether the test customer was made.
    }
    if (state) {
        state->invalidateAllTimeRegistrations();
        detach(state->loadData(), "the data poll");
    }
}

QCoro::Task<> HostStation::scanWithScanner()
{
    // scanPressed() has tested that there is a scanner; this method does not.
    BarcodeScanner* scanner = state_.platform().scanner;
    QPointer<HostStation> self(this);
    std::optional<QString> text;
    try {
        QCoro::Task<std::optional<QString>> scan = scanner->scan();
        text = co_await std::move(scan);
    } catch (const std::exception&) {
        // Any other failure of the native side leaves the search as it is.
    }
    if (text && self) {
        applyScan(*text);
    }
}

QCoro::Task<> HostStation::edit(Registration registration)
{
    QCoro::Task<std::optional<bool>> saved =
        EditRegistrationSheet::show(this, state_, std::move(registration));
    // Waited for to keep the coroutine alive until the sheet is done; the answer is not used, and
    // as nothing here touches the desk afterwards, no QPointer is needed.
    co_await std::move(saved);
}

}  // namespace vorn
