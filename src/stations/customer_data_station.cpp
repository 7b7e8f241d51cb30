/*
 * Draws the customer data window: a watch bar above a stack of two pages, one for waiting and one
 * for the order. Changes of the app state reach render through the scheduler; it picks the page
 * and rebuilds the order only when the view or the customer differs from what is shown. shown_ and
 * shownId_ record what is on screen and have to change together with the page. Choosing a station
 * goes the other way, into the app state. The window is kept above others from shortly after
 * construction until the destructor.
 */
#include "stations/customer_data_station.h"

#include "kit/action_sheet.h"
#include "kit/button.h"
#include "kit/cross_fade.h"
#include "kit/hairline.h"
#include "kit/kit_timings.h"
#include "kit/pill.h"
#include "kit/render_scheduler.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "platform/window_control.h"
#include "services/app_state.h"
#include "services/detached.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace vorn {

namespace {

// A guest reads this from a step away: generous type, one calm column.
constexpr int kSide = 32;
constexpr int kColumnWidth = 720;
// How long the fade to another guest takes, unless the kit's page slide is set to zero.
constexpr auto kGuestChange = std::chrono::milliseconds(450);

// The watch bar: the panel colour with a separator line below.
class WatchBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const Palette& palette = AppPalette::current();
        painter.fillRect(rect(), palette.panel);
        // Painted after the fill, on the bar's last pixel row, or the panel colour would cover it.
        painter.fillRect(QRect(0, height() - 1, width(), 1), palette.separator);
    }
};

ThemedLabel* caption(const QString& text)
{
    auto* label = new ThemedLabel(text, TextRole::secondary, fonts::sized(14, QFont::DemiBold));
    label->setContentsMargins(0, 18, 0, 6);
    return label;
}

// Builds one order line as icon, title and amount. Only the title stretches, so a long one wraps
// while the amounts stay at the right edge.
QWidget* itemRow(const OrderLine& line)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(14);
    const char16_t glyph = line.isAddon ? icons::addCircle : icons::inventory2;
    auto* icon =
        new ThemedLabel(QString(QChar(glyph)),
                        line.isAddon ? TextRole::accent : TextRole::secondary, fonts::icon(26));
    // A fixed width makes all titles start at the same place, whichever glyph stands before them.
    icon->setFixedWidth(30);
    // The glyph is a private-use character: a screen reader would read nonsense.
    icon->setAccessibleName(line.isAddon ? QObject::tr("Add-on") : QObject::tr("Package"));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* title = new ThemedLabel(line.title, TextRole::text,
                                  fonts::sized(22, line.isAddon ? QFont::Normal : QFont::DemiBold));
    title->setWordWrap(true);
    layout->addWidget(title, 1);
    auto* amount = new ThemedLabel(line.amount, TextRole::text, fonts::sized(22));
    amount->setAlignment(Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(amount, 0, Qt::AlignTop);
    // Lets a screen reader name the row as a whole, for example "Family package, 59.00".
    row->setAccessibleName(line.title + QStringLiteral(", ") + line.amount);
    return row;
}

}  // namespace

