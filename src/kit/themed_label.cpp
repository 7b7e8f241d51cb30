/*
 * Works out a text colour from a role, an optional fixed colour and an opacity, and writes it into
 * the label's own palette. The setters store their value and restyle, and a change of the
 * application's palette restyles too.
 */
#include "kit/themed_label.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

namespace vorn {

QColor colorForRole(TextRole role)
{
    const Palette& p = AppPalette::current();
    switch (role) {
        case TextRole::text:
            return p.text;
        case TextRole::heading:
            return p.heading;
        case TextRole::secondary:
            return p.textSecondary;
        case TextRole::accent:
            return p.accent;
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new role is not handled.
    return p.text;
}

ThemedLabel::ThemedLabel(const QString& text, TextRole role, QWidget* parent)
    : QLabel(parent), role_(role)
{
    setTextFormat(Qt::PlainText);
    // Its own colour even inside a button, whose text role children take otherwise.
    setForegroundRole(QPalette::WindowText);
    setText(text);
    restyle();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &ThemedLabel::restyle);
}

ThemedLabel::ThemedLabel(const QString& text, TextRole role, const QFont& font, QWidget* parent)
    : ThemedLabel(text, role, parent)
{
    setFont(font);
}

void ThemedLabel::setRole(TextRole role)
{
    role_ = role;
    restyle();
}

void ThemedLabel::setColor(std::optional<QColor> color)
{
    // An empty optional goes back to the role's colour.
    color_ = color;
    restyle();
}

void ThemedLabel::setOpacity(double opacity)
{
    opacity_ = opacity;
    restyle();
}

QColor ThemedLabel::color() const
{
    // The opacity applies to a fixed colour as well as to the role's.
    return kit::withOpacity(color_.value_or(colorForRole(role_)), opacity_);
}

void ThemedLabel::restyle()
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color());
    pal.setColor(QPalette::Text, color());
    setPalette(pal);
}

}  // namespace vorn
