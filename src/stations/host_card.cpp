/*
 * Draws the rows of host lists: text, marks and a pencil on the left, painted with QPainter, and
 * real buttons on the right. HostRow owns the geometry and the painting. HostCard and
 * ScheduledRowCard turn a record into HostCardContent, pass it to setLeft, fill the side box in
 * buildSide and end with sideChanged. Updates come through setContent, which returns false when
 * nothing differs and rebuilds buttons just when their kind changes. Measuring and painting walk
 * the same marks in the same order, so a mark added to one must be added to the other.
 * PreviousVisitRow stands apart, a plain widget with ordinary layouts.
 */
#include "stations/host_card.h"

#include "kit/button.h"
#include "kit/icon_button.h"
#include "kit/kit_style.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "widgets/package_chip.h"
#include "widgets/package_swatch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vorn {

namespace {

// Pixel sizes shared by the measuring and the painting code. The line heights are fixed rather
// than taken from font metrics, so a row's height follows from which lines it has, whatever their
// text.
constexpr int kStripe = 3;
constexpr int kPadX = 12;
constexpr int kPadY = 8;
constexpr int kNameLine = 22;
constexpr int kMetaLine = 15;
constexpr int kBookedLine = 18;
constexpr int kLineGap = 2;
constexpr double kGap = 4;
constexpr double kRingPad = 6;
// Width kept free for the edit button when the name is elided; the button itself is placed by its
// own height.
constexpr int kPencil = 28;
constexpr double kTableMax = 140;
constexpr double kTagMax = 180;
constexpr double kCoin = 16;
// The pencil: Material Icons "edit".
constexpr char16_t kEditIcon = u'\ue3c9';

QFont nameFont()
{
    return fonts::sized(13, QFont::DemiBold);
}

QFont kindFont()
{
    return fonts::sized(11);
}

QFont metaFont()
{
    return fonts::sized(11);
}

QFont chipFont()
{
    return fonts::sized(9, QFont::DemiBold);
}

// The trailing space is part of the mark, so its measured width already holds the gap before the
// name.
QString kindMark(const HostCardContent& c)
{
    return c.walkIn ? QStringLiteral("\U0001F463 ") : QStringLiteral("\U0001F550 ");
}

const QColor kGold(0xD9, 0xA6, 0x21);

// The marks right of the name, in order, with their widths.
double badgesWidth(const HostCardContent& c)
{
    double w = 0;
    if (c.test) {
        w += kGap + marks::textBadgeWidth(QObject::tr("TEST"));
    }
    if (c.retake) {
        w += kGap + marks::textBadgeWidth(QObject::tr("RETAKE"));
    }
    if (c.pill) {
        w += marks::gap + marks::markPillWidth(*c.pill);
    }
    if (!c.table.isEmpty()) {
        w += marks::gap + marks::tagBoxSize(c.table, kTableMax).width();
    }
    if (c.promo) {
        w += marks::gap + kCoin;
    }
    return w;
}

// The button has no parent yet; adding it to the side layout gives it one.
Button* outline(const QString& text, QColor color)
{
    auto* b = new Button(text, Button::Kind::outline);
    b->setSize(Button::Size::small);
    b->setTint(color);
    return b;
}

ThemedLabel* makeStateLabel(const QFont& font)
{
    auto* label = new ThemedLabel({}, TextRole::accent, font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Empties the layout before a rebuild. The widgets go through deleteLater because a rebuild can
// start inside a click of one of these very buttons, which must outlive its own signal. They are
// hidden first so that they don't show beside their successors until the event loop deletes them.
// takeAt hands over the layout item, and deleting that leaves its widget alone.
void clearLayout(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

}  // namespace

// --- HostRow ---------------------------------------------------------------------------------

HostRow::HostRow(QWidget* parent)
    : Tappable(parent), side_(new QWidget(this)), sideLayout_(new QVBoxLayout(side_))
{
    // Fixed vertically: the height comes from sizeHint, and spare room in a list doesn't stretch a
    // row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    sideLayout_->setContentsMargins(0, 0, 0, 0);
    sideLayout_->setSpacing(4);
    kit::followPalette(this);
}

// Takes new content for the painted part, adds or drops the pencil, and returns whether anything
// changed. Subclasses call it before buildSide, since content() is what the side of a HostCard is
// built from.
bool HostRow::setLeft(const HostCardContent& content)
{
    // Equal content is not enough by itself: the pencil must also match it. That covers a first
    // call whose content equals the default while the button has not been made.
    if (content == content_ && (edit_ != nullptr) == content.editable) {
        return false;
    }
    // The height depends on whether the meta and booked lines exist, not on what they say, so a
    // changed text repaints without a new layout pass. Compared before content_ is overwritten.
    const bool heightChanged = content.bookedLine != content_.bookedLine ||
                               content.meta.isEmpty() != content_.meta.isEmpty();
    content_ = content;
    if (content_.editable && !edit_) {
        edit_ = new IconButton(kEditIcon, tr("Edit %1").arg(content_.name), this);
        edit_->setIconSize(16);
        connect(edit_, &QAbstractButton::clicked, this, &HostRow::editRequested);
        // A child created after its parent is already on screen stays hidden until shown.
        edit_->show();
    } else if (!content_.editable && edit_) {
        // Deleted later, as the change may come from a click on the pencil itself.
        edit_->deleteLater();
        edit_ = nullptr;
    } else if (edit_) {
        edit_->setAccessibleName(tr("Edit %1").arg(content_.name));
    }
    if (heightChanged) {
        updateGeometry();
    }
    place();
    update();
    return true;
}

// To be called after any change to the side box. A taller box can raise the row, and a wider one
// moves its left edge, from which the name's room is measured.
void HostRow::sideChanged()
{
    side_->adjustSize();
    updateGeometry();
    place();
}

// Height of the text block without padding. Name alone is 22; with meta 22 + 2 + 15 = 39; with the
// booked line as well 39 + 2 + 18 = 59.
int HostRow::leftHeight() const
{
    int h = kNameLine;
    if (!content_.meta.isEmpty()) {
        h += kLineGap + kMetaLine;
    }
    if (content_.bookedLine) {
        h += kLineGap + kBookedLine;
    }
    return h;
}

QSize HostRow::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize HostRow::minimumSizeHint() const
{
    return {200, heightForWidth(200)};
}

// The width is ignored because text is elided or clipped, never wrapped. The leading 1 is the
// separator. With all three lines and a lower side box: 1 + 2 * 8 + 59 = 76.
int HostRow::heightForWidth(int) const
{
    return 1 + 2 * kPadY + std::max(leftHeight(), side_->sizeHint().height());
}

void HostRow::resizeEvent(QResizeEvent* event)
{
    place();
    Tappable::resizeEvent(event);
}

// Width left for the name once everything else on its line has its share. It reads side_->x(), so
// the side box must be placed first. With the box at x = 300, the span is 288 - 15 = 273; a ring
// takes 12 and the pencil 4 + 28, leaving 229 for the name.
int HostRow::nameRoom() const
{
    const int left = kStripe + kPadX;
    const int right = side_->x() - kPadX;
    double reserved = badgesWidth(content_);
    if (content_.ring) {
        reserved += 2 * kRingPad;
    }
    if (content_.marker && swatchLookFor(content_.marker)) {
        reserved += PackageSwatch::side + PackageSwatch::spaceAfter;
    }
    if (content_.showKind) {
        reserved += QFontMetricsF(kindFont()).horizontalAdvance(kindMark(content_));
    }
    if (edit_) {
        reserved += kGap + kPencil;
    }
    // Rounded up so that fractions are taken from the name and not from the marks after it; on a
    // very narrow row the room stops at 0.
    return std::max(0, right - left - static_cast<int>(std::ceil(reserved)));
}

// Where the name's line ends, marks included, which is where the pencil goes. It elides the name
// with the same font and room as paintEvent, so a short name keeps the pencil close and a long one
// pushes it no further than the reserved space.
double HostRow::nameLineEnd(int room) const
{
    double x = kStripe + kPadX;
    if (content_.marker && swatchLookFor(content_.marker)) {
        x += PackageSwatch::side + PackageSwatch::spaceAfter;
    }
    if (content_.showKind) {
        x += QFontMetricsF(kindFont()).horizontalAdvance(kindMark(content_));
    }
    const QFontMetricsF fm(nameFont());
    x += fm.horizontalAdvance(fm.elidedText(content_.name, Qt::ElideRight, room));
    if (content_.ring) {
        x += 2 * kRingPad;
    }
    return x + badgesWidth(content_);
}

// Positions the child widgets. The side box comes first, because nameRoom measures up to its left
// edge. Both are centred in the area below the 1 px separator: a box 50 high in a row of 76 gets y
// = 1 + (75 - 50) / 2 = 13.
void HostRow::place()
{
    const QSize side = side_->sizeHint();
    side_->setGeometry(width() - kPadX - side.width(), 1 + (height() - 1 - side.height()) / 2,
                       side.width(), side.height());
    if (edit_) {
        const double x = nameLineEnd(nameRoom()) + kGap;
        // Centred on the name's line, which sits in the middle when the buttons make
        // the row taller than its text; the button is a whole touch target, its
        // pencil drawn in its middle.
        const int top = 1 + (height() - 1 - leftHeight()) / 2;
        // A button taller than the 22 px name line gives a negative offset and so reaches above
        // and below it equally.
        edit_->move(static_cast<int>(x), top + (kNameLine - edit_->height()) / 2);
    }
}

// Keeps the row's own click off the whole side box, gaps between its buttons included. A plain
// QWidget passes unhandled mouse presses on to its parent, so without this a near miss between two
// buttons would count as a tap on the row.
bool HostRow::hitButton(const QPoint& pos) const
{
    return rect().contains(pos) && !side_->geometry().contains(pos) &&
           !(edit_ && edit_->geometry().contains(pos));
}

// Paints from left to right with x as the running edge; each mark that is present moves it on and
// an absent one leaves no gap. The steps set their own font and pen, since earlier ones leave
// theirs behind, the coin even Qt::NoPen.
void HostRow::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRect(0, 0, width(), 1), palette.separator);
    const QRect body(0, 1, width(), height() - 1);
    if (isDown()) {
        p.fillRect(body, kit::pressedOverlay());
    } else if (isHovered()) {
        p.fillRect(body, kit::hoverOverlay());
    }
    // Drawn after the hover and pressed overlays, so the stripe keeps its full colour.
    if (content_.stripe) {
        p.fillRect(QRect(0, 1, kStripe, height() - 1), *content_.stripe);
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, QRectF(body).adjusted(1, 1, -1, -1), 6);
    }

