/*
 * Shows a day's schedule as a band that folds open to a sideways row of slot cards, each listing
 * its reservations with action chips. ScheduleStrip holds the given data in facts_ and the user's
 * choices in state_; a change to either ends in render(), which derives a view through stripView
 * and updates the cards, reusing them by slot id. Taps travel the other way: a chip calls back
 * through its row and card to requestAction, which asks first for a cancellation, and then run()
 * clears the selection and hands the confirmation code to the owner.
 */
#include "widgets/schedule_strip.h"

#include "kit/dialog.h"
#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/pill.h"
#include "kit/scroll_view.h"
#include "kit/spinner.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "theme/system_colors.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vorn {

namespace {

constexpr int kSide = 20;
constexpr int kCardGap = 8;
constexpr int kCardPadding = 8;
constexpr int kChipHeight = 22;
constexpr int kChipGap = 4;
constexpr int kNameHeight = 17;

QColor chipColor(ScheduleAction action)
{
    switch (action) {
    case ScheduleAction::checkIn:
        return systemColor(SystemColor::green);
    case ScheduleAction::here:
        return systemColor(SystemColor::orange);
    case ScheduleAction::cancel:
        return systemColor(SystemColor::red);
    }
    // Reached only by a value outside the listed cases. With no default label, a compiler can
    // still warn when an enumerator is added but not handled.
    return systemColor(SystemColor::gray);
}

QFont chipFont()
{
    return fonts::sized(10.5, QFont::Bold);
}

QFont nameFont()
{
    return fonts::sized(12, QFont::DemiBold);
}

// The order matters: confirmCancel goes ahead only on choice 1, the second entry.
QList<ModalAction> cancelActions()
{
    return {{QObject::tr("Keep"), ActionStyle::cancel},
            {QObject::tr("Cancel It"), ActionStyle::destructive}};
}

// Lets mouse events fall through to the widget beneath. Labels laid over a tappable control need
// it, or they would stand between the pointer and the control.
void passMouseThrough(QWidget* w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The title of the band with its chevron, service and totals: one control that
// folds the cards away and back.
class HeaderToggle : public Tappable {
public:
    using Tappable::Tappable;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // At rest the toggle paints nothing itself; its visible content is the labels laid out
        // inside it.
        if (!showsFocusRing() && !isHovered()) {
            return;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette& colors = AppPalette::current();
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(kit::withOpacity(colors.textSecondary, 0.08));
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
        if (showsFocusRing()) {
            p.setPen(QPen(colors.accent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
    }
};

// An empty or ticked square and "Show Past".
class ShowPastToggle : public Tappable {
public:
    ShowPastToggle()
    {
        setCheckable(true);
        setText(tr("Show Past"));
    }

    QSize sizeHint() const override
    {
        // The sum must fit what paintEvent draws. The box covers 6 to 29 and the text starts at 29
        // + 6 = 35, so of the 42 added to the text's width 7 remain free at the right.
        return {24 + 6 + kit::textWidth(fonts::sized(13, QFont::Medium), text()) + 12,
                kit::minTouch};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Palette& colors = AppPalette::current();
        if (showsFocusRing()) {
            p.setPen(QPen(colors.accent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        }
        p.setFont(fonts::icon(20));
        p.setPen(isChecked() ? colors.accent : colors.textSecondary);
        const QRect box(6, 0, 24, height());
        p.drawText(box, Qt::AlignCenter,
                   QString(QChar(isChecked() ? icons::checkBox : icons::checkBoxOutlineBlank)));
        p.setFont(fonts::sized(13, QFont::Medium));
        p.setPen(isHovered() ? colors.text : colors.textSecondary);
        p.drawText(rect().adjusted(box.right() + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   text());
    }
};

}  // namespace

// --- ActionChip --------------------------------------------------------------------------

ActionChip::ActionChip(ScheduleAction action, const QString& who, QWidget* parent)
    : Tappable(parent), action_(action)
{
    // The text is what sizeHint measures and paintEvent draws, so it has to be set here although
    // the base class does not paint it.
    setText(actionLabel(action));
    setAccessibleName(actionLabel(action));
    // Chips in different rows carry the same label; the description tells whose reservation each
    // one acts on.
    setAccessibleDescription(who);
}

QSize ActionChip::sizeHint() const
{
    // The 14 leaves 7 on each side of the centred label.
    return {kit::textWidth(chipFont(), text()) + 14, kChipHeight};
}

void ActionChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = chipColor(action_);
    if (isDown()) {
        fill = fill.darker(115);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 6, 6);
    if (showsFocusRing()) {
        p.setPen(QPen(AppPalette::current().accent, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
    }
    p.setFont(chipFont());
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, text());
}

// --- ReservationRow ----------------------------------------------------------------------

ReservationRow::ReservationRow(
    const ReservationView& view,
    const std::function<void(ScheduleAction, const SlotReservation&)>& onAction, QWidget* parent)
    : QWidget(parent), view_(view)
{
    setAccessibleName(view.name);
    kit::followPalette(this);
    auto* column = new QVBoxLayout(this);
    // The top margin keeps a band of kNameHeight free, into which paintEvent draws the name; the
    // layout holds only the progress text and the chips.
    column->setContentsMargins(0, kNameHeight, 0, 2);
    column->setSpacing(2);
    if (view.progress) {
        progress_ = new ThemedLabel(*view.progress, TextRole::secondary, fonts::sized(11));
        passMouseThrough(progress_);
        column->addWidget(progress_);
    }
    if (!view.actions.isEmpty()) {
        // Chips wrap onto a second line when the card is too narrow for them.
        auto* chips = new QWidget;
        auto* first = new QHBoxLayout;
        auto* second = new QHBoxLayout;
        for (QHBoxLayout* line : {first, second}) {
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(kChipGap);
        }
        auto* lines = new QVBoxLayout(chips);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(kChipGap);
        lines->addLayout(first);
        lines->addLayout(second);
        // The inside width of the card less a reserve of 10. It is computed from constants because
        // the row has no real width yet while it is being built.
        const int room = SlotCard::width - 2 * kCardPadding - 10;
        int used = 0;
        for (ScheduleAction action : view.actions) {
            auto* chip = new ActionChip(action, view.reservation.fullName());
            const int w = chip->sizeHint().width();
            // With a room of 150 and chips 70, 60 and 40 wide, the first sets used to 70 and the
            // second to 134; the third would need 178, so it goes to the second line. The test for
            // 0 puts the first chip on the first line even when it alone is too wide.
            QHBoxLayout* line = (used == 0 || used + kChipGap + w <= room) ? first : second;
            if (line == first) {
                // used counts the first line only; the second line has no limit of its own.
                used += (used == 0 ? 0 : kChipGap) + w;
            }
            line->addWidget(chip);
            chips_.append(chip);
            // The click handler holds its own copies of the callback, action and reservation, so
            // it does not depend on the constructor's reference parameters, which are gone by the
            // time of a click.
            const SlotReservation reservation = view.reservation;
            connect(chip, &QAbstractButton::clicked, this,
                    [onAction, action, reservation] { onAction(action, reservation); });
        }
        // The trailing stretch takes the spare width, so the chips stay together at the left.
        first->addStretch(1);
        second->addStretch(1);
        column->addWidget(chips);
    }
}

// Gives nullptr when the reservation does not offer this action.
ActionChip* ReservationRow::chip(ScheduleAction action) const
{
    for (ActionChip* c : chips_) {
        if (c->action() == action) {
            return c;
        }
    }
    return nullptr;
}

// The width is the card's inside width whatever the texts measure; only the height comes from the
// layout, including the band for the name.
QSize ReservationRow::sizeHint() const
{
    return {SlotCard::width - 2 * kCardPadding, layout()->sizeHint().height()};
}

void ReservationRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont font = nameFont();
    // The strike-out is set before the font is used for both drawing and eliding, so the measured
    // and the drawn text agree.
    font.setStrikeOut(view_.struck);
    p.setFont(font);
    p.setPen(view_.struck ? AppPalette::current().textSecondary : AppPalette::current().text);
    const QRect line(0, 0, width(), kNameHeight);
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(view_.name, Qt::ElideRight, width()));
}

// --- SlotCard ----------------------------------------------------------------------------

SlotCard::SlotCard(std::function<void(qint64)> onTap,
                   std::function<void(ScheduleAction, const SlotReservation&)> onAction,
                   QWidget* parent)
    : Tappable(parent),
      onTap_(std::move(onTap)),
      onAction_(std::move(onAction)),
      service_(new ThemedLabel({}, TextRole::secondary, fonts::sized(9, QFont::DemiBold))),
      time_(new ThemedLabel({}, TextRole::text, fonts::sized(13, QFont::Bold))),
      count_(new ThemedLabel({}, TextRole::secondary, fonts::sized(12, QFont::DemiBold))),
      empty_(new ThemedLabel({}, TextRole::secondary, fonts::sized(12))),
      list_(new ScrollView),
      listBody_(new QWidget),
      listColumn_(new QVBoxLayout(listBody_))
{
    setFixedSize(width, height);
    setCheckable(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kCardPadding, 6, kCardPadding, 6);
    column->setSpacing(2);
    column->addWidget(service_);
    auto* top = new QHBoxLayout;
    top->setSpacing(4);
    top->addWidget(time_);
    top->addStretch(1);
    top->addWidget(count_);
    column->addLayout(top);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(3);
    // This stretch stays the last item of the column and pushes the rows to the top; setView
    // relies on it when it inserts rows.
    listColumn_->addStretch(1);
    list_->setContent(listBody_);
    column->addWidget(list_, 1);
    column->addWidget(empty_);
    column->addStretch(0);
    for (QWidget* w : {static_cast<QWidget*>(service_), static_cast<QWidget*>(time_),
                       static_cast<QWidget*>(count_), static_cast<QWidget*>(empty_)}) {
        passMouseThrough(w);
    }
    // The list scrolls inside the card, so a tap on a name or beside it is
    // caught here and taps the card; the chips take their own taps.
    listBody_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);
    // The slot id is read at the click, so the handler follows whatever view the card holds then.
    connect(this, &QAbstractButton::clicked, this, [this] { onTap_(view_.slotId); });
    connect(&AppPalette::instance(), &AppPalette::changed, this, &SlotCard::restyle);
}

// Watches the list's body, its viewport and each row, and turns a left release there into a click
// of the card. Press and double click are swallowed too. A double click arrives as press, release,
// double click, release, so it counts as two taps.
bool SlotCard::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
        // Other mouse buttons are left to the widget they were meant for.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        if (type == QEvent::MouseButtonRelease) {
            click();
        }
        return true;
    }
    return Tappable::eventFilter(watched, event);
}

// Brings the card in line with a view and answers whether anything changed. The first call goes
// through even if the view equals a default one, because fresh_ is still set.
bool SlotCard::setView(const SlotView& view)
{
    if (!fresh_ && view == view_) {
        return false;
    }
    // This must be worked out before view_ is overwritten two lines below, or the old and new
    // reservations would always look equal.
    const bool rowsChanged = fresh_ || view.reservations != view_.reservations;
    fresh_ = false;
    view_ = view;

    service_->setVisible(view.serviceLineShown);
    service_->setText(view.serviceLine);
    time_->setText(view.time);
    count_->setText(view.count);
    empty_->setText(view.emptyText);
    empty_->setVisible(view.reservations.isEmpty());
    list_->setVisible(!view.reservations.isEmpty());
    // A click on a checkable button has already toggled it, so the state is set from the view
    // rather than left to the click.
    setChecked(view.border == SlotBorder::selected);
    QString name = view.time + QStringLiteral(", ") + view.count;
    if (view.serviceLineShown && !view.serviceLine.isEmpty()) {
        name = view.serviceLine + QStringLiteral(", ") + name;
    }
    setAccessibleName(name);

    if (view.past) {
        // An effect already in place is kept, so a past slot that is updated again does not get a
        // new one each time.
        if (!graphicsEffect()) {
            auto* effect = new QGraphicsOpacityEffect(this);
            effect->setOpacity(0.5);
            setGraphicsEffect(effect);
        }
    } else if (graphicsEffect()) {
        // Passing nullptr also deletes the old effect, which the widget owns.
        setGraphicsEffect(nullptr);
    }

    // Rows are rebuilt only when the reservations differ. A mere change of selection keeps them,
    // and with them the keyboard focus on a chip.
    if (rowsChanged) {
        for (ReservationRow* row : std::as_const(rows_)) {
            row->hide();
            // Deletion waits for the event loop, because an update can be reached from the click
            // of a chip inside one of these rows.
            row->deleteLater();
        }
        rows_.clear();
        for (const ReservationView& r : view.reservations) {
            auto* row = new ReservationRow(r, onAction_);
            // Without the filter a tap on a name would end at the row and not select the slot.
            row->installEventFilter(this);
            // The place before the last item is the one before the stretch. Old rows still waiting
            // for deletion are hidden and come earlier, so the new rows keep the order of the
            // view.
            listColumn_->insertWidget(listColumn_->count() - 1, row);
            rows_.append(row);
        }
    }
    restyle();
    update();
    return true;
}

// Sets the colours that depend on the view as well as the palette, so it runs after each changed
// view and at each palette change. Where neither case applies, nullopt withholds an own colour.
void SlotCard::restyle()
{
    count_->setColor(view_.full ? std::optional(systemColor(SystemColor::red)) : std::nullopt);
    empty_->setColor(view_.past ? std::nullopt : std::optional(systemColor(SystemColor::green)));
}

void SlotCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette& colors = AppPalette::current();
    QColor border = colors.separator;
    double line = 1;
    if (view_.border == SlotBorder::selected) {
        border = systemColor(SystemColor::purple);
        line = 2;
    } else if (view_.border == SlotBorder::late) {
        border = systemColor(SystemColor::red);
        line = 2;
    }
    // The box is drawn in by half the pen, so the whole outline lies inside the widget: 1 for a
    // line of 2, 0.5 for a line of 1.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(border, line));
    // Qt's darker() lightens when its factor is below 100. Hovering therefore darkens a light
    // panel slightly with 104 and lightens a dark one with 90.
    p.setBrush(isHovered() ? colors.panel.darker(colors.panel.lightness() > 128 ? 104 : 90)
                           : colors.panel);
    p.drawRoundedRect(box, 10, 10);
    if (showsFocusRing()) {
        p.setPen(QPen(colors.accent, 2));
        p.setBrush(Qt::NoBrush);
        // Drawn in by 3, a ring 2 wide covers 2 to 4 and so lies just inside a border of width 2,
        // leaving that visible.
        p.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 8, 8);
    }
}

