#pragma once

#include <QWidget>

namespace vorn {

// A one-pixel line in the palette's separator colour, across or upright.
class Hairline : public QWidget {
    Q_OBJECT
public:
    explicit Hairline(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorn
