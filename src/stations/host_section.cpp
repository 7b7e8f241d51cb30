/*
 * Draws the desk's row of counts and its foldable section panels. HostStatsBar::setFacts() and
 * HostSectionFrame::setState() compare the new values with those held and answer false when they
 * are equal, so the owner can call them at each render and learn whether the screen changed. A
 * frame stacks its header, a hairline, the body handed to it and a "None" label, and setState()
 * decides which of them show. A press on the header folds nothing by itself: it goes out as
 * toggled() with the section's key, and the owner answers with setState().
 */
#include "stations/host_section.h"

#include "kit/hairline.h"
#include "kit/kit_style.h"
#include "kit/paint_by_rects.h"
#include "kit/themed_label.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vorn {

namespace {

constexpr int kHeaderHeight = 44;
constexpr double kRadius = 10;
const QColor kCountGrey(0x8E, 0x8E, 0x93);

// The layout takes the label as a child of the column, so hiding the column hides value and
// caption together; the caller keeps its pointer to change the text later.
QWidget* statColumn(ThemedLabel* value, const QString& label)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    value->setAlignment(Qt::AlignCenter);
    layout->addWidget(value);
    auto* caption = new ThemedLabel(label, TextRole::secondary, fonts::sized(11));
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
    return column;
}

}  // namespace

// --- HostStatsBar ---------------------------------------------------------------------------

HostStatsBar::HostStatsBar(QWidget* parent)
    : QWidget(parent),
      registered_(new ThemedLabel(QStringLiteral("0"), TextRole::text, fonts::sized(24, QFont::Bold))),
      checkedIn_(new ThemedLabel(QStringLiteral("0"), TextRole::accent, fonts::sized(24, QFont::Bold))),
      complete_(new ThemedLabel(QStringLiteral("0"), TextRole::text, fonts::sized(24, QFont::Bold))),
      waitValue_(new ThemedLabel({}, TextRole::text, fonts::sized(24, QFont::Bold)))
{
    registered_->setColor(hostcolors::gray);
    complete_->setColor(hostcolors::green);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 12, 20, 8);
    row->setSpacing(8);
    row->addWidget(statColumn(registered_, tr("Registered")), 1);
    row->addWidget(statColumn(checkedIn_, tr("Checked In")), 1);
    row->addWidget(statColumn(complete_, tr("Complete")), 1);
    waitColumn_ = statColumn(waitValue_, tr("Est. Wait"));
    row->addWidget(waitColumn_, 1);
    waitColumn_->hide();
}

bool HostStatsBar::setFacts(const Facts& facts)
{
    // shown_ lets the first call through: a day with 0, 0, 0 and no wait equals the facts the bar
    // starts with and would otherwise be answered as no change.
    if (shown_ && facts == facts_) {
        return false;
    }
    shown_ = true;
    facts_ = facts;
    registered_->setText(QString::number(facts.registered));
    checkedIn_->setText(QString::number(facts.checkedIn));
    complete_->setText(QString::number(facts.complete));
    waitColumn_->setVisible(facts.wait.has_value());
    if (facts.wait) {
        waitValue_->setText(facts.wait->text);
        waitValue_->setColor(facts.wait->color);
    }
    return true;
}

// --- HostSectionHeader ----------------------------------------------------------------------

HostSectionHeader::HostSectionHeader(const QString& title, QColor dot, QWidget* parent)
    : Tappable(parent), title_(title), dot_(dot)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    kit::followPalette(this);
    describe();
}

void HostSectionHeader::setCount(int count)
{
    if (count != count_) {
        count_ = count;
        describe();
        update();
    }
}

void HostSectionHeader::setOpen(bool open)
{
    if (open != open_) {
        open_ = open;
        describe();
        update();
    }
}

// The header paints its texts itself and has no child labels, so a screen reader gets them from
// here. It reads count_ and open_, so the setters assign first and call it after.
void HostSectionHeader::describe()
{
    setAccessibleName(QStringLiteral("%1, %2").arg(title_).arg(count_));
    setAccessibleDescription(open_ ? tr("Open; press to fold") : tr("Folded; press to open"));
}

QSize HostSectionHeader::sizeHint() const
{
    return {300, kHeaderHeight};
}