// --- SlotScroller ------------------------------------------------------------------------

SlotScroller::SlotScroller(QWidget* parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The scroll area itself is no Tab stop; focus goes to the cards inside it.
    setFocusPolicy(Qt::NoFocus);
    // Only touch drags the cards; a mouse press stays an ordinary click.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    restyle();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &SlotScroller::restyle);
}

void SlotScroller::wheelEvent(QWheelEvent* event)
{
    // A plain mouse wheel turns vertically; the cards only go sideways.
    const QPoint delta = event->angleDelta();
    // A sideways turn wins; the vertical one is used only when there is none.
    const int along = delta.x() != 0 ? delta.x() : delta.y();
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    if (!event->pixelDelta().isNull()) {
        const QPoint px = event->pixelDelta();
        // Devices that report pixels move the cards by exactly that distance.
        bar->setValue(bar->value() - (px.x() != 0 ? px.x() : px.y()));
    } else {
        // One usual wheel notch is 120, so it moves half a card with its gap. Multiplying before
        // the division keeps whole-number rounding small.
        bar->setValue(bar->value() - along * (SlotCard::width + kCardGap) / 240);
    }
    // The event counts as used only if the bar moved. At either end it is passed on, so a
    // surrounding view can scroll instead.
    event->setAccepted(bar->value() != before);
}