CustomerDataStation::CustomerDataStation(AppState& state, QWidget* parent)
    : QWidget(parent),
      state_(state),
      watch_(new Button({}, Button::Kind::plain)),
      body_(new QStackedLayout),
      waitingPage_(new QWidget),
      waiting_(new ThemedLabel({}, TextRole::secondary, fonts::sized(22))),
      orderPage_(new QWidget),
      orderColumn_(new QVBoxLayout),
      renderer_(new RenderScheduler([this] { render(); }, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* bar = new WatchBar;
    auto* barRow = new QHBoxLayout(bar);
    // The bottom margin is one pixel larger than the top one, which leaves room for the separator
    // the bar paints there.
    barRow->setContentsMargins(16, 6, 8, 7);
    barRow->setSpacing(8);
    auto* docIcon =
        new ThemedLabel(QString(QChar(icons::description)), TextRole::heading, fonts::icon(22));
    docIcon->setAccessibleName(tr("Customer Data"));
    barRow->addWidget(docIcon);
    barRow->addWidget(
        new ThemedLabel(tr("Customer Data"), TextRole::heading, fonts::sized(17, QFont::DemiBold)));
    barRow->addStretch(1);
    watch_->setIcon(icons::expandMore);
    connect(watch_, &QAbstractButton::clicked, this,
            [this] { detach(chooseStation(), "choosing the hand-off station"); });
    barRow->addWidget(watch_);
    layout->addWidget(bar);

    // Waiting: a quiet line in the middle of the window.
    auto* waitingColumn = new QVBoxLayout(waitingPage_);
    waitingColumn->addStretch(1);
    auto* person =
        new ThemedLabel(QString(QChar(icons::badge)), TextRole::secondary, fonts::icon(48));
    person->setAlignment(Qt::AlignCenter);
    person->setAccessibleName(tr("Waiting"));
    waitingColumn->addWidget(person);
    waiting_->setAlignment(Qt::AlignCenter);
    waiting_->setWordWrap(true);
    waitingColumn->addSpacing(12);
    waitingColumn->addWidget(waiting_);
    waitingColumn->addStretch(1);
    // The first page added to a stacked layout becomes its current one, so the window starts out
    // waiting. The pages get this widget as their parent when the stack is added to the main
    // layout below.
    body_->addWidget(waitingPage_);

    // The order: one centred column that scrolls when the order is long.
    auto* content = new QWidget;
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(kSide, 28, kSide, 28);
    auto* column = new QWidget;
    column->setMaximumWidth(kColumnWidth);
    // The column widget takes over the layout. From then on it holds just the widget that
    // buildOrder swaps in, while the width limit and the scroll view stay as they are.
    column->setLayout(orderColumn_);
    orderColumn_->setContentsMargins(0, 0, 0, 0);
    orderColumn_->setSpacing(0);
    centre->addWidget(column, 1);
    auto* scroll = new ScrollView(content);
    auto* orderLayout = new QVBoxLayout(orderPage_);
    orderLayout->setContentsMargins(0, 0, 0, 0);
    orderLayout->addWidget(scroll);
    body_->addWidget(orderPage_);
    layout->addLayout(body_, 1);

    renderer_->follow(&state_, &AppState::changed);
    // Draws the present state directly instead of waiting for the first change.
    render();

    // The window changes once the panel is in place, apart from building it.
    QTimer::singleShot(0, this, [this] {
        // Passing `this` as the timer's context drops the call if the panel is destroyed first.
        // The window pointer is null where the platform offers no window control.
        if (WindowControl* window = state_.platform().window) {
            window->setTitle(tr("Customer Data"));
            window->setKeepAbove(true);
        }
    });
}

CustomerDataStation::~CustomerDataStation()
{
    WindowControl* window = state_.platform().window;
    // While the whole window is being closed there is nothing to put back, and
    // changing its flags then would only make it flash.
    const QWidget* top = this->window();
    // A panel that is its own top-level window puts the flag back in any case; one inside another
    // window does so only while that window is still visible.
    if (window && (top == this || top->isVisible())) {
        window->setKeepAbove(false);
    }
}

void CustomerDataStation::renderNow()
{
    renderer_->flush();
}

bool CustomerDataStation::showsOrder() const
{
    return body_->currentWidget() == orderPage_;
}

// Brings the window in line with the app state. The bar and the waiting text are brought up to
// date first, whichever page shows, so they are already right when the customer goes.
void CustomerDataStation::render()
{
    const QString station = state_.handoffStation();
    const QString watching = watchingText(station);
    if (watch_->text() != watching) {
        watch_->setText(watching);
        watch_->setAccessibleName(watching);
    }
    waiting_->setText(waitingText(station, state_.connected()));

    const std::optional<Registration>& customer = state_.handoffRegistration();
    // Forgetting both the view and the id makes the next customer count as new, even if it is the
    // same one again: the order is rebuilt and, in a visible window, fades in.
    if (!customer) {
        shown_.reset();
        shownId_.reset();
        body_->setCurrentWidget(waitingPage_);
        return;
    }
    const OrderView view = orderViewOf(*customer, state_.handoffOrder());
    // The id is compared as well because two guests can give equal texts, for example the same
    // name with no code. That is still a change of guest and has to fade.
    if (shown_ == view && shownId_ == customer->id) {
        return;
    }
    // A new guest at the counter fades in; their own order changing just updates.
    if (isVisible() && (shownId_ != customer->id || !showsOrder())) {
        const bool instant = KitTimings::current().pageSlide.count() == 0;
        // Called before buildOrder and the page switch, while the old content is still on screen
        // for the fade to start from.
        crossFade(this, instant ? std::chrono::milliseconds(0) : kGuestChange);
    }
    shown_ = view;
    shownId_ = customer->id;
    buildOrder(view);
    body_->setCurrentWidget(orderPage_);
}

// Builds the whole order anew instead of updating single labels, since which rows exist depends on
// the view. The caller records shown_ and shownId_ and switches the page.
void CustomerDataStation::buildOrder(const OrderView& view)
{
    if (orderContent_) {
        // deleteLater takes effect only once control is back in the event loop. Hiding the old
        // content now keeps it from sharing the column with the new one until then.
        orderContent_->hide();
        orderContent_->deleteLater();
    }
    orderContent_ = new QWidget;
    auto* column = new QVBoxLayout(orderContent_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* name = new ThemedLabel(view.name, TextRole::heading, fonts::sized(40, QFont::Bold));
    name->setWordWrap(true);
    column->addWidget(name);
    if (!view.facts.isEmpty()) {
        auto* facts = new ThemedLabel(view.facts.join(QStringLiteral("   ·   ")),
                                      TextRole::secondary, fonts::sized(17));
        facts->setWordWrap(true);
        facts->setContentsMargins(0, 6, 0, 0);
        column->addWidget(facts);
    }
    if (!view.packageName.isEmpty()) {
        auto* chip = new Pill(view.packageName);
        chip->setFontSize(15);
        column->addSpacing(12);
        column->addWidget(chip, 0, Qt::AlignLeft);
    }

    column->addWidget(caption(tr("ITEMS")));
    // Covers both a customer without an order and an order without packages; the view has no items
    // in either case.
    if (view.items.isEmpty()) {
        column->addWidget(
            new ThemedLabel(tr("No pre-booked items."), TextRole::secondary, fonts::sized(20)));
    }
    for (const OrderLine& line : view.items) {
        column->addWidget(itemRow(line));
    }
    column->addSpacing(10);
    column->addWidget(new Hairline);
    if (view.prepaidTotal) {
        auto* total = new QHBoxLayout;
        total->setContentsMargins(0, 14, 0, 0);
        const QFont big = fonts::sized(30, QFont::Bold);
        // The stretch on the label pushes the amount to the right edge, in line with the amounts
        // of the items.
        total->addWidget(new ThemedLabel(tr("Prepaid total"), TextRole::text, big), 1);
        total->addWidget(new ThemedLabel(*view.prepaidTotal, TextRole::text, big));
        column->addLayout(total);
    }
    if (!view.promo.isEmpty()) {
        auto* promo =
            new ThemedLabel(view.promo, TextRole::accent, fonts::sized(18, QFont::DemiBold));
        promo->setContentsMargins(0, 14, 0, 0);
        column->addWidget(promo);
    }
    if (!view.notes.isEmpty()) {
        column->addWidget(caption(tr("NOTES")));
        auto* notes = new ThemedLabel(view.notes, TextRole::text, fonts::sized(20));
        notes->setWordWrap(true);
        column->addWidget(notes);
    }
    // Takes up the spare height, so a short order stays at the top instead of spreading over the
    // page.
    column->addStretch(1);
    orderColumn_->addWidget(orderContent_);
    // A layout shows a widget added to a visible parent only on a later pass of the event loop.
    // Showing it here avoids an empty page in between.
    orderContent_->show();
}

// Offers the stations in an action sheet, with a tick at the followed one, and stores the key of
// the chosen one in the app state. The bar is not touched here; it follows when render next runs.
QCoro::Task<> CustomerDataStation::chooseStation()
{
    // The panel can be destroyed while the sheet is open, so no member may be used after the wait
    // until this guard is checked.
    QPointer self(this);
    const QList<HandoffStation> stations = handoffStations();
    QList<ModalAction> actions;
    for (const HandoffStation& s : stations) {
        const bool followed = s.key == state_.handoffStation();
        actions.append({s.name + (followed ? QStringLiteral("  ✓") : QString())});
    }
    auto asking = ActionSheet::show(this, tr("Follow the handoff at"), {}, actions);
    const std::optional<int> choice = co_await std::move(asking);
    // The answer is used as an index into `stations`, from which the actions were built one for
    // one in the same order. With three stations, 0 to 2 are accepted; no answer or any other
    // number leaves the followed station as it was.
    if (!self || !choice || *choice < 0 || *choice >= stations.size()) {
        co_return;
    }
    auto following = state_.setHandoffStation(stations[*choice].key);
    co_await std::move(following);
}

void CustomerDataStation::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppPalette::current().bg);
}

}  // namespace vorn
