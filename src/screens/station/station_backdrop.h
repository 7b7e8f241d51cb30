#pragma once

#include <QPixmap>
#include <QWidget>

namespace vorn {

// The theme's background image, scaled to cover the whole area and cropped,
// over the palette's background colour.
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
    QPixmap scaled_;  // the image cropped to the current size
};

}  // namespace vorn