    // The same formula as in place(), so the pencil and the painted name share a centre. In a row
    // of 76 with 59 of text it gives 1 + (75 - 59) / 2 = 9.
    const int top = 1 + (height() - 1 - leftHeight()) / 2;
    double x = kStripe + kPadX;
    const double centre = top + kNameLine / 2.0;

    if (content_.marker) {
        // A marker without a look draws nothing and takes no width; nameRoom and nameLineEnd make
        // the same test.
        if (const auto look = swatchLookFor(content_.marker)) {
            // A pen is centred on its path, so half the border would fall outside. Pulling the
            // square in by that half keeps the outline within PackageSwatch::side: a border of 2
            // gives an inset of 1.
            const double inset = look->borderWidth / 2;
            const QRectF square = QRectF(x, centre - PackageSwatch::side / 2.0, PackageSwatch::side,
                                         PackageSwatch::side)
                                      .adjusted(inset, inset, -inset, -inset);
            p.setBrush(look->fill ? QBrush(*look->fill) : QBrush(Qt::NoBrush));
            p.setPen(QPen(look->border, look->borderWidth));
            p.drawRoundedRect(square, 2, 2);
            x += PackageSwatch::side + PackageSwatch::spaceAfter;
        }
    }
    if (content_.showKind) {
        const QString mark = kindMark(content_);
        p.setFont(kindFont());
        p.setPen(palette.text);
        const double w = QFontMetricsF(kindFont()).horizontalAdvance(mark);
        p.drawText(QRectF(x, top, w, kNameLine), Qt::AlignLeft | Qt::AlignVCenter, mark);
        x += w;
    }

