#include "screens/station/station_backdrop.h"

#include "kit/paint_by_rects.h"
#include "theme/app_theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace vorn {

StationBackdrop::StationBackdrop(QWidget* parent) : QWidget(parent)
{
    connect(&AppPalette::instance(), &AppPalette::changed, this, [this] {
        scaled_ = QPixmap();
        update();
    });
}

void StationBackdrop::setImage(const QPixmap& image)
{
    image_ = image;
    scaled_ = QPixmap();
    update();
}

void StationBackdrop::resizeEvent(QResizeEvent* event)
{
    scaled_ = QPixmap();
    QWidget::resizeEvent(event);
}

void paintBackdrop(QPainter& painter, const QRect& area, const QPixmap& picture, const QColor& bg)
{
    painter.fillRect(area, bg);
    if (picture.isNull()) {
        return;
    }
    painter.drawPixmap(area.topLeft(), picture);
    QColor scrim = bg;
    scrim.setAlphaF(static_cast<float>(backdropScrimOpacity));
    painter.fillRect(area, scrim);
}

void StationBackdrop::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QColor bg = AppPalette::current().bg;
    if (image_.isNull() || width() <= 0 || height() <= 0) {
        paintByRects(p, event->region(), [&](const QRect& r) { p.fillRect(r, bg); });
        return;
    }
    if (scaled_.isNull()) {
        // Made once per size and palette: the picture covers the area, keeps its
        // proportions and loses what overflows evenly on both sides, and the scrim
        // is laid over it, so that a repaint only copies pixels.
        const qreal ratio = devicePixelRatioF();
        const QSize target = size() * ratio;
        const QPixmap cover =
            image_.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmap picture =
            cover.copy((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2,
                       target.width(), target.height());
        picture.setDevicePixelRatio(ratio);
        scaled_ = QPixmap(target);
        scaled_.setDevicePixelRatio(ratio);
        QPainter composer(&scaled_);
        paintBackdrop(composer, rect(), picture, bg);
    }
    // An animation over the station (the lost connection's pulse) repaints a band
    // along its edges many times a second.
    paintByRects(p, event->region(), [&](const QRect&) { p.drawPixmap(0, 0, scaled_); });
}

}  // namespace vorn
