#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QFont;
class QPainter;
class QString;
class QWidget;

// Measures and small painting helpers shared by the kit's widgets.
namespace vorn::kit {

inline constexpr int minTouch = 44;  // smallest hit target
inline constexpr int rowInset = 16;  // text inset inside a grouped row
inline constexpr int sheetMaxWidth = 640;

// `color` with its alpha multiplied by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);

// Room that `text` needs in `font`, rounded up so that eliding to it keeps the
// whole text.
int textWidth(const QFont& font, const QString& text);

// The height `widget` wants at `width`, whether or not it has height-for-width.
int heightFor(const QWidget* widget, int width);

// Repaints `widget` whenever the app-wide palette changes.
void followPalette(QWidget* widget);

// The ring drawn around a control that has keyboard focus.
void paintFocusRing(QPainter& painter, const QRectF& rect, double radius);

// Which corners of a shape are rounded.
enum Corner {
    topLeft = 1,
    topRight = 2,
    bottomLeft = 4,
    bottomRight = 8,
    topCorners = topLeft | topRight,
    bottomCorners = bottomLeft | bottomRight,
    allCorners = topCorners | bottomCorners,
};
QPainterPath roundedPath(const QRectF& rect, double radius, int corners = allCorners);

// Press and hover shading over a control's own fill.
QColor pressedOverlay();
QColor hoverOverlay();

}  // namespace vorn::kit