    const QFontMetricsF nameMetrics(nameFont());
    const QString name = nameMetrics.elidedText(content_.name, Qt::ElideRight, nameRoom());
    const double nameWidth = nameMetrics.horizontalAdvance(name);
    const double pad = content_.ring ? kRingPad : 0;
    if (content_.ring) {
        const double h = nameMetrics.height() + 2;
        // The ring lies 0.75 inside the space it takes on either side. For a name 80 wide, x moves
        // on by 80 + 2 * 6 = 92 and the box is 90.5 wide. The corner radius of h / 2 makes it a
        // capsule.
        const QRectF box(x + 0.75, centre - h / 2, nameWidth + 2 * pad - 1.5, h);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(content_.ring->color, content_.ring->width));
        p.drawRoundedRect(box, h / 2, h / 2);
    }
    p.setFont(nameFont());
    p.setPen(palette.text);
    // The extra pixel of width keeps rounding from cutting the last glyph.
    p.drawText(QRectF(x + pad, top, nameWidth + 1, kNameLine), Qt::AlignLeft | Qt::AlignVCenter,
               name);
    x += nameWidth + 2 * pad;

    if (content_.test) {
        x += kGap;
        x += marks::paintTextBadge(p, {x, centre}, tr("TEST"), hostcolors::orange);
    }
    if (content_.retake) {
        x += kGap;
        x += marks::paintTextBadge(p, {x, centre}, tr("RETAKE"), hostcolors::indigo);
    }
    if (content_.pill) {
        x += marks::gap;
        x += marks::paintMarkPill(p, {x, centre}, *content_.pill);
    }
    if (!content_.table.isEmpty()) {
        x += marks::gap;
        const QSizeF size = marks::tagBoxSize(content_.table, kTableMax);
        marks::paintTagBox(p, QRectF(QPointF(x, centre - size.height() / 2), size),
                           content_.table);
        x += size.width();
    }
    if (content_.promo) {
        x += marks::gap;
        // The coin is a painted gold disc with the glyph centred over it.
        const QRectF coin(x, centre - kCoin / 2, kCoin, kCoin);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawEllipse(coin);
        p.setFont(fonts::sized(9));
        p.setPen(palette.text);
        p.drawText(coin, Qt::AlignCenter, QStringLiteral("\U0001FA99"));
    }

    const int textLeft = kStripe + kPadX;
    const int textRight = side_->x() - kPadX;
    // From here y runs down the lines just as leftHeight adds them up: a gap, then the line, for
    // those that are present.
    int y = top + kNameLine;
    if (!content_.meta.isEmpty()) {
        y += kLineGap;
        p.setFont(metaFont());
        p.setPen(palette.textSecondary);
        const QFontMetricsF fm(metaFont());
        p.drawText(QRectF(textLeft, y, textRight - textLeft, kMetaLine),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(content_.meta, Qt::ElideRight, textRight - textLeft));
        y += kMetaLine;
    }
    if (content_.bookedLine) {
        y += kLineGap;
        // The added packages are not fitted to the space, so they are clipped at the side box.
        // Three tags of 80 with gaps of 4 start at 0, 84 and 168; in a column of 200 the third
        // shows its first 32 px. The save and restore limit the clip to this line.
        p.save();
        p.setClipRect(QRect(textLeft, y, std::max(0, textRight - textLeft), kBookedLine));
        double bx = textLeft;
        const double mid = y + kBookedLine / 2.0;
        if (!content_.packageChip.isEmpty()) {
            const QFontMetricsF fm(chipFont());
            const QString chip =
                fm.elidedText(content_.packageChip, Qt::ElideRight, PackageChip::maxWidth);
            const double w = fm.horizontalAdvance(chip);
            p.setFont(chipFont());
            p.setPen(palette.textSecondary);
            p.drawText(QRectF(bx, y, w + 1, kBookedLine), Qt::AlignLeft | Qt::AlignVCenter, chip);
            bx += w + kGap;
        }
        for (const QString& tag : content_.addedPackages) {
            const QSizeF size = marks::tagBoxSize(tag, kTagMax);
            marks::paintTagBox(p, QRectF(QPointF(bx, mid - size.height() / 2), size), tag);
            bx += size.width() + kGap;
        }
        p.restore();
    }
}

