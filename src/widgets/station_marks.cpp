/*
 * Turns a customer's marker, table and packages into colours and texts, then measures and paints
 * them as pills, tags and a coin. Free functions first make a plain value, such as a MarkPill or a
 * string. The widgets keep what they need of it, compare it with the new one in their setters, and
 * ask for layout and repaint when it differs. For pills and tags, size hints and painting share
 * the marks functions, so font and padding must change in both together.
 */
#include "widgets/station_marks.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

const QColor kGold(0xD9, 0xA6, 0x21);
const QColor kCorporateRing(0x45, 0x82, 0xB5);
const QColor kCorporateFill(0x3A, 0x6F, 0x9C);
const QColor kDarkInk(0x1C, 0x1C, 0x1E);

// The Material Icons "business" glyph: an office building.
constexpr char16_t kBuildingIcon = icons::business;

// Accepts ASCII digits and letters alone; hexColor relies on this before it converts the text to a
// number.
bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

QFont badgeFont()
{
    return fonts::sized(9, QFont::Bold);
}

constexpr double kBadgePadX = 5;
constexpr double kBadgePadY = 2;

double badgeHeight()
{
    return QFontMetricsF(badgeFont()).height() + 2 * kBadgePadY;
}

}  // namespace

std::optional<QColor> hexColor(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString digits = text->startsWith(u'#') ? text->mid(1) : *text;
    // The short form doubles each digit: "#3af" becomes "33aaff", which is red 51, green 170, blue
    // 255.
    if (digits.size() == 3) {
        QString wide;
        for (QChar c : digits) {
            wide += c;
            wide += c;
        }
        digits = wide;
    }
    // After this check the conversion below cannot fail, so its success flag is not asked for.
    // Eight digits with alpha end here too.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), isHexDigit)) {
        return std::nullopt;
    }
    const uint rgb = digits.toUInt(nullptr, 16);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::optional<QColor> markerStripeColor(const std::optional<StationMarkerPayload>& marker)
{
    if (!marker) {
        return std::nullopt;
    }
    // A border that is present but unreadable counts as missing: border "red" with fill "#0f0"
    // gives a green stripe.
    if (auto border = hexColor(marker->border)) {
        return border;
    }
    return hexColor(marker->fill);
}

std::optional<MarkerRing> markerRingDecoration(const std::optional<StationMarkerPayload>& marker)
{
    // VIP is tested before corporate, here and in markPillFor, so ring and pill agree on which one
    // wins.
    if (marker && marker->isVip()) {
        return MarkerRing{kGold};
    }
    if (marker && marker->isCorporate()) {
        return MarkerRing{kCorporateRing};
    }
    return std::nullopt;
}

const QRegularExpression& whitespace()
{
    // Compiled once, on the first call; the returned reference stays valid for later callers.
    static const QRegularExpression pattern(QStringLiteral("\\s+"));
    return pattern;
}

QString bookingTableText(const std::optional<QString>& table)
{
    if (!table) {
        return {};
    }
    // Works on a copy, since replace() changes its string in place. " 12 \n A " becomes " 12 A ",
    // then "12 A", and the result is "Table 12 A".
    const QString normalised = QString(*table).replace(whitespace(), QStringLiteral(" ")).trimmed();
    return normalised.isEmpty() ? QString() : QStringLiteral("Table ") + normalised;
}

QString addedPackageText(const AddedPackage& package)
{
    QString text = QStringLiteral("+ ") + package.label;
    // Trimming serves the blank test alone; the text appended keeps its own outer blanks.
    if (package.includes && !package.includes->trimmed().isEmpty()) {
        text += QStringLiteral(": ") + *package.includes;
    }
    return text;
}

std::optional<MarkPill> markPillFor(const std::optional<StationMarkerPayload>& marker)
{
    if (marker && marker->isVip()) {
        // The default label replaces a missing typeLabel, not an empty one, which stays empty.
        return MarkPill{QStringLiteral("\u2605"), false,
                        marker->typeLabel.value_or(QStringLiteral("VIP")), kGold, kDarkInk};
    }
    if (marker && marker->isCorporate()) {
        return MarkPill{QString(QChar(kBuildingIcon)), true,
                        marker->typeLabel.value_or(QStringLiteral("Corporate")), kCorporateFill,
                        Qt::white};
    }
    return std::nullopt;
}

