/*
 * Measures and paints one choice of a modal panel. The style and the default flag of the action
 * decide the label's weight and colour. sizeHint() and paintEvent() both take the font from
 * labelFont(), so the measured width fits what is drawn. Whoever owns the button connects its
 * click and tells it which corners to round.
 */
#include "kit/action_button.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QPainter>

namespace vorn {

ActionButton::ActionButton(const ModalAction& action, int height, QWidget* parent)
    : Tappable(parent), action_(action), height_(height)
{
    setText(action.label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height);
}

// Clicks the first default in list order and stops there, so a second one is left alone; without a
// default nothing happens.
void ActionButton::clickDefault(const QList<ActionButton*>& buttons)
{
    for (ActionButton* button : buttons) {
        if (button->action().isDefault) {
            button->click();
            return;
        }
    }
}

void ActionButton::setRoundedCorners(int corners, double radius)
{
    corners_ = corners;
    radius_ = radius;
    update();
}

QFont ActionButton::labelFont() const
{
    const bool strong = action_.isDefault || action_.style == ActionStyle::cancel;
    return fonts::sized(17, strong ? QFont::DemiBold : QFont::Normal);
}

QSize ActionButton::sizeHint() const
{
    // The 32 leaves more room than the 24 held back when painting, so at its hinted width a button
    // shows the whole label unelided.
    return {kit::textWidth(labelFont(), text()) + 32, height_};
}

void ActionButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (isDown() || isHovered()) {
        p.fillPath(kit::roundedPath(rect(), radius_, corners_),
                   isDown() ? kit::pressedOverlay() : kit::hoverOverlay());
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, QRectF(rect()).adjusted(2, 2, -2, -2), 8);
    }
    p.setPen(action_.style == ActionStyle::destructive ? systemColor(SystemColor::red)
                                                       : AppPalette::current().accent);
    const QFont font = labelFont();
    p.setFont(font);
    p.drawText(rect(), Qt::AlignCenter,
               QFontMetrics(font).elidedText(text(), Qt::ElideRight, width() - 24));
}

}  // namespace vorn