void HostSectionHeader::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown()) {
        p.fillPath(kit::roundedPath(rect(), kRadius, kit::topCorners), kit::pressedOverlay());
    } else if (isHovered()) {
        p.fillPath(kit::roundedPath(rect(), kRadius, kit::topCorners), kit::hoverOverlay());
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), kRadius - 2);
    }
    const double mid = height() / 2.0;
    double x = 14;
    p.setPen(Qt::NoPen);
    p.setBrush(dot_);
    p.drawEllipse(QPointF(x + 4, mid), 4, 4);
    x += 16;

    const QFont titleFont = fonts::sized(12, QFont::Bold);
    const QString title = title_.toUpper();
    const QFontMetricsF fm(titleFont);
    const double chevronRoom = 36;
    // x is 30 here: 14 to the dot, then 16 for it and its gap. A header 300 wide leaves the title
    // 300 - 30 - 36 - 40 = 194, the 40 being kept for the count's pill; a longer title is elided.
    // The inner max stops a very narrow header from giving a negative width.
    const double titleWidth =
        std::min(fm.horizontalAdvance(title), std::max(0.0, width() - x - chevronRoom - 40));
    p.setFont(titleFont);
    p.setPen(palette.text);
    p.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(title, Qt::ElideRight, titleWidth + 1));
    x += titleWidth + 8;

    const QFont countFont = fonts::sized(11, QFont::Bold);
    const QString count = QString::number(count_);
    const double pillWidth = std::max(20.0, QFontMetricsF(countFont).horizontalAdvance(count) + 12);
    const QRectF pill(x, mid - 9, pillWidth, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(kCountGrey);
    p.drawRoundedRect(pill, 9, 9);
    p.setPen(Qt::white);
    p.setFont(countFont);
    p.drawText(pill, Qt::AlignCenter, count);

    p.setFont(fonts::icon(20));
    p.setPen(palette.textSecondary);
    p.drawText(QRectF(width() - 34, 0, 24, height()), Qt::AlignCenter,
               QString(QChar(open_ ? icons::expandMore : icons::chevronRight)));
}

// --- HostSectionFrame -----------------------------------------------------------------------

HostSectionFrame::HostSectionFrame(const QString& key, QWidget* body, QWidget* parent)
    : QWidget(parent),
      key_(key),
      header_(new HostSectionHeader(hostSectionTitle(key), hostSectionDot(key))),
      line_(new Hairline),
      body_(body),
      none_(new ThemedLabel(tr("None"), TextRole::secondary, fonts::sized(12)))
{
    auto* outer = new QVBoxLayout(this);
    // The panel's 12 points of space below it.
    outer->setContentsMargins(0, 0, 0, 12);
    outer->setSpacing(0);
    outer->addWidget(header_);
    outer->addWidget(line_);
    outer->addWidget(body_);
    none_->setContentsMargins(14, 10, 14, 12);
    outer->addWidget(none_);
    none_->hide();
    setAttribute(Qt::WA_StyledBackground, false);
    kit::followPalette(this);
    connect(header_, &QAbstractButton::clicked, this, [this] { Q_EMIT toggled(key_); });
}

// count_ starts at -1, which no number of rows equals, so the first call goes through and sets the
// visibility even for an empty open section.
bool HostSectionFrame::setState(int count, bool open)
{
    if (count == count_ && open == open_) {
        return false;
    }
    count_ = count;
    open_ = open;
    header_->setCount(count);
    header_->setOpen(open);
    line_->setVisible(open);
    // Body and "None" exclude each other: open with 3 rows shows the body, open with 0 shows
    // "None", and folded hides both along with the line.
    body_->setVisible(open && count > 0);
    none_->setVisible(open && count == 0);
    return true;
}

void HostSectionFrame::paintEvent(QPaintEvent* event)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(palette.panel);
    p.setPen(QPen(palette.separator, 1));
    // The 12 is the layout's bottom margin from the constructor, and both must change together.
    // The half points put the middle of the one-point pen on pixel centres, so the outline stays
    // inside the widget and sharp.
    const QRectF panel = QRectF(0, 0, width(), height() - 12).adjusted(0.5, 0.5, -0.5, -0.5);
    // A busy section stands many screens tall, and stroking its whole outline for
    // every card repainted in it cost more than the card. Each piece repainted gets
    // the part of the panel around it, its rounded ends beyond the piece unless the
    // panel's own ends are near: inside the piece the pixels are the same.
    constexpr double kBeyond = kRadius + 2;
    // A piece from 1000 to 1079 in a tall panel gets a rectangle from 988 to 1092: 12 above, and
    // 12 below the piece's end, where the 1 is added because QRect::bottom() is the last row
    // inside. With a radius of 10 the extra corners end before the piece begins.
    paintByRects(p, event->region(), [&](const QRect& piece) {
        const double top = std::max(panel.top(), piece.top() - kBeyond);
        const double bottom = std::min(panel.bottom(), piece.bottom() + 1 + kBeyond);
        if (bottom > top) {
            p.drawRoundedRect(QRectF(panel.left(), top, panel.width(), bottom - top), kRadius,
                              kRadius);
        }
    });
}

}  // namespace vorn
