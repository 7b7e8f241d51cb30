/*
 * Paints the kit's text button and runs its busy and icon-spinning states. metricsFor() supplies
 * the sizes for the hints, the painting and the spinner, and content() works out one arrangement
 * of icon and label that painting and spinner placement share. Both states use a single Spinner,
 * which makeSpinner() creates on first need. Busy refuses presses in keyPressEvent() and
 * hitButton(), while a spinning icon leaves them alone.
 */
#include "kit/button.h"

#include "kit/kit_style.h"
#include "kit/spinner.h"
#include "theme/app_theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace vorn {

namespace {

struct Metrics {
    int face;  // the height of the drawn shape; the button itself is at least minTouch high
    int padding;
    double radius;
    double fontSize;
    double iconSize;
};

Metrics metricsFor(Button::Size size, Button::Kind kind)
{
    // Text-only buttons sit in bars and rows: less padding around the label.
    if (size == Button::Size::small) {
        // The values follow the field order: a small filled button has a face 32 high, padding 12,
        // radius 8, font size 14 and icon size 18.
        return {32, kind == Button::Kind::plain ? 6 : 12, 8, 14, 18};
    }
    return {kit::minTouch, kind == Button::Kind::plain ? 10 : 20, 12, 17, 22};
}

}  // namespace

Button::Button(const QString& text, Kind kind, QWidget* parent) : Tappable(parent), kind_(kind)
{
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void Button::setKind(Kind kind)
{
    kind_ = kind;
    update();
}

void Button::setSize(Size size)
{
    size_ = size;
    updateGeometry();
    update();
}

void Button::setTint(std::optional<QColor> tint)
{
    tint_ = tint;
    update();
}

QColor Button::tint() const
{
    return tint_.value_or(AppPalette::current().accent);
}

void Button::setIcon(char16_t icon)
{
    icon_ = icon;
    updateGeometry();
    update();
}

void Button::setBusy(bool busy)
{
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    makeSpinner();
    // Read from both flags, so that ending one state keeps the description while the other still
    // runs.
    setAccessibleDescription(busy_ || iconSpinning_ ? tr("Busy") : QString());
    update();
}

void Button::setIconSpinning(bool spinning)
{
    if (spinning == iconSpinning_) {
        return;
    }
    iconSpinning_ = spinning;
    makeSpinner();
    setAccessibleDescription(busy_ || iconSpinning_ ? tr("Busy") : QString());
    update();
}

// Must run after busy_ or iconSpinning_ has changed, as it reads both. The spinner is made once,
// at size 20 for a regular button or 17 for a small one, and afterwards only shown or hidden; its
// colour and place are renewed on each call.
void Button::makeSpinner()
{
    // A spinning icon needs an icon to stand in for; without one the spinner shows only while
    // busy.
    const bool wanted = busy_ || (iconSpinning_ && icon_);
    if (wanted && !spinner_) {
        spinner_ = new Spinner(static_cast<int>(metricsFor(size_, kind_).fontSize) + 3, this);
    }
    if (spinner_) {
        spinner_->setColor(kind_ == Kind::filled ? std::optional<QColor>(Qt::white)
                                                 : std::optional<QColor>(tint()));
        placeSpinner();
        spinner_->setVisible(wanted);
    }
}

QFont Button::labelFont() const
{
    return fonts::sized(metricsFor(size_, kind_).fontSize, QFont::DemiBold);
}

QSize Button::sizeHint() const
{
    const Metrics m = metricsFor(size_, kind_);
    // A regular filled button with an icon and a label 60 wide asks for 60 + 40 + 28 = 128. The
    // height never drops below minTouch, even around the small face.
    int width = kit::textWidth(labelFont(), text()) + 2 * m.padding;
    if (icon_) {
        width += static_cast<int>(m.iconSize) + 6;
    }
    return {std::max(width, m.face), std::max(m.face, kit::minTouch)};
}

// Lets a layout squeeze the button to a square face; content() then elides the label.
QSize Button::minimumSizeHint() const
{
    const Metrics m = metricsFor(size_, kind_);
    return {m.face, std::max(m.face, kit::minTouch)};
}

void Button::paintEvent(QPaintEvent*)
{
    const Metrics m = metricsFor(size_, kind_);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) {
        p.setOpacity(0.4);
    }
    const QColor tintColor = tint();
    const double face = std::min<double>(m.face, height());
    // The face is centred in the taller touch area: 32 in a height of 44 starts at 6. The
    // half-pixel inset keeps the 1 px outline sharp and inside the widget.
    const QRectF box =
        QRectF(0, (height() - face) / 2.0, width(), face).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, m.radius, m.radius);

    QColor labelColor = tintColor;
    switch (kind_) {
        case Kind::filled:
            p.fillPath(shape, tintColor);
            labelColor = Qt::white;
            break;
        case Kind::tinted:
            p.fillPath(shape, kit::withOpacity(tintColor, 0.15));
            break;
        case Kind::outline:
            p.setPen(QPen(tintColor, 1));
            p.drawPath(shape);
            break;
        case Kind::plain:
            break;
    }
    if (isDown() && !busy_) {
        p.fillPath(shape, kit::pressedOverlay());
    } else if (isHovered() && !busy_) {
        p.fillPath(shape, kit::hoverOverlay());
    }
    if (showsFocusRing()) {
        kit::paintFocusRing(p, box, m.radius);
    }
    // The face and the focus ring are drawn by now; the spinner child stands in for the icon and
    // label.
    if (busy_) {
        return;
    }

    const Content c = content();
    int x = c.x;
    p.setPen(labelColor);
    if (icon_) {
        if (!iconSpinning_) {
            p.setFont(fonts::icon(m.iconSize));
            p.drawText(QRect(x, 0, static_cast<int>(m.iconSize), height()), Qt::AlignCenter,
                       QString(QChar(icon_)));
        }
        // The icon's room is kept while it spins, so the label does not jump.
        x += static_cast<int>(m.iconSize) + 6;
    }
    p.setFont(labelFont());
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, c.label);
}

