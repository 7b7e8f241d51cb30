#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace vorn {

// How much of the palette's background colour lies over the theme's picture. The
// palette's colours are chosen for text on its background; a picture can be as
// dark or as light as it likes, so most of that background stays between the
// two, and text keeps its contrast wherever it falls (the themes' contrast test
// measures it over the pictures).
inline constexpr qreal backdropScrimOpacity = 0.8;

// The picture (already scaled to cover `area`) under the scrim, over `bg`.
void paintBackdrop(QPainter& painter, const QRect& area, const QPixmap& picture, const QColor& bg);

// The theme's background image, scaled to cover the whole area and cropped,
// over the palette's background colour and under its scrim.
class StationBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit StationBackdrop(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    const QPixmap& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap image_;
    QPixmap scaled_;  // the image cropped to the current size, under its scrim
};

}  // namespace vorn