// --- HostCard --------------------------------------------------------------------------------

HostCard::HostCard(const Registration& registration, const QString& sectionKey,
                   const StationConfig& config, Handlers handlers, QWidget* parent)
    : HostRow(parent), registration_(registration), key_(sectionKey), handlers_(std::move(handlers))
{
    // The handlers are optional, and an unset one makes the click do nothing. They read
    // registration_ at the time of the click, so a card updated in place passes on its current
    // record without being reconnected.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (handlers_.tap) {
            handlers_.tap(registration_);
        }
    });
    connect(this, &HostRow::editRequested, this, [this] {
        if (handlers_.edit) {
            handlers_.edit(registration_);
        }
    });
    const HostCardContent content = hostCardContent(registration, key_, config);
    setLeft(content);
    // Remembers which action the buttons were made for, so that setContent can tell when they must
    // be replaced.
    builtFor_ = content.action;
    buildSide();
    describe();
}

// Makes the state line and the buttons anew from content(). The pointers are cleared first because
// the old widgets are on their way out, and because cancel_ stays null for the actions without a
// Cancel button, which is tested below.
void HostCard::buildSide()
{
    clearLayout(side());
    state_ = nullptr;
    primary_ = nullptr;
    cancel_ = nullptr;
    const HostCardContent& c = content();
    const bool pending = c.action == HostCardAction::checkInOrCancel;
    state_ = makeStateLabel(pending ? fonts::sized(9, QFont::Bold) : fonts::sized(10));
    side()->addWidget(state_, 0, Qt::AlignRight);
    // Every case has to set primary_, as it is added and connected right after the switch without
    // a check. A new action needs its own case here.
    switch (c.action) {
        case HostCardAction::checkInOrCancel:
            primary_ = new Button(tr("Check In"), Button::Kind::filled);
            primary_->setSize(Button::Size::small);
            primary_->setTint(hostcolors::green);
            cancel_ = outline(tr("Cancel"), hostcolors::red);
            break;
        case HostCardAction::notHere:
            primary_ = outline(tr("Not Here"), hostcolors::orange);
            break;
        case HostCardAction::retake:
            primary_ = outline(tr("Retake"), hostcolors::indigo);
            break;
        case HostCardAction::returnToQueue:
            primary_ = outline(tr("Return to Queue"), hostcolors::green);
            break;
    }
    side()->addWidget(primary_, 0, Qt::AlignRight);
    connect(primary_, &QAbstractButton::clicked, this, [this] {
        if (handlers_.primary) {
            handlers_.primary(registration_);
        }
    });
    if (cancel_) {
        side()->addWidget(cancel_, 0, Qt::AlignRight);
        connect(cancel_, &QAbstractButton::clicked, this, [this] {
            if (handlers_.cancel) {
                handlers_.cancel(registration_);
            }
        });
    }
    // The state line comes first; the buttons follow the card in the tab order.
    state_->setText(c.stateText);
    // Done after the label has joined the layout: showing a widget that has no parent would open
    // it as a window.
    state_->setVisible(!c.stateText.isEmpty());
    // An invalid stateColor means no colour of its own and is passed as nullopt.
    state_->setColor(c.stateColor.isValid() ? std::optional(c.stateColor) : std::nullopt);
    state_->setRole(c.stateSecondary ? TextRole::secondary : TextRole::accent);
    sideChanged();
}