namespace marks {

double textBadgeWidth(const QString& text)
{
    return QFontMetricsF(badgeFont()).horizontalAdvance(text) + 2 * kBadgePadX;
}

// Centres the box on the given y: with a height of 18 and y at 20 it spans 11 to 29. The returned
// width lets the caller place what follows, and save/restore keeps the caller's pen, brush and
// font.
double paintTextBadge(QPainter& painter, QPointF leftCentre, const QString& text, QColor fill)
{
    const double width = textBadgeWidth(text);
    const double height = badgeHeight();
    const QRectF box(leftCentre.x(), leftCentre.y() - height / 2, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(Qt::white);
    painter.setFont(badgeFont());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

namespace {
constexpr double kSymbolGap = 3;

QFont symbolFont(const MarkPill& pill)
{
    // An icon symbol is a code point of the icon font, so it must be measured and drawn with that
    // font rather than the badge font.
    return pill.symbolIsIcon ? fonts::icon(10) : badgeFont();
}
}  // namespace

double markPillWidth(const MarkPill& pill)
{
    // Padding, symbol, gap, text, padding: a symbol 10 wide and a text 20 wide give 5 + 10 + 3 +
    // 20 + 5 = 43. paintMarkPill places its parts by the same sum.
    return QFontMetricsF(symbolFont(pill)).horizontalAdvance(pill.symbol) + kSymbolGap +
           QFontMetricsF(badgeFont()).horizontalAdvance(pill.text) + 2 * kBadgePadX;
}

double markPillHeight()
{
    return badgeHeight();
}

double paintMarkPill(QPainter& painter, QPointF leftCentre, const MarkPill& pill)
{
    const double width = markPillWidth(pill);
    const double height = markPillHeight();
    const QRectF box(leftCentre.x(), leftCentre.y() - height / 2, width, height);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(pill.fill);
    painter.drawRoundedRect(box, 3, 3);
    painter.setPen(pill.ink);
    const QFont symbol = symbolFont(pill);
    const double symbolWidth = QFontMetricsF(symbol).horizontalAdvance(pill.symbol);
    painter.setFont(symbol);
    painter.drawText(QRectF(box.left() + kBadgePadX, box.top(), symbolWidth, height),
                     Qt::AlignCenter, pill.symbol);
    painter.setFont(badgeFont());
    const double textLeft = box.left() + kBadgePadX + symbolWidth + kSymbolGap;
    // The text starts after the symbol and its gap, and its rectangle runs to the box's edge, so
    // the right padding is spare room against clipping by a fraction of a point.
    painter.drawText(QRectF(textLeft, box.top(), box.right() - textLeft, height),
                     Qt::AlignLeft | Qt::AlignVCenter, pill.text);
    painter.restore();
    return width;
}

namespace {
constexpr double kTagPadX = 5;
constexpr double kTagPadY = 2;
}  // namespace

QSizeF tagBoxSize(const QString& text, double maxWidth)
{
    const QFontMetricsF fm(badgeFont());
    // Rounding up keeps a text that fits from being elided: an advance of 60.3 gives a box of 71,
    // whose inner 61 holds it. An advance of 200 under a limit of 140 leaves 130, and paintTagBox
    // elides the rest.
    const double width = std::min(maxWidth, std::ceil(fm.horizontalAdvance(text)) + 2 * kTagPadX);
    return {width, std::ceil(fm.height()) + 2 * kTagPadY};
}

void paintTagBox(QPainter& painter, const QRectF& box, const QString& text)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Read at each paint rather than stored, so a repaint picks up the palette then in force.
    const Palette& palette = AppPalette::current();
    painter.setPen(QPen(palette.separator, 1));
    painter.setBrush(Qt::NoBrush);
    // The outline is drawn half its pen width inside, so the 1-wide line stays within the box and
    // is not cut at the widget's edge.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    const QFont font = badgeFont();
    painter.setFont(font);
    painter.setPen(palette.textSecondary);
    const QRectF inner = box.adjusted(kTagPadX, 0, -kTagPadX, 0);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, inner.width()));
    painter.restore();
}

}  // namespace marks

// --- VipCorpBadge -----------------------------------------------------------------

VipCorpBadge::VipCorpBadge(const std::optional<StationMarkerPayload>& marker, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMarker(marker);
}

void VipCorpBadge::setMarker(const std::optional<StationMarkerPayload>& marker)
{
    std::optional<MarkPill> pill = markPillFor(marker);
    // Compares pills, not markers: a marker change that leaves the pill alike costs no layout or
    // repaint.
    if (pill == pill_) {
        return;
    }
    pill_ = std::move(pill);
    setAccessibleName(pill_ ? pill_->text : QString());
    updateGeometry();
    update();
}

QSize VipCorpBadge::sizeHint() const
{
    if (!pill_) {
        return {0, 0};
    }
    // The gap is part of the widget's own width, and paintEvent starts the pill after it, so a
    // hidden badge leaves no stray gap behind.
    return {static_cast<int>(std::ceil(marks::gap + marks::markPillWidth(*pill_))),
            static_cast<int>(std::ceil(marks::markPillHeight()))};
}

void VipCorpBadge::paintEvent(QPaintEvent*)
{
    if (pill_) {
        QPainter p(this);
        marks::paintMarkPill(p, QPointF(marks::gap, height() / 2.0), *pill_);
    }
}

