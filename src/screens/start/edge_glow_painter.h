#pragma once

#include <QColor>
#include <QSize>

class QPainter;

namespace vorn {

// The start screen's glow along the window's edges: a wide, heavily blurred
// rounded outline in `color` whose strength follows `intensity` (0 to 1).
class EdgeGlowPainter {
public:
    static constexpr double cornerRadius = 44;
    static constexpr double inset = 1;
    static constexpr double strokeWidth = 26;
    static constexpr double blurSigma = 22;

    EdgeGlowPainter(QColor color, double intensity) : color_(color), intensity_(intensity) {}

    // The colour's opacity: 0.22 at rest, 0.6 at full intensity.
    double opacity() const;
    void paint(QPainter& painter, QSize box) const;

    // A painter equal to the last one draws the same picture: no repaint needed.
    bool operator==(const EdgeGlowPainter&) const = default;

private:
    QColor color_;
    double intensity_;
};

}  // namespace vorn
