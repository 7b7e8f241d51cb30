/*
 * Shows the walk-in queue and turns taps into store operations, sheets or the settings screen. The
 * store is the only source of what the lanes hold: a tap starts an operation on it, its changed
 * signal reaches the render scheduler, and render() fills the lanes again from its entries.
 * arrange() replaces the lane widgets when the window crosses the board width and leaves them
 * empty, so a render() has to follow it, as in the constructor and resizeEvent(). body_, lanes_
 * and layout_ describe the same set of widgets and change together there.
 */
#include "screens/standalone/standalone_screen.h"

#include "kit/bottom_sheet.h"
#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/navigation_bar.h"
#include "kit/navigator.h"
#include "kit/render_scheduler.h"
#include "kit/scroll_view.h"
#include "screens/settings/settings_screen.h"
#include "screens/standalone/entry_detail_sheet.h"
#include "screens/standalone/standalone_lane.h"
#include "screens/standalone/walk_in_form_sheet.h"
#include "services/detached.h"
#include "services/standalone_store.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kMargin = 16;
constexpr int kAddMaxWidth = 480;
constexpr int kStackedGap = 28;

// The order counts: confirmClearResolved() takes index 1 of the answer to mean "Clear All".
QList<ModalAction> clearResolvedActions()
{
    return {{StandaloneScreen::tr("Cancel"), ActionStyle::cancel},
            {StandaloneScreen::tr("Clear All"), ActionStyle::destructive}};
}

}  // namespace

StandaloneScreen::StandaloneScreen(AppState& state, StandaloneStore& store, QWidget* parent)
    : QWidget(parent),
      state_(state),
      store_(store),
      renderer_(new RenderScheduler([this] { render(); }, this)),
      bar_(new NavigationBar(tr("Walk-In Queue"))),
      add_(new Button(tr("Add Walk-In")))
{
    settings_ = bar_->addTrailingIcon(icons::settings, tr("Settings"));
    add_->setIcon(icons::add);
    add_->setMaximumWidth(kAddMaxWidth);
    add_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(kMargin, 10, kMargin, kMargin);
    // Full width up to its maximum, centred: an aligned widget would keep its
    // size hint instead.
    footer->addStretch(1);
    // 1000 parts against 1 on each side give the button almost the whole row until it reaches its
    // maximum of 480; the spacers then share what is left.
    footer->addWidget(add_, 1000);
    footer->addStretch(1);
    layout->addLayout(footer);
    // The bar and the footer must be in the layout by now, because arrange() inserts the lanes at
    // index 1, between them.
    arrange(standaloneLayoutFor(width()));

    connect(settings_, &QAbstractButton::clicked, this, &StandaloneScreen::openSettings);
    connect(add_, &QAbstractButton::clicked, this, &StandaloneScreen::openForm);
    renderer_->follow(&store_, &StandaloneStore::changed);
    // Fills the lanes at once, since the subscription above only reports later changes.
    render();
}

void StandaloneScreen::flush()
{
    renderer_->flush();
}

void StandaloneScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const StandaloneLayout wanted = standaloneLayoutFor(width());
    // Rebuilds only when the limit is crossed: going from 719 to 720 switches to the board, going
    // from 720 to 900 keeps the widgets and their state.
    if (wanted != layout_) {
        arrange(wanted);
        render();
    }
}

void StandaloneScreen::arrange(StandaloneLayout layout)
{
    layout_ = layout;
    // These pointers belong to the body being given up, so they go before anything can reach them
    // through lanes_. On the first call, from the constructor, there is no body yet.
    lanes_.clear();
    if (body_) {
        // A card of the old lanes may be the sender of what led here.
        body_->hide();
        // Deletion waits for the event loop. Until then the old body is still in the layout, and
        // being hidden it takes no room beside the new one.
        body_->deleteLater();
    }
    const LaneColumn::Style style =
        layout == StandaloneLayout::board ? LaneColumn::Style::panel : LaneColumn::Style::plain;
    auto* holder = new QWidget;
    QBoxLayout* lanes = nullptr;
    if (layout == StandaloneLayout::board) {
        body_ = holder;
        lanes = new QHBoxLayout(holder);
        lanes->setContentsMargins(kMargin, kMargin, kMargin, 0);
        lanes->setSpacing(12);
    } else {
        // body_ is whichever widget goes into the screen's own layout: the scroll view here, the
        // holder itself for a board.
        body_ = new ScrollView(holder);
        lanes = new QVBoxLayout(holder);
        lanes->setContentsMargins(kMargin + 4, kMargin, kMargin + 4, kMargin);
        lanes->setSpacing(kStackedGap);
    }
    // Three matches the lanes standaloneLanes() returns; render() pairs the two lists by index.
    for (int i = 0; i < 3; ++i) {
        auto* lane = new LaneColumn(style);
        if (layout == StandaloneLayout::board) {
            // Equal thirds, whatever the cards inside would like.
            lane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        }
        lanes->addWidget(lane, 1);
        lanes_.append(lane);
        connect(lane, &LaneColumn::cardClicked, this, &StandaloneScreen::openDetail);
        connect(lane, &LaneColumn::cardAction, this, [this](const QString& id) {
            // The slot cannot wait for the task, so it hands it over. The card changes lanes when
            // the store reports the change.
            detach(store_.advance(id), "moving a guest on");
        });
        connect(lane, &LaneColumn::clearAllClicked, this,
                [this] { confirmClearResolved(); });
    }
    if (layout == StandaloneLayout::stacked) {
        lanes->addStretch(1);
    }
    // The parameter hides QWidget::layout(), hence this->. The cast holds because the constructor
    // installs a QVBoxLayout, and the stretch of 1 gives the body the height the bar and footer
    // leave.
    static_cast<QVBoxLayout*>(this->layout())->insertWidget(1, body_, 1);
}

void StandaloneScreen::render()
{
    const QList<Lane> lanes = standaloneLanes(store_.entries());
    for (qsizetype i = 0; i < lanes.size() && i < lanes_.size(); ++i) {
        lanes_[i]->setLane(lanes[i]);
    }
}

void StandaloneScreen::openSettings()
{
    // Without a navigator around the screen the tap does nothing, and no settings screen is
    // created that nobody would own.
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(new SettingsScreen(state_, store_));
    }
}

void StandaloneScreen::openForm()
{
    BottomSheet::present(this, new WalkInFormSheet(store_));
}

void StandaloneScreen::openDetail(const QString& id)
{
    BottomSheet::present(this, new EntryDetailSheet(store_, id));
}

QCoro::Task<> StandaloneScreen::confirmClearResolved()
{
    // The screen may be destroyed while the dialog is open. This pointer lives in the coroutine
    // and turns null then, so it is checked before store_, a member, is used.
    QPointer self(this);
    const auto choice =
        co_await Dialog::show(this, tr("Clear Resolved?"),
                              tr("This removes every resolved guest from the list."),
                              clearResolvedActions());
    if (!self || choice != 1) {
        co_return;
    }
    co_await store_.clearResolved();
}

}  // namespace vorn
