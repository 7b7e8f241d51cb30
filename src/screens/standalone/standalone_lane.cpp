/*
 * Turns a Lane into a header and a list of EntryCards, or an empty state in place of the list.
 * LaneColumn::setLane() passes the lane to the header, then hands the guests to a KeyedList with
 * callbacks that identify, create and update a card. Clicks travel the other way: cards and header
 * emit, and the column emits its own signals with the guest's id added for cards. The column
 * changes no guest itself; its owner must act on the signals and call setLane() again.
 */
#include "screens/standalone/standalone_lane.h"

#include "kit/button.h"
#include "kit/empty_state.h"
#include "kit/kit_style.h"
#include "kit/pill.h"
#include "kit/scroll_view.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kDot = 10;
constexpr double kPanelRadius = 14;

// The lane's colour as a small round dot.
class LaneDot : public QWidget {
public:
    // Keeps a reference to the colour, so the argument must outlive the dot; a temporary would
    // leave it dangling.
    explicit LaneDot(const SystemColor& color) : color_(color) { setFixedSize(kDot, kDot); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(systemColor(color_));
        p.drawEllipse(QRectF(rect()));
    }

private:
    // Refers to the header's own color_, so the dot needs only a repaint after a change. The
    // header owns the dot as its child, so the colour lasts as long as it is painted.
    const SystemColor& color_;
};

}  // namespace

LaneHeader::LaneHeader(QWidget* parent)
    : QWidget(parent),
      dot_(new LaneDot(color_)),
      title_(new ThemedLabel({}, TextRole::heading, fonts::sized(17, QFont::DemiBold))),
      count_(new Pill(QStringLiteral("0"))),
      clearAll_(new Button(tr("Clear All"), Button::Kind::plain))
{
    count_->setFontSize(13);
    // Room for two digits, so the header does not shift as the count grows.
    count_->setMinimumWidth(QFontMetrics(fonts::sized(13, QFont::DemiBold)).horizontalAdvance(
                                QStringLiteral("00")) +
                            16);
    clearAll_->setSize(Button::Size::small);
    // Stays hidden until setLane() brings a lane that offers it.
    clearAll_->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(dot_);
    layout->addWidget(title_);
    layout->addWidget(count_);
    layout->addStretch(1);
    layout->addWidget(clearAll_);
    setMinimumHeight(kit::minTouch);
    connect(clearAll_, &QAbstractButton::clicked, this, &LaneHeader::clearAllClicked);
    connect(&AppPalette::instance(), &AppPalette::changed, this, &LaneHeader::applyColors);
}

void LaneHeader::setLane(const Lane& lane)
{
    color_ = lane.color;
    title_->setText(lane.title);
    count_->setText(QString::number(lane.guests.size()));
    // The number alone means little when read aloud; %n picks the plural form in translations.
    count_->setAccessibleName(tr("%n guest(s)", nullptr, static_cast<int>(lane.guests.size())));
    clearAll_->setVisible(lane.offersClearAll);
    // Must follow the assignment of color_, which applyColors() and the dot read.
    applyColors();
}

void LaneHeader::applyColors()
{
    // Also runs when the palette changes. Pill and button are given resolved colours and need them
    // again, while the dot resolves its colour as it paints.
    count_->setColor(systemColor(color_));
    clearAll_->setTint(systemColor(SystemColor::red));
    dot_->update();
}

LaneColumn::LaneColumn(Style style, QWidget* parent)
    : QWidget(parent),
      style_(style),
      header_(new LaneHeader),
      cards_(new KeyedList<QString>),
      empty_(new EmptyState(0, {}))
{
    cards_->setSpacing(8);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addWidget(header_);
    if (style_ == Style::panel) {
        layout->setContentsMargins(12, 10, 12, 12);
        // A little room at the right for the scroll bar.
        cards_->setMargins(QMargins(0, 0, 4, 0));
        // On a panel the scroll view is what gets shown or hidden. It and the empty state have the
        // same stretch, and as only one is visible at a time, that one fills the panel below the
        // header.
        cardsView_ = new ScrollView(cards_);
        layout->addWidget(cardsView_, 1);
        layout->addWidget(empty_, 1);
        kit::followPalette(this);
    } else {
        layout->setContentsMargins(0, 0, 0, 0);
        // Without a scroll view the list stands for itself, so setLane() can switch cardsView_ in
        // both styles.
        cardsView_ = cards_;
        layout->addWidget(cards_);
        layout->addWidget(empty_);
    }
    connect(header_, &LaneHeader::clearAllClicked, this, &LaneColumn::clearAllClicked);
}

void LaneColumn::setLane(const Lane& lane)
{
    header_->setLane(lane);
    const EntryCard::Surface surface =
        style_ == Style::panel ? EntryCard::Surface::panel : EntryCard::Surface::page;
    // The callbacks hold the lane by reference, so they are valid only while this setLane() call
    // runs. The last one passes on whether the card changed, as reported by EntryCard::set().
    cards_->setItems(
        lane.guests, [](const StandaloneEntry& e) { return e.id; },
        [this, &lane, surface](const StandaloneEntry& e) {
            auto* card = new EntryCard(e, lane, surface);
            // The connections outlive this call, so they capture a copy of the id, not the entry.
            // They stay right when the card is updated, since cards are matched by that same id.
            const QString id = e.id;
            connect(card, &QAbstractButton::clicked, this, [this, id] { Q_EMIT cardClicked(id); });
            connect(card, &EntryCard::actionClicked, this, [this, id] { Q_EMIT cardAction(id); });
            return card;
        },
        [&lane](EntryCard* card, const StandaloneEntry& e) { return card->set(e, lane); });
    const bool empty = lane.guests.isEmpty();
    if (empty) {
        // Filled only when it is about to be shown; otherwise the old texts stay, hidden.
        empty_->set(lane.emptyIcon, lane.emptyTitle, lane.emptyMessage);
    }
    empty_->setVisible(empty);
    cardsView_->setVisible(!empty);
}

EntryCard* LaneColumn::cardFor(const QString& id) const
{
    // The cast holds because setLane() fills the list with EntryCards only; a null row stays null.
    return static_cast<EntryCard*>(cards_->rowFor(id));
}

void LaneColumn::paintEvent(QPaintEvent*)
{
    // A plain lane paints nothing, so whatever lies behind it shows through.
    if (style_ != Style::panel) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::current().panel);
    p.drawRoundedRect(QRectF(rect()), kPanelRadius, kPanelRadius);
}

}  // namespace vorn