// render() installs this filter on each card, so a card that gets the keyboard focus is scrolled
// into view with a gap beside it.
bool SlotScroller::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            ensureWidgetVisible(w, kCardGap, 0);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void SlotScroller::restyle()
{
    const QColor thumb = kit::withOpacity(AppPalette::current().textSecondary, 0.45);
    // The style sheet holds the thumb's colour as text, so it has to be written anew after each
    // palette change.
    horizontalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:horizontal { background: transparent; height: 10px; margin: 2px; }"
            "QScrollBar::handle:horizontal { background: %1; border-radius: 3px;"
            " min-width: 32px; }"
            "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"
            "QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal"
            " { background: transparent; }")
            .arg(thumb.name(QColor::HexArgb)));
}

// --- ScheduleStrip -----------------------------------------------------------------------

ScheduleStrip::ScheduleStrip(std::function<void()> onRefresh,
                             std::function<void(ScheduleAction, const QString&)> onAction,
                             QWidget* parent)
    : QWidget(parent),
      onRefresh_(std::move(onRefresh)),
      onAction_(std::move(onAction)),
      toggle_(new HeaderToggle),
      chevron_(new ThemedLabel({}, TextRole::secondary, fonts::icon(22))),
      service_(new ThemedLabel({}, TextRole::secondary, fonts::sized(13))),
      totals_(new Pill(QStringLiteral("0/0"))),
      refresh_(new IconButton(icons::refresh, tr("Refresh schedule"))),
      spinner_(new Spinner(18)),
      showPast_(new ShowPastToggle),
      scroller_(new SlotScroller),
      cardsBody_(new QWidget),
      cardsRow_(new QHBoxLayout(cardsBody_))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kSide, 8, kSide, 0);
    column->setSpacing(4);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(4);
    auto* toggleRow = new QHBoxLayout(toggle_);
    toggleRow->setContentsMargins(4, 0, 10, 0);
    toggleRow->setSpacing(6);
    auto* title =
        new ThemedLabel(tr("Today's Schedule"), TextRole::heading, fonts::sized(17, QFont::Bold));
    totals_->setSolid(true);
    totals_->setFontSize(13);
    for (QWidget* w : {static_cast<QWidget*>(chevron_), static_cast<QWidget*>(title),
                       static_cast<QWidget*>(service_), static_cast<QWidget*>(totals_)}) {
        passMouseThrough(w);
        toggleRow->addWidget(w, 0, Qt::AlignVCenter);
    }
    toggle_->setAccessibleName(tr("Today's Schedule"));
    toggle_->setCheckable(true);
    toggle_->setMinimumHeight(kit::minTouch);
    header->addWidget(toggle_);
    header->addStretch(1);
    // A box of fixed size holds both the refresh button and the spinner, so the header does not
    // shift when setRefreshing swaps one for the other.
    auto* refreshBox = new QWidget;
    refreshBox->setFixedSize(kit::minTouch, kit::minTouch);
    auto* refreshStack = new QHBoxLayout(refreshBox);
    refreshStack->setContentsMargins(0, 0, 0, 0);
    refreshStack->addWidget(refresh_, 0, Qt::AlignCenter);
    refreshStack->addWidget(spinner_, 0, Qt::AlignCenter);
    spinner_->hide();
    header->addWidget(refreshBox);
    showPast_->setAccessibleName(tr("Show Past"));
    header->addWidget(showPast_);
    column->addLayout(header);

    cardsRow_->setContentsMargins(0, 0, 0, 0);
    cardsRow_->setSpacing(kCardGap);
    // The stretch after the cards keeps a short row at the left.
    cardsRow_->addStretch(1);
    cardsBody_->setAutoFillBackground(false);
    scroller_->setWidget(cardsBody_);
    // QScrollArea::setWidget turns the background fill on for its widget, so it has to be switched
    // off again after that call.
    cardsBody_->setAutoFillBackground(false);
    // The 12 beyond the card's height leave room for the horizontal scroll bar under the cards.
    scroller_->setFixedHeight(SlotCard::height + 12);
    column->addWidget(scroller_);

    // The new value comes from state_, not from the button's checked state, which the click has
    // already flipped; render() then sets the button from state_.
    connect(toggle_, &QAbstractButton::clicked, this, [this] { setExpanded(!state_.expanded); });
    connect(showPast_, &QAbstractButton::clicked, this, [this] { setShowPast(!state_.showPast); });
    connect(refresh_, &QAbstractButton::clicked, this, [this] {
        if (!refreshing_ && onRefresh_) {
            onRefresh_();
        }
    });
    connect(&AppPalette::instance(), &AppPalette::changed, this,
            [this] { totals_->setColor(systemColor(SystemColor::purple)); });
    totals_->setColor(systemColor(SystemColor::purple));
    // The strip stays hidden until a render() finds a view that is to be shown.
    hide();
}

