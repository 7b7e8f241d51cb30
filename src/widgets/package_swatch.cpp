/*
 * Draws a small rounded square in a marker's colours. swatchLookFor turns the marker into a look
 * or none, setMarker keeps it, and sizeHint and paintEvent follow it, so a swatch without a look
 * takes no room and paints nothing.
 */
#include "widgets/package_swatch.h"

#include "widgets/station_marks.h"

#include <QPainter>

namespace vorn {

std::optional<SwatchLook> swatchLookFor(const std::optional<StationMarkerPayload>& marker)
{
    if (!marker) {
        return std::nullopt;
    }
    const std::optional<QColor> fill = hexColor(marker->fill);
    const std::optional<QColor> border = hexColor(marker->border);
    if (!fill && !border) {
        return std::nullopt;
    }
    if (border) {
        return SwatchLook{fill, *border, 2};
    }
    // The alpha is 0.45 of 255 rounded to nearest: 114.75 + 0.5 is cut to 115.
    return SwatchLook{fill, QColor(128, 128, 128, static_cast<int>(0.45 * 255 + 0.5)), 1};
}

PackageSwatch::PackageSwatch(const std::optional<StationMarkerPayload>& marker, QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMarker(marker);
}

void PackageSwatch::setMarker(const std::optional<StationMarkerPayload>& marker)
{
    std::optional<SwatchLook> look = swatchLookFor(marker);
    if (look == look_) {
        return;
    }
    look_ = look;
    updateGeometry();
    update();
}

QSize PackageSwatch::sizeHint() const
{
    return look_ ? QSize(side + spaceAfter, side) : QSize(0, 0);
}

void PackageSwatch::paintEvent(QPaintEvent*)
{
    if (!look_) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the square shrinks by half the outline. With width 2 the
    // path runs from 1 to 9 and the stroke stays inside 0 to 10.
    const double inset = look_->borderWidth / 2;
    const QRectF square =
        QRectF(0, (height() - side) / 2.0, side, side).adjusted(inset, inset, -inset, -inset);
    p.setBrush(look_->fill ? QBrush(*look_->fill) : QBrush(Qt::NoBrush));
    p.setPen(QPen(look_->border, look_->borderWidth));
    p.drawRoundedRect(square, 2, 2);
}

}  // namespace vorn
