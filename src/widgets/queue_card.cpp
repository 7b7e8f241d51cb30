/*
 * Turns a registration into the facts a queue card shows, then draws them and keeps them current.
 * queueCardContent settles marks, stripe and subtitle once; the constructor and setContent store
 * the result, and both describe and paintEvent work from that stored copy, so what is read out and
 * what is drawn agree. The action button is a real child widget placed by hand, and its left edge
 * bounds the text that paintEvent lays out. Reservation times pass through a small per-thread
 * memory, as the same texts recur.
 */
#include "widgets/queue_card.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QDateTime>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

// Fixed colours of the marks, the same in light and dark.
const QColor kRetakeIndigo(0x58, 0x56, 0xD6);
const QColor kTestOrange(0xFF, 0x95, 0x00);
const QColor kActionGreen(0x34, 0xC7, 0x59);

constexpr int kStripe = 3;
constexpr int kPadding = 12;
constexpr int kPositionBox = 32;
constexpr int kKindIcon = 16;
constexpr int kBadgeGap = 6;
constexpr double kRadius = 12;

QFont nameFont()
{
    return fonts::sized(15, QFont::DemiBold);
}

QFont subtitleFont()
{
    return fonts::sized(12);
}

}  // namespace

QString shownCode(const Registration& r)
{
    return r.code && !r.isTest() ? *r.code : QString();
}

namespace {

QString readTime(const QString& reservationTime)
{
    QString text = reservationTime;
    // A blank between date and time is as good as the ISO "T".
    if (text.size() > 10 && text[10] == u' ') {
        // Index 10 is the place right after a ten-character date; the size test above keeps a
        // shorter text from being indexed past its end.
        text[10] = u'T';
    }
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return {};
    }
    // The time as written: a zone suffix names the zone, it does not move the hour.
    const QTime time = parsed.time();
    const int h = time.hour();
    // Hours 13 to 23 lose 12, midnight's 0 becomes 12, and noon stays 12: 15 gives 3, 0 gives 12.
    const int hour12 = h > 12 ? h - 12 : (h == 0 ? 12 : h);
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(h < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

}  // namespace

QString formatTime(const QString& reservationTime)
{
    // A day's cards show the same few slot times over and over, and reading one
    // makes a local date-time, for which the C library looks at the zone file on
    // disk every time: that was most of what rendering a busy day's new list cost.
    constexpr qsizetype kMostRemembered = 1024;
    // One table per thread, so no lock is needed. Texts that cannot be read are remembered too, as
    // empty strings.
    thread_local QHash<QString, QString> read;
    if (const auto found = read.constFind(reservationTime); found != read.cend()) {
        return *found;
    }
    // The whole table is dropped once it is full, which bounds its memory without tracking age;
    // the times still in use are simply read again.
    if (read.size() >= kMostRemembered) {
        read.clear();
    }
    return *read.insert(reservationTime, readTime(reservationTime));
}

QueueCardContent queueCardContent(const Registration& r)
{
    QueueCardContent c;
    // A retake outranks a test only for the stripe. Both flags are stored below, so a test
    // customer's retake still gets both badges.
    if (r.isRetake) {
        c.stripe = kRetakeIndigo;
    } else if (r.isTest()) {
        c.stripe = kTestOrange;
    } else {
        c.stripe = markerStripeColor(r.stationMarker);
    }
    c.name = r.fullName();
    c.retake = r.isRetake;
    c.test = r.isTest();
    c.pill = markPillFor(r.stationMarker);
    // This asks whether a time was given, not whether it can be read: an unreadable text still
    // counts as booked and gets the clock, while the subtitle leaves the time out.
    c.walkIn = !r.reservationTime || r.reservationTime->isEmpty();

    QStringList parts;
    if (const QString code = shownCode(r); !code.isEmpty()) {
        parts.append(code);
    }
    if (r.reservationTime) {
        if (const QString time = formatTime(*r.reservationTime); !time.isEmpty()) {
            parts.append(time);
        }
    }
    if (r.groupSize > 1) {
        parts.append(QObject::tr("Group of %1").arg(r.groupSize));
    }
    if (r.stationMarker && r.stationMarker->packageName &&
        !r.stationMarker->packageName->isEmpty()) {
        parts.append(*r.stationMarker->packageName);
    }
    // Joining only the parts that exist avoids stray dots: code "A12", 9:05 and a party of three
    // give "A12 · 9:05 AM · Group of 3", and no parts give an empty subtitle.
    c.subtitle = parts.join(QStringLiteral(" \u00b7 "));
    return c;
}

QueueCard::QueueCard(const Registration& registration, int position, Handler onTap,
                     Handler onAction, const QString& actionLabel, QWidget* parent)
    : Tappable(parent),
      registration_(registration),
      position_(position),
      content_(queueCardContent(registration)),
      onTap_(std::move(onTap)),
      onAction_(std::move(onAction)),
      button_(new Button(actionLabel, Button::Kind::filled, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    button_->setSize(Button::Size::small);
    button_->setTint(kActionGreen);
    button_->resize(button_->sizeHint());
    // The registration is read at the click, not captured here, so a card updated by setContent
    // passes on the new one. An empty handler is skipped, since calling an empty std::function
    // throws.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onTap_) {
            onTap_(registration_);
        }
    });
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (onAction_) {
            onAction_(registration_);
        }
    });
    kit::followPalette(this);
    describe();
}

