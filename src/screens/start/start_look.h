#pragma once

#include "kit/text_field.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace vorn {

class Button;
class ThemedLabel;

// The look of the start screen's dark card, shared by its parts.
namespace start_look {

inline const QColor white(255, 255, 255);
inline const QColor secondary(255, 255, 255, 0xB3);
inline const QColor link(0x7D, 0xD3, 0xFC);
inline const QColor stationTint(0x38, 0xBD, 0xF8);
inline const QColor foundTint(0x30, 0xD1, 0x58);
inline const QColor errorText(0xFF, 0x8A, 0x80);

// A wrapping, centred label in white or `color`.
ThemedLabel* whiteLabel(const QString& text, const QFont& font, const QColor& color = white);
// A plain button in the link colour.
Button* linkButton(const QString& text);
// The main buttons take the phase colour, deepened where white text on the light
// blue would be hard to read.
QColor primaryTint(const QColor& phaseColor);
// `parts` in a column without margins.
QWidget* column(QList<QWidget*> parts, int spacing, Qt::Alignment align = {});

}  // namespace start_look

// A text input for the dark card: a pale glass field with white text.
class GlassField : public TextField {
    Q_OBJECT
public:
    GlassField(const QString& placeholder, InputKind kind, QString extraStyle = {});

private:
    void glaze();

    QString extraStyle_;
};

// "✓ Connected" in green and the event's name, cut to one line.
class ConnectedLine : public QWidget {
    Q_OBJECT
public:
    explicit ConnectedLine(QWidget* parent = nullptr);

    void setTarget(const QString& target);

    QSize sizeHint() const override { return {300, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString target_;
};

}  // namespace vorn
