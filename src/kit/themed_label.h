#pragma once

#include <QColor>
#include <QLabel>

#include <optional>

namespace vorn {

// Which palette colour a text takes.
enum class TextRole { text, heading, secondary, accent };

// A plain-text label coloured from the palette in force, recoloured when the
// palette changes. Texts are never read as markup, so names typed by guests
// show as typed.
class ThemedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ThemedLabel(const QString& text = {}, TextRole role = TextRole::text,
                         QWidget* parent = nullptr);
    ThemedLabel(const QString& text, TextRole role, const QFont& font, QWidget* parent = nullptr);

    void setRole(TextRole role);
    // A fixed colour in place of the role's (for example a red error line).
    void setColor(std::optional<QColor> color);
    // Multiplies the colour's alpha.
    void setOpacity(double opacity);

    QColor color() const;

private:
    void restyle();

    TextRole role_;
    std::optional<QColor> color_;
    double opacity_ = 1.0;
};

QColor colorForRole(TextRole role);

}  // namespace vorn
