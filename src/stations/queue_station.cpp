/*
 * Runs the queue screen shared by the stations. render() reads the queue and the last move failure
 * from AppState, then updates the title, notice, empty state and cards; subclasses add to it
 * through emptyMessage() and renderMore(). A card's button goes through act(), which may ask
 * confirmStart() first, while the detail page's actions go straight to makeMove(). Neither path
 * edits the cards: a move is handed to AppState, and the screen follows when the state reports a
 * change.
 */
#include "stations/queue_station.h"

#include "kit/empty_state.h"
#include "kit/live_region.h"
#include "kit/navigator.h"
#include "kit/pill.h"
#include "kit/render_scheduler.h"
#include "kit/rounded_panel.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "stations/customer_sections.h"
#include "stations/station_search.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"
#include "widgets/customer_detail_sheet.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <numeric>

namespace vorn {

namespace {

constexpr int kSide = 20;

// Starts the move without waiting for its result. A failure reaches the user through
// state.moveFailure(), which render() puts in the notice.
void makeMove(AppState& state, StageMove move, qint64 id)
{
    detach(state.move(move, id), "a customer's move");
}

}  // namespace

// --- MoveNotice -------------------------------------------------------------------------

MoveNotice::MoveNotice(QWidget* parent)
    : QWidget(parent),
      text_(new ThemedLabel({}, TextRole::text, fonts::sized(14, QFont::DemiBold)))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kSide, 4, kSide, 4);
    auto* panel = new RoundedPanel(RoundedPanel::Fill::panel, 12);
    outer->addWidget(panel);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    auto* icon = new ThemedLabel(QString(QChar(icons::warning)), TextRole::text, fonts::icon(20));
    icon->setColor(systemColor(SystemColor::orange));
    icon->setAccessibleName(tr("Warning"));
    row->addWidget(icon, 0, Qt::AlignTop);
    text_->setWordWrap(true);
    row->addWidget(text_, 1);
    // Starts hidden, as there is no message yet; setMessage() alone shows it.
    hide();
}

void MoveNotice::setMessage(const std::optional<QString>& message)
{
    setVisible(message.has_value());
    // render() passes the same failure again on each run, so only a changed text is set and
    // announced.
    if (message && text_->text() != *message) {
        text_->setText(*message);
        announce(text_, *message);
    } else if (!message) {
        // Forgetting the text lets the same failure be announced again if it comes back after the
        // notice was cleared.
        text_->clear();
    }
}

// --- QueueStation -----------------------------------------------------------------------

QueueStation::QueueStation(QueueStationKind kind, AppState& state, QWidget* parent)
    : QWidget(parent),
      kind_(kind),
      look_(queueStationLook(kind)),
      waitingAction_(cardActionFor(kind, Registration{.isQueueActive = false})),
      startedAction_(cardActionFor(kind, Registration{.isQueueActive = true})),
      state_(state),
      row_(new QHBoxLayout(this)),
      column_(new QVBoxLayout),
      header_(new QWidget),
      titleRow_(new QHBoxLayout(header_)),
      title_(new ThemedLabel(look_.title, TextRole::heading, fonts::sized(22, QFont::Bold))),
      countPill_(new Pill(QStringLiteral("0"))),
      scroll_(new ScrollView),
      list_(new KeyedList<qint64>),
      empty_(new EmptyState(look_.emptyIcon, look_.emptyTitle)),
      notice_(new MoveNotice),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    // The row is the outer layout and the column its stretching left part, so a panel added to the
    // row later lands on the right. look_ must stay declared before the widgets, because their
    // initialisers read its title and icon.
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    row_->addLayout(column_, 1);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);

    titleRow_->setContentsMargins(kSide, 16, kSide, 8);
    titleRow_->setSpacing(10);
    titleRow_->addWidget(title_);
    countPill_->setSolid(true);
    countPill_->setFontSize(13);
    countPill_->setColor(tintColor(look_.tint));
    titleRow_->addWidget(countPill_, 0, Qt::AlignVCenter);
    titleRow_->addStretch(1);
    column_->addWidget(header_);
    column_->addWidget(notice_);

    // search_ stays null for a station without search, so each use has to check it.
    if (look_.hasSearch) {
        search_ = new StationSearch(look_.stationId, state_);
        column_->addWidget(search_);
    }

    list_->setSpacing(QueueCard::spacing);
    list_->setMargins(QMargins(kSide, 8, kSide, kSide));
    scroll_->setContent(list_);
    column_->addWidget(scroll_, 1);
    // The list and the empty state both have stretch 1. render() shows exactly one of them, and
    // that one fills the space under the header.
    column_->addWidget(empty_, 1);
    empty_->hide();

    renderer_->follow(&state_, &AppState::changed);
    // System colours (the elf's purple, …) differ between light and dark.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { countPill_->setColor(tintColor(look_.tint)); });
    // Requested rather than called directly: render() uses the virtual emptyMessage() and
    // renderMore(), and a direct call from this constructor would reach the base versions instead
    // of a subclass's.
    renderer_->request();
}

