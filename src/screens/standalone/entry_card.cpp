/*
 * Lays out and paints a guest card by hand; only the quick-action button is a real child widget.
 * Entry and lane data come in through assign(), which caches what the card shows, creates or
 * deletes the button and asks for a new layout and repaint. Measuring and painting share
 * textRight() and noteLines(), so the height reported to the layout matches the lines drawn. The
 * fonts and gaps used in heightForWidth() and paintEvent() must be changed together.
 */
#include "screens/standalone/entry_card.h"

#include "kit/button.h"
#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace vorn {

namespace {

constexpr int kPad = 12;
constexpr int kTile = 40;
constexpr int kGap = 12;
constexpr int kNoteLines = 2;
constexpr double kRadius = 12;

QFont nameFont()
{
    return fonts::sized(16, QFont::DemiBold);
}

QFont detailFont()
{
    return fonts::sized(13);
}

QFont notesFont()
{
    return fonts::sized(13);
}

// `text` broken into at most `maxLines` lines of `width`; the last one cut with
// an ellipsis when the text goes on.
QStringList wrappedLines(QString text, const QFont& font, int width, int maxLines)
{
    // QTextLayout breaks lines at the Unicode line separator, not at a newline. The swap is one
    // character for one, so the positions used below still fit the text.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        // The text ran out before maxLines was reached.
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const bool last = i == maxLines - 1;
        const QString rest = text.mid(line.textStart());
        // The last line gets the whole remainder, not just its own part, so that elidedText() sees
        // it is too long and adds the ellipsis. Further breaks become spaces: with two lines, "a",
        // "b" and "c" on separate lines give "a" and "b c" if that fits.
        if (last && line.textStart() + line.textLength() < text.size()) {
            QString flat = rest;
            flat.replace(QChar::LineSeparator, QLatin1Char(' '));
            lines.append(QFontMetrics(font).elidedText(flat, Qt::ElideRight, width));
        } else {
            // Trimming drops the space or separator at which the line was broken.
            lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return lines;
}

}  // namespace

EntryCard::EntryCard(const StandaloneEntry& entry, const Lane& lane, Surface surface,
                     QWidget* parent)
    : Tappable(parent), surface_(surface)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Calls assign() rather than set(), whose comparison could skip a first entry equal to the
    // default one.
    assign(entry, lane);
    // The tints are the system colours of the look in force.
    connect(&AppPalette::instance(), &AppPalette::changed, this, &EntryCard::applyLook);
}

EntryCard::Look EntryCard::lookOf(const Lane& lane)
{
    // Copies just the lane values the card draws, so a change in the lane's title or guests does
    // not count as a change of the card.
    return {lane.icon, lane.color, lane.actionLabel, lane.actionColor};
}

bool EntryCard::set(const StandaloneEntry& entry, const Lane& lane)
{
    if (entry == entry_ && lookOf(lane) == look_) {
        return false;
    }
    assign(entry, lane);
    return true;
}

void EntryCard::assign(const StandaloneEntry& entry, const Lane& lane)
{
    entry_ = entry;
    look_ = lookOf(lane);
    detailLine_ = entryDetailLine(entry_);
    setAccessibleName(entry_.name);
    setAccessibleDescription(detailLine_);
    // The button exists exactly when the look has a label; applyLook() relies on this when it
    // dereferences the label. A card whose lane still has an action keeps its button and only gets
    // the new text and tint.
    if (look_.actionLabel && !action_) {
        action_ = new Button(*look_.actionLabel, Button::Kind::filled, this);
        action_->setSize(Button::Size::small);
        action_->setFocusPolicy(Qt::StrongFocus);
        connect(action_, &QAbstractButton::clicked, this, &EntryCard::actionClicked);
        // A child created after its parent is already on screen stays hidden until it is shown
        // itself.
        action_->show();
    } else if (!look_.actionLabel && action_) {
        delete action_;
        action_ = nullptr;
    }
    // The text must be set before placeAction(), which reads the button's size hint. Placing it
    // here is needed too, since a new label need not resize the card and so may bring no resize
    // event.
    applyLook();
    updateGeometry();
    placeAction();
    update();
}

void EntryCard::applyLook()
{
    if (action_) {
        action_->setText(*look_.actionLabel);
        action_->setTint(systemColor(look_.actionColor));
        // Names the guest, as the buttons of all cards in a lane carry the same label.
        action_->setAccessibleDescription(entry_.name);
    }
}

int EntryCard::textRight(int width) const
{
    // The right edge available to texts: at width 320 it is 308 without a button, and 320 - 12 -
    // 80 - 12 = 216 with one 80 px wide.
    int right = width - kPad;
    if (action_) {
        right -= action_->sizeHint().width() + kGap;
    }
    return right;
}