// --- PromoCoin ---------------------------------------------------------------------

namespace {
constexpr int kCoin = 16;
}

PromoCoin::PromoCoin(const QStringList& promoCodes, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(tr("Promo code"));
    setPromoCodes(promoCodes);
}

void PromoCoin::setPromoCodes(const QStringList& promoCodes)
{
    const bool shown = !promoCodes.isEmpty();
    // What counts is whether there are codes: going from one code to three changes nothing on
    // screen.
    if (shown == shown_) {
        return;
    }
    shown_ = shown;
    updateGeometry();
    update();
}

QSize PromoCoin::sizeHint() const
{
    return shown_ ? QSize(static_cast<int>(marks::gap) + kCoin, kCoin) : QSize(0, 0);
}

void PromoCoin::paintEvent(QPaintEvent*)
{
    if (!shown_) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The coin is centred in whatever height the layout gave: in a widget 20 high its top is at 2.
    const QRectF coin(marks::gap, (height() - kCoin) / 2.0, kCoin, kCoin);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawEllipse(coin);
    p.setFont(fonts::sized(9));
    p.setPen(kDarkInk);
    p.drawText(coin, Qt::AlignCenter, QStringLiteral("\U0001FA99"));
}

// --- TagBox, BookingTableTag --------------------------------------------------------

TagBox::TagBox(const QString& text, double maxWidth, QWidget* parent)
    : QWidget(parent), maxWidth_(maxWidth)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::followPalette(this);
    setText(text);
}

void TagBox::setText(const QString& text)
{
    if (text == text_) {
        return;
    }
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize TagBox::sizeHint() const
{
    if (text_.isEmpty()) {
        return {0, 0};
    }
    return marks::tagBoxSize(text_, maxWidth_).toSize();
}

void TagBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Uses the widget's actual rectangle, so a tag squeezed below its size hint elides its text to
    // the width it really has.
    marks::paintTagBox(p, QRectF(rect()), text_);
}

BookingTableTag::BookingTableTag(const std::optional<QString>& table, QWidget* parent)
    : TagBox(bookingTableText(table), 140, parent)
{
}

void BookingTableTag::setTable(const std::optional<QString>& table)
{
    setText(bookingTableText(table));
}

// --- AddedPackageTags ----------------------------------------------------------------

AddedPackageTags::AddedPackageTags(const QList<AddedPackage>& packages, QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Layouts ask for heightForWidth() when the size policy carries this flag; without it wrapped
    // rows would not get their height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    kit::followPalette(this);
    setPackages(packages);
}

void AddedPackageTags::setPackages(const QList<AddedPackage>& packages)
{
    QStringList texts;
    for (const AddedPackage& package : packages) {
        texts.append(addedPackageText(package));
    }
    if (texts == texts_) {
        return;
    }
    texts_ = texts;
    setAccessibleName(texts_.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

// Places the tags left to right and wraps when the next one would pass the width. At width 200,
// tags 90, 80 and 60 wide and 18 high start at (0, 0), (94, 0) and (0, 22). Both heightForWidth
// and paintEvent use it, so the reserved height matches the drawn rows.
QList<QRectF> AddedPackageTags::layoutAt(int width) const
{
    QList<QRectF> boxes;
    double x = 0;
    double y = 0;
    double lineHeight = 0;
    for (const QString& text : texts_) {
        const QSizeF size = marks::tagBoxSize(text, std::min<double>(maxTagWidth, width));
        // The first tag of a row never wraps, which avoids an empty row when the width is very
        // small.
        if (x > 0 && x + size.width() > width) {
            x = 0;
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        boxes.append(QRectF(QPointF(x, y), size));
        x += size.width() + spacing;
        lineHeight = std::max(lineHeight, size.height());
    }
    return boxes;
}

int AddedPackageTags::heightForWidth(int width) const
{
    const QList<QRectF> boxes = layoutAt(width);
    // All tags share one font and so one height, which makes the last box's bottom the lowest: 40
    // in the example above.
    return boxes.isEmpty() ? 0 : static_cast<int>(std::ceil(boxes.last().bottom()));
}

QSize AddedPackageTags::sizeHint() const
{
    double width = 0;
    for (const QString& text : texts_) {
        width += marks::tagBoxSize(text, maxTagWidth).width() + spacing;
    }
    // Each tag added a trailing gap, so one is taken off: 90 and 60 give 94 + 64 - 4 = 154, just
    // enough for one row. Without tags the sum would be -4, hence the floor at 0.
    const int w = static_cast<int>(std::ceil(std::max(0.0, width - spacing)));
    return {w, heightForWidth(std::max(w, 1))};
}

void AddedPackageTags::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QList<QRectF> boxes = layoutAt(width());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // layoutAt returns one box per text in the same order, so one index serves both lists.
        marks::paintTagBox(p, boxes[i], texts_[i]);
    }
}

}  // namespace vorn
