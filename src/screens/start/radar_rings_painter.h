#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

namespace vorn {

// One ring of the radar at a moment of its cycle.
struct RadarRing {
    double radius = 0;
    double strokeWidth = 0;
    double opacity = 0;  // multiplies the colour's own alpha
};

// The start screen's radar: three rings that grow out of the badge and fade,
// a third of a cycle apart. `phase` runs from 0 to 1 once per cycle.
class RadarRingsPainter {
public:
    static constexpr int ringCount = 3;
    static constexpr double innerRadius = 32;  // the badge's edge, where each ring starts

    RadarRingsPainter(double phase, QColor color) : phase_(phase), color_(color) {}

    // Ring `index` (0 to 2), centred in a box of `box` size.
    RadarRing ring(int index, QSizeF box) const;
    void paint(QPainter& painter, QSizeF box) const;

    // A painter equal to the last one draws the same picture: no repaint needed.
    bool operator==(const RadarRingsPainter&) const = default;

private:
    double phase_;
    QColor color_;
};

}  // namespace vorn