void ScheduleStrip::setFacts(const ScheduleFacts& facts)
{
    // Facts that equal the present ones change nothing, but the first ones are drawn even if they
    // equal the defaults.
    if (rendered_ && facts == facts_) {
        return;
    }
    facts_ = facts;
    // A slot that left the schedule takes its selection with it.
    if (state_.selectedSlotId && facts_.schedule) {
        // The check runs only when there is a schedule; while there is none, the selection is
        // kept.
        const auto& daySlots = facts_.schedule->timeSlots;
        if (std::none_of(daySlots.cbegin(), daySlots.cend(), [this](const TimeSlot& s) {
                return s.slotId == *state_.selectedSlotId;
            })) {
            state_.selectedSlotId.reset();
        }
    }
    render();
}

// Works apart from render(): the refresh state is in neither facts_ nor state_, so it changes no
// card.
void ScheduleStrip::setRefreshing(bool refreshing)
{
    refreshing_ = refreshing;
    refresh_->setEnabled(!refreshing);
    refresh_->setVisible(!refreshing);
    spinner_->setVisible(refreshing);
}

// Sets the selection outright, where tapped() toggles it; nullopt clears it. The id is not checked
// against the schedule here.
void ScheduleStrip::selectSlot(std::optional<qint64> slotId)
{
    state_.selectedSlotId = slotId;
    render();
}