// Updates the card in place, keeping its buttons, and with them any focus or press, while the
// action stays the same. Returns false if neither the record nor the content differs.
bool HostCard::setContent(const Registration& registration, const StationConfig& config)
{
    const HostCardContent content = hostCardContent(registration, key_, config);
    const bool sameRecord = registration == registration_;
    const bool leftChanged = setLeft(content);
    // A changed record is stored even if it looks the same on the card, since the handlers pass
    // registration_ on.
    if (sameRecord && !leftChanged) {
        return false;
    }
    registration_ = registration;
    if (content.action != builtFor_) {
        builtFor_ = content.action;
        // Besides a new text, this catches a label whose visibility disagrees with whether there
        // is text. isVisibleTo(this) ignores whether the card itself is on screen; isVisible would
        // report false for every label of a hidden card.
        buildSide();
    } else if (state_->text() != content.stateText ||
               state_->isVisibleTo(this) == content.stateText.isEmpty()) {
        state_->setText(content.stateText);
        state_->setVisible(!content.stateText.isEmpty());
        sideChanged();
    }
    describe();
    return true;
}

// Gives screen readers the painted text, which they could not find otherwise: the name, then the
// state, the meta line and the reordering hint, joined by commas. Empty parts are left out, and
// the hint appears just in sections that can be reordered.
void HostCard::describe()
{
    const HostCardContent& c = content();
    setAccessibleName(c.name);
    QStringList parts;
    if (!c.stateText.isEmpty()) {
        parts.append(c.stateText);
    }
    if (!c.meta.isEmpty()) {
        parts.append(c.meta);
    }
    if (hostSectionReorders(key_)) {
        parts.append(tr("Alt+Up or Alt+Down moves it in the list"));
    }
    setAccessibleDescription(parts.join(QStringLiteral(", ")));
}

// --- ScheduledRowCard ------------------------------------------------------------------------