void QueueStation::renderNow()
{
    renderer_->flush();
}

// The cast holds because render() is the only place that fills list_, and it builds every row as a
// QueueCard. Customers from a change not yet rendered are not found.
QueueCard* QueueStation::cardFor(qint64 id) const
{
    return static_cast<QueueCard*>(list_->rowFor(id));
}

void QueueStation::render()
{
    const QList<Registration>& queue = state_.queue();
    const bool empty = queue.isEmpty();
    countPill_->setText(QString::number(queue.size()));
    // Only a look with emptyHidesTitle loses its header, and the count pill in it, when the queue
    // is empty; the others go on showing 0.
    header_->setVisible(!(empty && look_.emptyHidesTitle));
    if (search_) {
        search_->setVisible(!(empty && look_.emptyHidesTitle));
    }
    scroll_->setVisible(!empty);
    empty_->setVisible(empty);
    const auto& failure = state_.moveFailure();
    notice_->setMessage(failure ? std::optional(failure->message) : std::nullopt);
    // Asked on each render because a subclass's message may depend on the state. An empty message
    // equals the initial shownMessage_, so the icon and title from the constructor then stay as
    // they are.
    if (const QString message = emptyMessage(); message != shownMessage_) {
        shownMessage_ = message;
        empty_->set(look_.emptyIcon, look_.emptyTitle, message);
    }

    // Cards are keyed by id and take their place from the queue's order.
    order_.resize(queue.size());
    // The list works on indices, so no Registration is copied for it: three customers give 0, 1,
    // 2, and the callbacks look up queue[i].
    std::iota(order_.begin(), order_.end(), qsizetype(0));
    // Returns a reference to one of the two actions prepared in the constructor; these depend only
    // on the station's kind and on whether the customer is waiting.
    const auto actionFor = [this](const Registration& r) -> const CardAction& {
        return isWaiting(r) ? waitingAction_ : startedAction_;
    };
    list_->setItems(
        order_, [&queue](qsizetype i) { return queue[i].id; },
        [&](qsizetype i) {
            const Registration& r = queue[i];
            // The card outlives this call, so its handlers capture this and actionFor by value and
            // never the local queue reference. The action is chosen at the press from the
            // registration the card passes, not fixed when the card is made. Positions count from
            // 1, so index 0 shows as 1.
            return new QueueCard(
                r, static_cast<int>(i + 1), [this](const Registration& tapped) { showDetail(tapped); },
                [this, actionFor](const Registration& pressed) { act(actionFor(pressed), pressed); },
                actionFor(r).label);
        },
        [&](QueueCard* card, qsizetype i) {
            const Registration& r = queue[i];
            // The position is passed again too: when the first customer leaves, the second moves
            // from index 1 to 0 and its number from 2 to 1.
            return card->setContent(r, static_cast<int>(i + 1), actionFor(r).label);
        });
    renderMore();
}

void QueueStation::showDetail(const Registration& registration)
{
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        return;
    }
    // The page closes as its action starts; the move belongs to the state, so
    // it runs even when the station has gone meanwhile.
    QList<DetailAction> actions;
    for (const StationDetailAction& action : detailActionsFor(kind_, registration)) {
        // Move and id are copied because action and registration are references that may be gone
        // when the button is pressed. The QPointer turns null if the state is destroyed, and the
        // press then does nothing.
        actions.append({action.label, tintColor(action.color),
                         [state = QPointer<AppState>(&state_), move = action.move,
                          id = registration.id] {
                             if (state) {
                                 makeMove(*state, move, id);
                             }
                         }});
    }
    navigator->push(new CustomerDetailSheet(registration, std::move(actions),
                                            customerSections(state_, registration)));
}

void QueueStation::act(const CardAction& action, const Registration& registration)
{
    // Only the action's own flag leads to the question, so a subclass changes the asking by
    // overriding confirmStart().
    if (action.confirm) {
        confirmStart(registration);
        return;
    }
    makeMove(state_, action.move, registration.id);
}

// The base version starts at once. An override that asks first has to make the start move itself
// once the customer is confirmed.
void QueueStation::confirmStart(const Registration& registration)
{
    makeMove(state_, StageMove::start, registration.id);
}

}  // namespace vorn
