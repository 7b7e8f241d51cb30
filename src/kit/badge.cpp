/*
 * Shows a count in a pill that hides itself at zero or below. setCount() brings the accessible
 * name, visibility, size and picture up to date together, and label() supplies the text for
 * reading, measuring and painting alike, so the three agree.
 */
#include "kit/badge.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"
#include "theme/system_colors.h"

#include <QPainter>

namespace vorn {

namespace {
constexpr int kHeight = 20;

QFont badgeFont()
{
    return fonts::sized(12, QFont::Bold);
}
}  // namespace

Badge::Badge(int count, QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    kit::followPalette(this);
    // Goes through the setter so that a count of 0 hides the badge from the start.
    setCount(count);
}

void Badge::setCount(int count)
{
    count_ = count;
    setAccessibleName(label());
    // Showing a widget without a parent would open it as a window of its own.
    if (count_ <= 0) {
        hide();
    } else if (parentWidget()) {
        show();
    }
    updateGeometry();
    update();
}

void Badge::setColor(std::optional<QColor> color)
{
    color_ = color;
    update();
}

QString Badge::label() const
{
    return count_ > 99 ? QStringLiteral("99+") : QString::number(count_);
}

QSize Badge::sizeHint() const
{
    // Short text keeps the badge 20 by 20, which the half-height corner radius turns into a
    // circle; longer text such as "99+" can stretch it into a pill.
    return {std::max(kHeight, kit::textWidth(badgeFont(), label()) + 12), kHeight};
}

void Badge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_.value_or(systemColor(SystemColor::red)));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    p.setPen(Qt::white);
    p.setFont(badgeFont());
    p.drawText(rect(), Qt::AlignCenter, label());
}

}  // namespace vorn
