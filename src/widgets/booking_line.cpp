/*
 * Draws a found booking as a bordered box: name and code on the first line, wrapped details below,
 * then a wrapped row of state tags. BookingLine paints the texts itself, while the tags are child
 * widgets that paint themselves. layoutFor() is the shared source of the geometry:
 * heightForWidth() reports its height, resizeEvent() places the tags by it and paintEvent() puts
 * the details where it says.
 */
#include "widgets/booking_line.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QPainter>

namespace vorn {

namespace {

constexpr int kPadding = 12;
constexpr double kRadius = 10;
constexpr int kTagGap = 6;
constexpr int kTagLineGap = 4;
constexpr int kTagPadH = 6;
constexpr int kTagPadV = 2;

QFont nameFont()
{
    return fonts::sized(15, QFont::Bold);
}

QFont codeFont()
{
    return fonts::sized(12);
}

QFont metaFont()
{
    return fonts::sized(13);
}

QFont tagFont()
{
    return fonts::sized(11, QFont::Bold);
}

}  // namespace

StateTag::StateTag(const QString& text, QWidget* parent) : QWidget(parent), text_(text)
{
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::followPalette(this);
}

// Takes the waiting text from a default-made FoundBooking, so the wording isn't repeated here.
// This relies on states() returning at least one entry for such a booking, with the waiting state
// first.
QColor StateTag::color() const
{
    // Only the plain waiting state is quiet; a cancellation or lateness needs a look.
    return text_ == FoundBooking{}.states().constFirst() ? AppPalette::current().textSecondary
                                                         : systemColor(SystemColor::orange);
}

QSize StateTag::sizeHint() const
{
    const QFontMetrics fm(tagFont());
    // Must use the font paintEvent() draws with. The padding adds 12 pixels to the width and 4 to
    // the height.
    return {kit::textWidth(tagFont(), text_) + 2 * kTagPadH, fm.height() + 2 * kTagPadV};
}

void StateTag::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = color();
    p.setPen(QPen(c, 1));
    p.setBrush(Qt::NoBrush);
    // A one-pixel pen is centred on its path, so the half-pixel inset puts the outline on whole
    // pixels and keeps it inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(tagFont());
    p.drawText(rect(), Qt::AlignCenter, text_);
}

BookingLine::BookingLine(const FoundBooking& booking, QWidget* parent)
    : QWidget(parent), booking_(booking)
{
    // The tags are made once, in the order of states(), and belong to this widget, which deletes
    // them.
    for (const QString& state : booking_.states()) {
        tags_.append(new StateTag(state, this));
    }
    setAccessibleName(booking_.name());
    setAccessibleDescription(booking_.meta() + QStringLiteral(". ") +
                             booking_.states().join(QStringLiteral(", ")));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    kit::followPalette(this);
}

// Computes all positions from the width alone and changes nothing, so it can be asked about widths
// the widget does not have yet.
BookingLine::Layout BookingLine::layoutFor(int width) const
{
    Layout l;
    // The floor of 40 keeps a usable wrapping width when the widget is very narrow; a width of 320
    // gives 296.
    const int inner = std::max(40, width - 2 * kPadding);
    l.metaTop = kPadding + QFontMetrics(nameFont()).height() + 2;
    l.metaHeight = QFontMetrics(metaFont())
                       .boundingRect(QRect(0, 0, inner, 10000), Qt::TextWordWrap, booking_.meta())
                       .height();
    int x = kPadding;
    int y = l.metaTop + l.metaHeight + 8;
    int lineHeight = 0;
    for (const StateTag* tag : tags_) {
        const QSize size = tag->sizeHint();
        // A tag moves down when it would pass the right edge, but never when it is first on its
        // line, so one that is too wide leaves no empty line. At width 320 the edge is 308: after
        // a 150-pixel tag x is 168, and a second one would end at 318, so it wraps.
        if (x > kPadding && x + size.width() > kPadding + inner) {
            x = kPadding;
            y += lineHeight + kTagLineGap;
            lineHeight = 0;
        }
        l.tags.append(QRect(QPoint(x, y), size));
        x += size.width() + kTagGap;
        lineHeight = std::max(lineHeight, size.height());
    }
    // `y` is the top of the last line of tags, so that line's height is still to be added; without
    // tags it is 0.
    l.height = y + lineHeight + kPadding;
    return l;
}

int BookingLine::heightForWidth(int width) const
{
    return layoutFor(width).height;
}

QSize BookingLine::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void BookingLine::resizeEvent(QResizeEvent*)
{
    const Layout l = layoutFor(width());
    for (int i = 0; i < tags_.size(); ++i) {
        // layoutFor() adds one rectangle per tag in the order of tags_, so the same index fits
        // both lists.
        tags_[i]->setGeometry(l.tags[i]);
    }
}

void BookingLine::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette.separator, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const int inner = width() - 2 * kPadding;
    const QFontMetrics nameMetrics(nameFont());
    const QFontMetrics codeMetrics(codeFont());
    const QString code =
        booking_.code.isEmpty() ? QString() : QStringLiteral("  ") + booking_.code;
    // The code gets at most half the line and the name what is left. With 296 pixels, a 200-pixel
    // code is cut to 148, leaving 148 for the name; a 50-pixel code leaves 246.
    const int codeWidth = std::min(inner / 2, kit::textWidth(codeFont(), code));
    const QString name =
        nameMetrics.elidedText(booking_.name(), Qt::ElideRight, inner - codeWidth);
    const int baseline = kPadding + nameMetrics.ascent();
    p.setFont(nameFont());
    p.setPen(palette.text);
    p.drawText(kPadding, baseline, name);
    if (!code.isEmpty()) {
        p.setFont(codeFont());
        p.setPen(palette.textSecondary);
        // Starts where the elided name really ends, so the code follows a short name directly.
        // Sharing the baseline lines up the two font sizes.
        p.drawText(kPadding + nameMetrics.horizontalAdvance(name), baseline,
                   codeMetrics.elidedText(code, Qt::ElideRight, codeWidth));
    }

    const Layout l = layoutFor(width());
    p.setFont(metaFont());
    p.setPen(palette.textSecondary);
    // Font and wrap flag must match those layoutFor() measured with, or the text could run into
    // the tags.
    p.drawText(QRect(kPadding, l.metaTop, inner, l.metaHeight), Qt::TextWordWrap, booking_.meta());
}

}  // namespace vorn
