#pragma once

#include <QColor>
#include <QWidget>

namespace vorn {

// The leading picture of a settings-style row: a rounded square filled with a
// colour, holding a white Material Icons glyph (29 with radius 6.5 and a 17
// glyph by default); with the glyph 0 it is a plain swatch of the colour.
class IconTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int defaultSize = 29;

    IconTile(char16_t icon, QColor color, int size = defaultSize, QWidget* parent = nullptr);

    void setIcon(char16_t icon, QColor color);

    static void paint(QPainter& painter, const QRectF& box, char16_t icon, const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    char16_t icon_;
    QColor color_;
};

}  // namespace vorn