ScheduledRowCard::ScheduledRowCard(const ScheduledRow& row, const StationConfig& config,
                                   Handlers handlers, QWidget* parent)
    : HostRow(parent), row_(row), handlers_(std::move(handlers))
{
    // No tap handler is connected here, unlike in HostCard.
    setLeft(scheduledContent(row, config));
    buildSide();
    setAccessibleName(row.reservation.fullName());
    setAccessibleDescription(row.meta);
    // Nothing opens from a reservation's row: only its buttons act.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

// Builds the side from row_, which must already hold the new row. Widgets that the current case
// doesn't use stay null.
void ScheduledRowCard::buildSide()
{
    clearLayout(side());
    status_ = nullptr;
    checkIn_ = nullptr;
    here_ = nullptr;
    // Shared by the two cases with a Check In button. The caller adds it to the layout, which lets
    // hereCheckIn put its label above.
    const auto makeCheckIn = [this] {
        checkIn_ = new Button(tr("Check In"), Button::Kind::filled);
        checkIn_->setSize(Button::Size::small);
        checkIn_->setTint(hostcolors::green);
        connect(checkIn_, &QAbstractButton::clicked, this, [this] {
            if (handlers_.checkIn) {
                handlers_.checkIn(row_);
            }
        });
    };
    switch (row_.right) {
        case ScheduledRight::checkIn:
            makeCheckIn();
            side()->addWidget(checkIn_, 0, Qt::AlignRight);
            if (row_.offerHere) {
                here_ = outline(tr("Here"), hostcolors::orange);
                connect(here_, &QAbstractButton::clicked, this, [this] {
                    if (handlers_.here) {
                        handlers_.here(row_);
                    }
                });
                side()->addWidget(here_, 0, Qt::AlignRight);
            }
            break;
        case ScheduledRight::hereCheckIn: {
            status_ = makeStateLabel(fonts::sized(10, QFont::Bold));
            status_->setText(tr("Here"));
            status_->setColor(hostcolors::orange);
            side()->addWidget(status_, 0, Qt::AlignRight);
            makeCheckIn();
            side()->addWidget(checkIn_, 0, Qt::AlignRight);
            break;
        }
        case ScheduledRight::status:
            status_ = makeStateLabel(fonts::sized(10));
            status_->setText(row_.statusText);
            side()->addWidget(status_, 0, Qt::AlignRight);
            break;
        // The side box stays empty, and the text gets nearly the full width.
        case ScheduledRight::nothing:
            break;
    }
    sideChanged();
}

bool ScheduledRowCard::setContent(const ScheduledRow& row, const StationConfig& config)
{
    const bool leftChanged = setLeft(scheduledContent(row, config));
    if (row == row_ && !leftChanged) {
        return false;
    }
    // Compared before row_ is overwritten. These three fields are all that buildSide draws from,
    // so other changes, such as a new meta text, leave the buttons standing.
    const bool sideSame = row.right == row_.right && row.offerHere == row_.offerHere &&
                          row.statusText == row_.statusText;
    row_ = row;
    if (!sideSame) {
        buildSide();
    }
    setAccessibleName(row.reservation.fullName());
    setAccessibleDescription(row.meta);
    return true;
}

// --- PreviousVisitRow ------------------------------------------------------------------------

PreviousVisitRow::PreviousVisitRow(const Registration& registration,
                                   std::function<void(const Registration&)> reschedule,
                                   QWidget* parent)
    : QWidget(parent),
      registration_(registration),
      name_(new ThemedLabel(registration.fullName(), TextRole::text,
                            fonts::sized(13, QFont::DemiBold))),
      line_(new ThemedLabel(previousVisitLine(registration), TextRole::secondary,
                            fonts::sized(11))),
      button_(new Button(tr("Reschedule"), Button::Kind::outline))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadX, 6, kPadX, 6);
    row->setSpacing(8);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->addWidget(name_);
    text->addWidget(line_);
    row->addLayout(text, 1);
    button_->setSize(Button::Size::small);
    button_->setAccessibleDescription(registration.fullName());
    row->addWidget(button_, 0, Qt::AlignVCenter);
    // An empty line is hidden so that it takes no height. This follows the layout calls, which
    // have given the label its parent by now.
    line_->setVisible(!line_->text().isEmpty());
    // The callback is moved into the connection and called without a check, so the caller must
    // pass one that is set. It receives registration_ as it is at the click, after any
    // setRegistration.
    connect(button_, &QAbstractButton::clicked, this,
            [this, reschedule = std::move(reschedule)] { reschedule(registration_); });
}

// Returns false for an equal record; otherwise it refreshes everything the constructor took from
// the registration, the button's description included, as that is what tells several Reschedule
// buttons apart for a screen reader.
bool PreviousVisitRow::setRegistration(const Registration& registration)
{
    if (registration == registration_) {
        return false;
    }
    registration_ = registration;
    name_->setText(registration.fullName());
    line_->setText(previousVisitLine(registration));
    line_->setVisible(!line_->text().isEmpty());
    button_->setAccessibleDescription(registration.fullName());
    return true;
}

}  // namespace vorn
