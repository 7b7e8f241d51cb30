/*
 * Measures and paints one list row, with at most one real child: the trailing widget.
 * geometryFor() divides a given width among icon, title, value, trailing widget and accessory. The
 * height query, relayout() and paintEvent() all start from it, so what is drawn matches what was
 * measured. Setters that can change the layout go through relayout(), while those that change only
 * a colour or the title just repaint.
 */
#include "kit/list_row.h"

#include "kit/icon_tile.h"
#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QPainter>

namespace vorn {

namespace {

constexpr int kPadV = 11;
constexpr int kIconGap = 12;
constexpr int kAccessory = 20;
constexpr int kGap = 8;
constexpr double kRadius = 10;

QFont titleFont()
{
    return fonts::body();
}

QFont subtitleFont()
{
    return fonts::sized(13);
}

}  // namespace

ListRow::ListRow(const QString& title, QWidget* parent) : Tappable(parent)
{
    setText(title);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ListRow::setTitle(const QString& title)
{
    // The title is one elided line that geometryFor() does not measure, so a new one needs a
    // repaint but no relayout.
    if (title != text()) {
        setText(title);
        update();
    }
}

namespace {

// What a screen reader says after the row's title: what the row shows beside it.
QString rowDescription(const QString& subtitle, const QString& value)
{
    QStringList parts;
    // The value comes first and empty parts drop out: value "On" with subtitle "Home" gives "On,
    // Home", and "On" alone gets no comma.
    for (const QString& part : {value, subtitle}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    return parts.join(QStringLiteral(", "));
}

}  // namespace

void ListRow::setSubtitle(const QString& subtitle)
{
    if (subtitle != subtitle_) {
        subtitle_ = subtitle;
        // Both strings share one description, so a change to either rebuilds the whole of it.
        setAccessibleDescription(rowDescription(subtitle_, value_));
        relayout();
    }
}

void ListRow::setValue(const QString& value)
{
    if (value != value_) {
        value_ = value;
        setAccessibleDescription(rowDescription(subtitle_, value_));
        relayout();
    }
}

void ListRow::setIconTile(char16_t icon, QColor color)
{
    // Tile and glyph share icon_ and iconColor_, so the later of the two calls wins. The relayout
    // is needed because going from no icon to an icon moves the text.
    iconKind_ = IconKind::tile;
    icon_ = icon;
    iconColor_ = color;
    relayout();
}

void ListRow::setIcon(char16_t icon, std::optional<QColor> color)
{
    iconKind_ = IconKind::glyph;
    icon_ = icon;
    iconColor_ = color;
    relayout();
}

void ListRow::clearIcon()
{
    iconKind_ = IconKind::none;
    relayout();
}

void ListRow::setAccessory(Accessory accessory)
{
    if (accessory != accessory_) {
        accessory_ = accessory;
        relayout();
    }
}

void ListRow::setAccessoryColor(std::optional<QColor> color)
{
    accessoryColor_ = color;
    update();
}

void ListRow::setTitleColor(std::optional<QColor> color)
{
    titleColor_ = color;
    update();
}

void ListRow::setTrailingWidget(QWidget* widget)
{
    // Without this return, setting the same widget again would delete it and then go on using it.
    if (trailing_ == widget) {
        return;
    }
    // The previous widget is destroyed, not handed back. Null just removes it, and because
    // trailing_ is a QPointer, a widget deleted elsewhere reads as null here.
    delete trailing_;
    trailing_ = widget;
    if (widget) {
        widget->setParent(this);
        // Changing a widget's parent hides it, so it has to be shown again.
        widget->show();
    }
    relayout();
}

void ListRow::setInteractive(bool interactive)
{
    interactive_ = interactive;
    setFocusPolicy(interactive ? Qt::StrongFocus : Qt::NoFocus);
    setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void ListRow::setRoundedEnds(bool top, bool bottom)
{
    if (top != roundTop_ || bottom != roundBottom_) {
        roundTop_ = top;
        roundBottom_ = bottom;
        update();
    }
}

int ListRow::separatorInset() const
{
    // The start of the text as well as of the hairline: geometryFor() takes textLeft from here. A
    // bare glyph reserves the same box as a tile, so titles line up in rows of either kind.
    return iconKind_ == IconKind::none ? kit::rowInset
                                       : kit::rowInset + IconTile::defaultSize + kIconGap;
}

int ListRow::subtitleHeight(int textWidth) const
{
    if (subtitle_.isEmpty()) {
        return 0;
    }
    // The 10000 leaves the wrapped text free to grow downwards, and the width is kept at 1 or more
    // for rows too narrow for text. Callers read a result of 0 as "no subtitle" and then leave out
    // the gap above it too.
    return QFontMetrics(subtitleFont())
        .boundingRect(QRect(0, 0, std::max(1, textWidth), 10000), Qt::TextWordWrap, subtitle_)
        .height();
}

// Works from the right edge inwards: accessory, trailing widget, value, and the title gets what is
// left. The order matters, because the subtitle wraps in that remaining width and so decides the
// height.
ListRow::Geometry ListRow::geometryFor(int width) const
{
    Geometry g;
    g.textLeft = separatorInset();
    int right = width - kit::rowInset;
    if (accessory_ != Accessory::none) {
        right -= kAccessory + 4;
    }
    if (trailing_) {
        const int w = trailing_->sizeHint().width();
        g.trailingLeft = right - w;
        right = g.trailingLeft - kGap;
    }
    if (!value_.isEmpty()) {
        const int natural = kit::textWidth(titleFont(), value_);
        const int available = right - g.textLeft;
        // The value may take up to 45% of the space it shares with the title. With 200 available,
        // a value 120 wide is cut to 90, while one of 60 keeps its 60.
        g.valueWidth = std::min(natural, std::max(0, available * 45 / 100));
        right -= g.valueWidth + kGap;
    }
    g.textWidth = std::max(0, right - g.textLeft);
    const int titleHeight = QFontMetrics(titleFont()).height();
    const int sub = subtitleHeight(g.textWidth);
    // With a title 20 high and a subtitle of 16, this is 22 + 20 + 18 = 60. Without a subtitle it
    // is 42, before the minimums below.
    g.height = 2 * kPadV + titleHeight + (sub > 0 ? sub + 2 : 0);
    if (trailing_) {
        g.height = std::max(g.height, trailing_->sizeHint().height());
    }
    g.height = std::max(g.height, kit::minTouch);
    return g;
}

int ListRow::heightForWidth(int width) const
{
    return geometryFor(width).height;
}

QSize ListRow::sizeHint() const
{
    // The height only holds for this width; a narrower row may wrap its subtitle into more lines.
    return {320, heightForWidth(320)};
}

QSize ListRow::minimumSizeHint() const
{
    return {120, kit::minTouch};
}

// The trailing widget sits in no layout, so it is placed by hand here, centred in the current
// height. If the parent's layout then gives the row another size, resizeEvent() comes back here
// and centres it again.
void ListRow::relayout()
{
    updateGeometry();
    if (trailing_) {
        const Geometry g = geometryFor(width());
        const QSize hint = trailing_->sizeHint();
        trailing_->setGeometry(g.trailingLeft, (height() - hint.height()) / 2, hint.width(),
                               hint.height());
    }
    update();
}

void ListRow::resizeEvent(QResizeEvent* event)
{
    relayout();
    Tappable::resizeEvent(event);
}

bool ListRow::hitButton(const QPoint& pos) const
{
    // The button base class asks this before it treats a mouse press as its own, so a display row
    // never goes down under the mouse.
    return interactive_ && rect().contains(pos);
}

void ListRow::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    if (interactive_ && (isDown() || isHovered())) {
        const int corners =
            (roundTop_ ? kit::topCorners : 0) | (roundBottom_ ? kit::bottomCorners : 0);
        p.fillPath(kit::roundedPath(rect(), kRadius, corners),
                   isDown() ? kit::pressedOverlay() : kit::hoverOverlay());
    }
    if (showsFocusRing()) {
        // The ring is drawn one pixel inside the row, with a radius smaller by the same pixel so
        // that its curve stays parallel to the edge.
        kit::paintFocusRing(p, QRectF(rect()).adjusted(1, 1, -1, -1), kRadius - 1);
    }

    const Geometry g = geometryFor(width());
    if (iconKind_ != IconKind::none) {
        const QRectF box(kit::rowInset, (height() - IconTile::defaultSize) / 2.0,
                         IconTile::defaultSize, IconTile::defaultSize);
        if (iconKind_ == IconKind::tile) {
            IconTile::paint(p, box, icon_, iconColor_.value_or(palette.accent));
        } else {
            p.setPen(iconColor_.value_or(palette.textSecondary));
            p.setFont(fonts::icon(24));
            p.drawText(box, Qt::AlignCenter, QString(QChar(icon_)));
        }
    }

    const QFontMetrics titleMetrics(titleFont());
    const int sub = subtitleHeight(g.textWidth);
    // Title, gap and subtitle are centred as one block. For a row 60 high with 20 + 2 + 16 of
    // text, top is 11, which is kPadV; a row made taller by its trailing widget shares the extra
    // space above and below.
    const int block = titleMetrics.height() + (sub > 0 ? sub + 2 : 0);
    const int top = (height() - block) / 2;
    p.setFont(titleFont());
    p.setPen(titleColor_.value_or(palette.text));
    p.drawText(QRect(g.textLeft, top, g.textWidth, titleMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               titleMetrics.elidedText(text(), Qt::ElideRight, g.textWidth));
    if (sub > 0) {
        p.setFont(subtitleFont());
        p.setPen(palette.textSecondary);
        p.drawText(QRect(g.textLeft, top + titleMetrics.height() + 2, g.textWidth, sub),
                   Qt::TextWordWrap, subtitle_);
    }

    int right = width() - kit::rowInset;
    if (accessory_ == Accessory::chevron) {
        p.setPen(accessoryColor_.value_or(kit::withOpacity(palette.textSecondary, 0.6)));
        p.setFont(fonts::icon(kAccessory + 2));
        p.drawText(QRect(right - kAccessory, 0, kAccessory, height()), Qt::AlignCenter,
                   QString(QChar(icons::chevronRight)));
    } else if (accessory_ == Accessory::checkmark) {
        p.setPen(accessoryColor_.value_or(palette.accent));
        p.setFont(fonts::icon(kAccessory + 2));
        p.drawText(QRect(right - kAccessory, 0, kAccessory, height()), Qt::AlignCenter,
                   QString(QChar(icons::check)));
    }
    if (g.valueWidth > 0) {
        // Finds again the right edge that geometryFor() had reached before it took off the value.
        // The gaps here must match the ones there, or the value would run into its neighbours.
        const int valueRight =
            (trailing_ ? g.trailingLeft - kGap
                       : right - (accessory_ != Accessory::none ? kAccessory + 4 : 0));
        p.setFont(titleFont());
        p.setPen(palette.textSecondary);
        p.drawText(QRect(valueRight - g.valueWidth, 0, g.valueWidth, height()),
                   Qt::AlignRight | Qt::AlignVCenter,
                   titleMetrics.elidedText(value_, Qt::ElideRight, g.valueWidth));
    }
}

}  // namespace vorn