// Centres icon and label as one group. For a regular filled button 200 wide with an icon and a
// label 60 wide, the icon takes 28, the label may use 200 - 40 - 28 = 132, and x is (200 - 28 -
// 60) / 2 = 56, which starts the label at 84.
Button::Content Button::content() const
{
    const Metrics m = metricsFor(size_, kind_);
    const QFontMetrics fm(labelFont());
    const int iconWidth = icon_ ? static_cast<int>(m.iconSize) + 6 : 0;
    const int available = width() - 2 * m.padding - iconWidth;
    Content c;
    c.label = fm.elidedText(text(), Qt::ElideRight, std::max(0, available));
    c.x = (width() - iconWidth - fm.horizontalAdvance(c.label)) / 2;
    return c;
}

void Button::resizeEvent(QResizeEvent* event)
{
    // The spinner is a child placed by hand, so it has to be moved whenever the size changes.
    placeSpinner();
    Tappable::resizeEvent(event);
}

void Button::changeEvent(QEvent* event)
{
    // The opacity used in painting depends on the enabled state.
    if (event->type() == QEvent::EnabledChange) {
        update();
    }
    Tappable::changeEvent(event);
}

void Button::keyPressEvent(QKeyEvent* event)
{
    if (busy_) {
        return;
    }
    Tappable::keyPressEvent(event);
}

// Refuses the mouse while busy, as keyPressEvent() does for the keys.
bool Button::hitButton(const QPoint& pos) const
{
    return !busy_ && Tappable::hitButton(pos);
}

void Button::placeSpinner()
{
    if (!spinner_) {
        return;
    }
    const int y = (height() - spinner_->height()) / 2;
    // Busy wins when both states are on: the spinner then goes to the middle of the whole button.
    if (busy_ || !icon_) {
        spinner_->move((width() - spinner_->width()) / 2, y);
        return;
    }
    // Centred where the icon would be.
    const int iconSize = static_cast<int>(metricsFor(size_, kind_).iconSize);
    spinner_->move(content().x + (iconSize - spinner_->width()) / 2, y);
}

}  // namespace vorn
