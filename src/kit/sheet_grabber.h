#pragma once

#include <QWidget>

namespace vorn {

// The small handle centred at the top of a sheet: 36 by 5, corner radius 2.5,
// secondary text colour at 40% opacity, with 8 of space above and below.
class SheetGrabber : public QWidget {
    Q_OBJECT
public:
    static constexpr int handleWidth = 36;
    static constexpr double handleHeight = 5;
    static constexpr int space = 8;
    static constexpr int totalHeight = 5 + 2 * space;

    explicit SheetGrabber(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vorn