QStringList EntryCard::noteLines(int width) const
{
    if (!entry_.notes || entry_.notes->trimmed().isEmpty()) {
        return {};
    }
    // Texts start at 12 + 40 + 12 = 64, so a card 320 wide without a button leaves 244 for the
    // notes. The floor of 20 keeps the line width positive on very narrow cards.
    const int textWidth = std::max(20, textRight(width) - (kPad + kTile + kGap));
    return wrappedLines(entry_.notes->trimmed(), notesFont(), textWidth, kNoteLines);
}

int EntryCard::heightForWidth(int width) const
{
    const QFontMetrics name(nameFont());
    const QFontMetrics detail(detailFont());
    // With a name 20 high and details 16, the texts need 38, so the tile's 40 decides and the card
    // is 64 high. Two note lines of 16 raise the texts to 74 and the card to 98.
    int text = name.height() + 2 + detail.height();
    const auto notes = noteLines(width);
    if (!notes.isEmpty()) {
        text += 4 + static_cast<int>(notes.size()) * QFontMetrics(notesFont()).height();
    }
    int height = std::max(kTile, text);
    if (action_) {
        height = std::max(height, action_->sizeHint().height());
    }
    return height + 2 * kPad;
}

QSize EntryCard::sizeHint() const
{
    // The width is only nominal; the real height for a given width comes from heightForWidth().
    return {320, heightForWidth(320)};
}

QSize EntryCard::minimumSizeHint() const
{
    return {160, kTile + 2 * kPad};
}

void EntryCard::resizeEvent(QResizeEvent* event)
{
    placeAction();
    Tappable::resizeEvent(event);
}

void EntryCard::placeAction()
{
    if (!action_) {
        return;
    }
    const QSize hint = action_->sizeHint();
    action_->setGeometry(width() - kPad - hint.width(), (height() - hint.height()) / 2,
                         hint.width(), hint.height());
}

bool EntryCard::hitButton(const QPoint& pos) const
{
    // QAbstractButton asks this to decide whether a press belongs to the card, so the quick
    // action's area is left out.
    return rect().contains(pos) && !(action_ && action_->geometry().contains(pos));
}

void EntryCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = AppPalette::current();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // The half-pixel inset puts the 1 px outline on whole pixels, which keeps it sharp.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kRadius, kRadius);
    p.fillPath(shape, surface_ == Surface::page ? palette.panel : palette.bg);
    if (isDown() || isHovered()) {
        p.fillPath(shape, isDown() ? kit::pressedOverlay() : kit::hoverOverlay());
    }
    p.setPen(QPen(palette.separator, 1));
    p.drawPath(shape);
    if (showsFocusRing()) {
        kit::paintFocusRing(p, box.adjusted(1, 1, -1, -1), kRadius - 1);
    }

    const QColor color = systemColor(look_.color);
    const QRectF tile(kPad, kPad, kTile, kTile);
    p.setPen(Qt::NoPen);
    p.setBrush(kit::withOpacity(color, 0.15));
    p.drawRoundedRect(tile, 10, 10);
    p.setPen(color);
    p.setFont(fonts::icon(22));
    p.drawText(tile, Qt::AlignCenter, QString(QChar(look_.icon)));

    const int left = kPad + kTile + kGap;
    const int textWidth = std::max(0, textRight(width()) - left);
    const QFontMetrics name(nameFont());
    const QFontMetrics detail(detailFont());
    const QStringList notes = noteLines(width());
    const int notesHeight =
        notes.isEmpty() ? 0 : 4 + static_cast<int>(notes.size()) * QFontMetrics(notesFont()).height();
    const int block = name.height() + 2 + detail.height() + notesHeight;
    // Centres the text block but never starts above the padding: at height 64 a block of 38 starts
    // at 13. The tile stays at the top whatever the height.
    int y = std::max(kPad, (height() - block) / 2);

    p.setFont(nameFont());
    p.setPen(palette.text);
    p.drawText(QRect(left, y, textWidth, name.height()), Qt::AlignLeft | Qt::AlignVCenter,
               name.elidedText(entry_.name, Qt::ElideRight, textWidth));
    y += name.height() + 2;
    p.setFont(detailFont());
    p.setPen(palette.textSecondary);
    p.drawText(QRect(left, y, textWidth, detail.height()), Qt::AlignLeft | Qt::AlignVCenter,
               detail.elidedText(detailLine_, Qt::ElideRight, textWidth));
    // The gap is added even without notes; nothing is drawn after it then.
    y += detail.height() + 4;
    p.setFont(notesFont());
    p.setPen(kit::withOpacity(palette.text, 0.85));
    const int lineHeight = QFontMetrics(notesFont()).height();
    for (const QString& line : notes) {
        p.drawText(QRect(left, y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

}  // namespace vorn