void ScheduleStrip::setExpanded(bool expanded)
{
    state_.expanded = expanded;
    render();
}

void ScheduleStrip::setShowPast(bool showPast)
{
    state_.showPast = showPast;
    render();
}

SlotCard* ScheduleStrip::cardFor(qint64 slotId) const
{
    const auto found = cards_.find(slotId);
    return found == cards_.end() ? nullptr : found->second;
}

// Lists the cards from left to right. at() relies on cards_ holding each id in order_, which
// render() keeps true by filling both from the same loop.
QList<SlotCard*> ScheduleStrip::cards() const
{
    QList<SlotCard*> shown;
    for (qint64 id : order_) {
        shown.append(cards_.at(id));
    }
    return shown;
}

// The one place where the strip's widgets take on the facts and the state. It stops early when
// neither the view nor the two folded settings differ from what was last drawn, so callers may
// call it freely.
void ScheduleStrip::render()
{
    const StripView view = stripView(facts_, state_);
    const bool first = !rendered_;
    rendered_ = true;
    // The two settings are compared beside the view because the chevron, the check marks and the
    // scroller are set from state_ directly.
    if (!first && view == view_ && shownExpanded_ == state_.expanded &&
        shownPast_ == state_.showPast) {
        return;
    }
    view_ = view;
    shownExpanded_ = state_.expanded;
    shownPast_ = state_.showPast;
    setVisible(view.shown);
    chevron_->setText(QString(QChar(state_.expanded ? icons::expandMore : icons::chevronRight)));
    toggle_->setChecked(state_.expanded);
    toggle_->setAccessibleDescription(state_.expanded ? tr("Expanded") : tr("Collapsed"));
    service_->setText(view.serviceName);
    service_->setVisible(!view.serviceName.isEmpty());
    totals_->setText(QString::number(view.booked) + u'/' + QString::number(view.capacity));
    showPast_->setChecked(state_.showPast);
    // The cards need both: a band that is open and a view that is to be shown at all.
    scroller_->setVisible(state_.expanded && view.shown);

    // Cards are kept by slot id; a slot that stays keeps its card.
    std::vector<qint64> order;
    // Cards still wanted move from cards_ to next, and what is left in cards_ afterwards is gone.
    // With cards 1, 2, 3 and a view of 2, 3, 4, cards 2 and 3 move over, 4 is created and 1 is
    // removed.
    std::map<qint64, SlotCard*> next;
    for (const SlotView& slot : view.cards) {
        if (next.count(slot.slotId)) {
            continue;  // a repeated id shows once
        }
        SlotCard* card = nullptr;
        if (auto found = cards_.find(slot.slotId); found != cards_.end()) {
            card = found->second;
            // Taking the card out of the old map is what spares it from the clean-up loop below.
            cards_.erase(found);
        } else {
            card = new SlotCard([this](qint64 id) { tapped(id); },
                                [this](ScheduleAction action, const SlotReservation& r) {
                                    requestAction(action, r);
                                });
            // The scroller's filter brings a focused card into view, and the strip's handles the
            // arrow keys. Qt asks the filter installed last first, so an arrow key the strip takes
            // does not get to the scroller.
            card->installEventFilter(scroller_);
            card->installEventFilter(this);
            // Position 0 is only provisional. A new id always makes the order differ from order_,
            // so the loop below puts the card in its place.
            cardsRow_->insertWidget(0, card, 0, Qt::AlignTop);
        }
        card->setView(slot);
        next.emplace(slot.slotId, card);
        order.push_back(slot.slotId);
    }
    for (auto& [id, gone] : cards_) {
        gone->hide();
        // Deletion is put off because render() can run inside the click of the very card that is
        // going away.
        gone->deleteLater();
    }
    cards_ = std::move(next);
    // Cards are moved only when the ids or their order changed; otherwise the layout and the Tab
    // order stay untouched.
    if (order != order_) {
        order_ = std::move(order);
        for (qsizetype i = 0; i < qsizetype(order_.size()); ++i) {
            SlotCard* card = cards_.at(order_[size_t(i)]);
            // Taking each card out and inserting it at its index leaves the kept cards at the
            // front in order, with the stretch and any card awaiting deletion behind them.
            cardsRow_->removeWidget(card);
            cardsRow_->insertWidget(int(i), card, 0, Qt::AlignTop);
            card->show();
        }
        // Tab follows the cards from left to right.
        for (size_t i = 1; i < order_.size(); ++i) {
            setTabOrder(cards_.at(order_[i - 1]), cards_.at(order_[i]));
        }
    }
}

