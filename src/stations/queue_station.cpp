#include "stations/queue_station.h"

#include "kit/empty_state.h"
#include "kit/navigator.h"
#include "kit/pill.h"
#include "kit/render_scheduler.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "services/app_state.h"
#include "stations/station_moves.h"
#include "stations/station_search.h"
#include "theme/app_theme.h"
#include "widgets/customer_detail_sheet.h"
#include "widgets/queue_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <numeric>

namespace vorn {

namespace {
constexpr int kSide = 20;
}  // namespace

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
      renderer_(new RenderScheduler([this] { render(); }, this))
{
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

    if (look_.hasSearch) {
        search_ = new StationSearch(look_.stationId, state_);
        column_->addWidget(search_);
    }

    list_->setSpacing(QueueCard::spacing);
    list_->setMargins(QMargins(kSide, 8, kSide, kSide));
    scroll_->setContent(list_);
    column_->addWidget(scroll_, 1);
    column_->addWidget(empty_, 1);
    empty_->hide();

    renderer_->follow(&state_, &AppState::changed);
    // System colours (the elf's purple, …) differ between light and dark.
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { countPill_->setColor(tintColor(look_.tint)); });
    renderer_->request();
}

void QueueStation::renderNow()
{
    renderer_->flush();
}

QueueCard* QueueStation::cardFor(qint64 id) const
{
    return static_cast<QueueCard*>(list_->rowFor(id));
}

void QueueStation::render()
{
    const QList<Registration>& queue = state_.queue();
    const bool empty = queue.isEmpty();
    countPill_->setText(QString::number(queue.size()));
    header_->setVisible(!(empty && look_.emptyHidesTitle));
    if (search_) {
        search_->setVisible(!(empty && look_.emptyHidesTitle));
    }
    scroll_->setVisible(!empty);
    empty_->setVisible(empty);
    if (const QString message = emptyMessage(); message != shownMessage_) {
        shownMessage_ = message;
        empty_->set(look_.emptyIcon, look_.emptyTitle, message);
    }

    // Cards are keyed by id and take their place from the queue's order.
    order_.resize(queue.size());
    std::iota(order_.begin(), order_.end(), qsizetype(0));
    const auto actionFor = [this](const Registration& r) -> const CardAction& {
        return isWaiting(r) ? waitingAction_ : startedAction_;
    };
    list_->setItems(
        order_, [&queue](qsizetype i) { return queue[i].id; },
        [&](qsizetype i) {
            const Registration& r = queue[i];
            return new QueueCard(
                r, static_cast<int>(i + 1), [this](const Registration& tapped) { showDetail(tapped); },
                [this, actionFor](const Registration& pressed) {
                    act(actionFor(pressed).move, pressed);
                },
                actionFor(r).label);
        },
        [&](QueueCard* card, qsizetype i) {
            const Registration& r = queue[i];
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
        actions.append({action.label, tintColor(action.color),
                         [state = QPointer<AppState>(&state_), move = action.move,
                          id = registration.id] {
                             if (state) {
                                 performMove(*state, move, id);
                             }
                         }});
    }
    // The pre-booked order (while the catalog is available) and the opt-ins join
    // the page as its extra sections, in that order, once they are built.
    navigator->push(new CustomerDetailSheet(registration, std::move(actions)));
}

void QueueStation::act(StationMove move, const Registration& registration)
{
    if (move == StationMove::confirmStart) {
        confirmStart(registration);
        return;
    }
    performMove(state_, move, registration.id);
}

void QueueStation::confirmStart(const Registration& registration)
{
    performMove(state_, StationMove::start, registration.id);
}

}  // namespace vorn
