/*
 * Draws a tappable card with a tinted icon tile, a name over a wrapped description, and a chevron
 * at the right. The measures come from metrics() for the current card size. descriptionRect()
 * serves both heightForWidth() and paintEvent(), so the text is painted in the same rectangle it
 * was measured in.
 */
#include "screens/shell/mode_card.h"

#include "theme/app_theme.h"
#include "theme/icons.h"

#include <QPainter>
#include <QPainterPath>

namespace vorn {

ModeCard::ModeCard(char16_t icon, QColor tint, QString name, QString description, QWidget* parent)
    : Tappable(parent),
      icon_(icon),
      tint_(tint),
      name_(std::move(name)),
      description_(std::move(description))
{
    setAccessibleName(name_);
    setAccessibleDescription(description_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

ModeCard::Metrics ModeCard::metrics() const
{
    if (size_ == Size::compact) {
        return {.padding = 12, .tile = 40, .gap = 12, .chevron = 20, .nameSize = 16,
                .descriptionSize = 13, .radius = 14};
    }
    return {.padding = 18, .tile = 48, .gap = 14, .chevron = 22, .nameSize = 18,
            .descriptionSize = 14, .radius = 16};
}

QFont ModeCard::nameFont() const
{
    return fonts::sized(metrics().nameSize, QFont::Bold);
}

QFont ModeCard::descriptionFont() const
{
    return fonts::sized(metrics().descriptionSize);
}

void ModeCard::setCardSize(Size size)
{
    size_ = size;
    // The two sizes differ in padding and fonts, so the layout has to ask for the size again as
    // well as the card being repainted.
    updateGeometry();
    update();
}

bool ModeCard::setTexts(const QString& name, const QString& description)
{
    // Unchanged texts cost no new layout or repaint, and the result tells the caller which case it
    // was.
    if (name == name_ && description == description_) {
        return false;
    }
    name_ = name;
    description_ = description;
    setAccessibleName(name_);
    setAccessibleDescription(description_);
    updateGeometry();
    update();
    return true;
}

QRect ModeCard::descriptionRect(int width) const
{
    const Metrics m = metrics();
    const int left = m.padding + m.tile + m.gap;
    // The width left between the tile and the chevron, with 8 to spare before the chevron. A
    // compact card 420 wide starts its text at 12 + 40 + 12 = 64 and has 420 - 64 - 12 - 20 - 8 =
    // 316 for it. The floor of 40 keeps the width positive on a very narrow card.
    const int textWidth = std::max(40, width - left - m.padding - m.chevron - 8);
    const QFontMetrics fm(descriptionFont());
    // The height of 10000 is just ample room, so the wrapped text alone decides the height of the
    // bounds.
    const QRect bounds = fm.boundingRect(QRect(0, 0, textWidth, 10000), Qt::TextWordWrap,
                                         description_);
    const int top = m.padding + QFontMetrics(nameFont()).height() + 4;
    return QRect(left, top, textWidth, bounds.height());
}

int ModeCard::heightForWidth(int width) const
{
    const Metrics m = metrics();
    // A short description still leaves room for the tile and its padding: at least 40 + 2 * 12 =
    // 64 on a compact card, and 48 + 2 * 18 = 84 otherwise.
    return std::max(m.tile + 2 * m.padding, descriptionRect(width).bottom() + m.padding);
}

QSize ModeCard::sizeHint() const
{
    return QSize(420, heightForWidth(420));
}

void ModeCard::paintEvent(QPaintEvent*)
{
    const Metrics m = metrics();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the centre of a 1-wide outline on pixel centres, so it stays sharp
    // and inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(card, m.radius, m.radius);
    // Pressed is tested before hovered, since a card under the pointer can be both.
    const int fill = isDown() ? 0x24 : isHovered() ? 0x1A : 0x12;
    p.fillPath(path, QColor(255, 255, 255, fill));
    p.setPen(QPen(hasFocus() ? QColor(0x38, 0xBD, 0xF8) : QColor(255, 255, 255, 0x22),
                  hasFocus() ? 2 : 1));
    p.drawPath(path);

    const QRectF tile(m.padding, (height() - m.tile) / 2.0, m.tile, m.tile);
    QPainterPath tilePath;
    tilePath.addRoundedRect(tile, m.tile / 4.0, m.tile / 4.0);
    QColor tileFill = tint_;
    tileFill.setAlpha(0x33);
    p.fillPath(tilePath, tileFill);
    p.setPen(tint_);
    p.setFont(fonts::icon(m.tile * 0.54));
    p.drawText(tile, Qt::AlignCenter, QString(QChar(icon_)));

    const QRect description = descriptionRect(width());
    p.setPen(Qt::white);
    p.setFont(nameFont());
    p.drawText(QRect(description.left(), m.padding, description.width(),
                     QFontMetrics(nameFont()).height()),
               Qt::AlignLeft | Qt::AlignVCenter, name_);
    p.setPen(QColor(255, 255, 255, 0xB3));
    p.setFont(descriptionFont());
    p.drawText(description, Qt::TextWordWrap, description_);

    p.setPen(QColor(255, 255, 255, 0x80));
    p.setFont(fonts::icon(m.chevron));
    // The rectangle spans the full height of the card, which centres the chevron vertically.
    p.drawText(QRect(width() - m.padding - m.chevron, 0, m.chevron, height()), Qt::AlignCenter,
               QString(QChar(icons::chevronRight)));
}

}  // namespace vorn
