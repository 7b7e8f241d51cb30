#pragma once

#include "screens/start/radar_rings_painter.h"

#include <QWidget>

namespace vorn {

// The start screen's radar: rings of the phase colour spreading from a round
// badge that holds a white icon.
class StartRadar : public QWidget {
    Q_OBJECT
public:
    static constexpr int size = 128;
    static constexpr int badge = 64;

    explicit StartRadar(QWidget* parent = nullptr);

    // The rings' place in their 2.4 s cycle, from 0 to 1.
    void setPhase(double phase);
    void setLook(QColor color, char16_t icon);

    QColor color() const { return color_; }
    char16_t icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double phase_ = 0;
    QColor color_;
    char16_t icon_ = 0;
};

}  // namespace vorn