bool ScheduleStrip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (auto* card = qobject_cast<SlotCard*>(watched);
            card && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            moveFocus(card, key == Qt::Key_Left ? -1 : 1);
            // An arrow key on a card is used up even at either end of the row, where the focus
            // stays put.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Moves the focus one card left or right without wrapping round. The resulting focus event also
// makes the scroller bring the card into view.
void ScheduleStrip::moveFocus(SlotCard* from, int step)
{
    const auto at = std::find_if(order_.cbegin(), order_.cend(),
                                 [&](qint64 id) { return cards_.at(id) == from; });
    if (at == order_.cend()) {
        return;
    }
    const auto index = static_cast<qsizetype>(at - order_.cbegin()) + step;
    if (index >= 0 && index < qsizetype(order_.size())) {
        // The Tab reason marks this as a move by keyboard, as if Tab had been pressed.
        cards_.at(order_[size_t(index)])->setFocus(Qt::TabFocusReason);
    }
}

void ScheduleStrip::tapped(qint64 slotId)
{
    // A second tap on the selected slot clears the selection. An empty selection equals no id, so
    // the first tap always selects.
    if (state_.selectedSlotId == slotId) {
        state_.selectedSlotId.reset();
    } else {
        state_.selectedSlotId = slotId;
    }
    render();
}

void ScheduleStrip::requestAction(ScheduleAction action, const SlotReservation& reservation)
{
    if (action == ScheduleAction::cancel) {
        // The returned task is not kept: a QCoro task starts at once and runs on without its
        // handle.
        confirmCancel(reservation);
        return;
    }
    run(action, reservation);
}

// Acts only on a reservation that has a confirmation code, since the code is all the owner is
// given to identify it.
void ScheduleStrip::run(ScheduleAction action, const SlotReservation& reservation)
{
    if (!reservation.confirmationCode) {
        return;
    }
    const QString code = *reservation.confirmationCode;
    // The selection is cleared and drawn before the owner is called, so a callback that sets new
    // facts at once finds the strip already settled.
    state_.selectedSlotId.reset();
    render();
    if (onAction_) {
        onAction_(action, code);
    }
}

// The reservation is taken by value because the coroutine uses it after the dialog has closed; a
// reference could be dangling by then.
QCoro::Task<> ScheduleStrip::confirmCancel(SlotReservation reservation)
{
    const QPointer<ScheduleStrip> guard(this);
    QCoro::Task<std::optional<int>> asked = Dialog::show(
        this, tr("Cancel Reservation"), tr("Cancel %1's reservation?").arg(reservation.fullName()),
        cancelActions());
    const std::optional<int> choice = co_await std::move(asked);
    // The guard is tested first, as the strip may have been deleted while the dialog was open. A
    // dialog closed without a choice gives nullopt, which also differs from 1, and a strip hidden
    // meanwhile cancels nothing.
    if (!guard || choice != 1 || !guard->isVisible()) {
        co_return;
    }
    run(ScheduleAction::cancel, reservation);
}

}  // namespace vorn