bool QueueCard::setContent(const Registration& registration, int position,
                           const QString& actionLabel)
{
    const bool sameLabel = button_->text() == actionLabel;
    if (registration == registration_ && position == position_ && sameLabel) {
        return false;
    }
    // A new label changes the button's width, and no layout manages it, so it must be resized and
    // then moved to keep its right margin.
    if (!sameLabel) {
        button_->setText(actionLabel);
        button_->resize(button_->sizeHint());
        placeButton();
    }
    if (!(registration == registration_)) {
        registration_ = registration;
        content_ = queueCardContent(registration);
    }
    position_ = position;
    // Must come after the label, content and position are updated, as it reads all three.
    describe();
    update();
    // The height is fixed: the list need not measure the card again, but the
    // answer says the card changed.
    return true;
}

QString QueueCard::actionLabel() const
{
    return button_->text();
}

void QueueCard::describe()
{
    // The marks are read out with the name, as they are seen beside it.
    QStringList parts{content_.name};
    if (content_.retake) {
        parts.append(tr("Retake"));
    }
    if (content_.test) {
        parts.append(tr("Test"));
    }
    if (content_.pill) {
        parts.append(content_.pill->text);
    }
    QString name = parts.join(QStringLiteral(", "));
    if (position_ > 0) {
        // The name goes in last, so a "%1" typed within it is not taken for a placeholder.
        // Position 3 and a retake give "3. Ada, Retake"; a position of 0 or less adds no number.
        name = QStringLiteral("%1. %2").arg(position_).arg(name);
    }
    setAccessibleName(name);
    setAccessibleDescription(content_.subtitle);
    // A list of "Start Photo" buttons says nothing about whose photo each one starts.
    button_->setAccessibleName(tr("%1 for %2").arg(button_->text(), content_.name));
}

QSize QueueCard::sizeHint() const
{
    // The extra row below the card holds the shadow, which paintEvent draws one lower than the
    // card.
    return {400, cardHeight + 1};
}

QSize QueueCard::minimumSizeHint() const
{
    return {200, cardHeight + 1};
}

void QueueCard::resizeEvent(QResizeEvent* event)
{
    placeButton();
    Tappable::resizeEvent(event);
}

void QueueCard::placeButton()
{
    // Centred on cardHeight rather than the widget's height, to leave out the shadow row. At width
    // 400, a button 90 wide lands at x = 400 - 12 - 90 = 298.
    button_->move(width() - kPadding - button_->width(), (cardHeight - button_->height()) / 2);
}

bool QueueCard::hitButton(const QPoint& pos) const
{
    // Leaves out the shadow row and the button's rectangle, so a tap there does not count as one
    // on the card.
    return pos.y() < cardHeight && !button_->geometry().contains(pos);
}

void QueueCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF card(0, 0, width(), cardHeight);
    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    p.fillPath(shape.translated(0, 1), QColor(0, 0, 0, 0x14));
    p.fillPath(shape, palette.panel);
    if (isDown()) {
        p.fillPath(shape, kit::pressedOverlay());
    } else if (isHovered()) {
        p.fillPath(shape, kit::hoverOverlay());
    }
    if (content_.stripe) {
        // The clip makes the square stripe follow the card's rounded corners; restoring lifts it
        // before the focus ring and text are drawn.
        p.save();
        p.setClipPath(shape);
        p.fillRect(QRectF(0, 0, kStripe, cardHeight), *content_.stripe);
        p.restore();
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, card, kRadius);
    }

    // x is the running left edge: it starts at 15, a position box takes it to 59 and the icon to
    // 85, or to 41 without a box.
    int x = kStripe + kPadding;
    const double centre = cardHeight / 2.0;
    if (position_ > 0) {
        const QRectF box(x, centre - kPositionBox / 2.0, kPositionBox, kPositionBox);
        p.setPen(Qt::NoPen);
        p.setBrush(palette.bgSecondary);
        p.drawRoundedRect(box, 8, 8);
        p.setPen(palette.text);
        p.setFont(fonts::sized(14, QFont::Bold));
        p.drawText(box, Qt::AlignCenter, QString::number(position_));
        x += kPositionBox + 12;
    }

    p.setFont(fonts::icon(kKindIcon));
    p.setPen(content_.walkIn ? palette.textSecondary : palette.accent);
    p.drawText(QRectF(x, centre - kKindIcon / 2.0, kKindIcon, kKindIcon), Qt::AlignCenter,
               QString(QChar(content_.walkIn ? icons::person : icons::schedule)));
    x += kKindIcon + 10;

    const int textRight = button_->x() - kPadding;
    const int available = std::max(0, textRight - x);
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    const bool hasSubtitle = !content_.subtitle.isEmpty();
    const int lineGap = 2;
    // Both lines are centred as one block, so a name without a subtitle sits in the middle.
    const int block = nameMetrics.height() + (hasSubtitle ? lineGap + subtitleMetrics.height() : 0);
    const int nameTop = (cardHeight - block) / 2;

    // Badges keep their room; the name gives way.
    const QString retake = tr("RETAKE");
    const QString test = tr("TEST");
    // These widths and gaps must match the drawing steps below, or the badges would run into the
    // button.
    double badges = 0;
    if (content_.retake) {
        badges += kBadgeGap + marks::textBadgeWidth(retake);
    }
    if (content_.test) {
        badges += kBadgeGap + marks::textBadgeWidth(test);
    }
    if (content_.pill) {
        badges += marks::gap + marks::markPillWidth(*content_.pill);
    }
    const int nameRoom = std::max(0, available - static_cast<int>(std::ceil(badges)));
    const QString name = nameMetrics.elidedText(content_.name, Qt::ElideRight, nameRoom);
    p.setFont(nameFont());
    p.setPen(palette.text);
    const QRect nameRect(x, nameTop, nameRoom, nameMetrics.height());
    p.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, name);

    // Badges follow the end of the name as drawn, after any cut, not the end of its reserved room.
    double bx = x + nameMetrics.horizontalAdvance(name);
    const QPointF lineCentre(0, nameTop + nameMetrics.height() / 2.0);
    if (content_.retake) {
        bx += kBadgeGap;
        bx += marks::paintTextBadge(p, {bx, lineCentre.y()}, retake, kRetakeIndigo);
    }
    if (content_.test) {
        bx += kBadgeGap;
        bx += marks::paintTextBadge(p, {bx, lineCentre.y()}, test, kTestOrange);
    }
    if (content_.pill) {
        bx += marks::gap;
        marks::paintMarkPill(p, {bx, lineCentre.y()}, *content_.pill);
    }

    if (hasSubtitle) {
        p.setFont(subtitleFont());
        p.setPen(palette.textSecondary);
        // The subtitle shares its line with no badge, so it may use the full available width.
        const QRect line(x, nameTop + nameMetrics.height() + lineGap, available,
                         subtitleMetrics.height());
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                   subtitleMetrics.elidedText(content_.subtitle, Qt::ElideRight, available));
    }
}

}  // namespace vorn
