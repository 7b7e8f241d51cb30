/*
 * Sets up a multi-line text input whose height follows from a number of lines and whose colours
 * are rebuilt on each palette change.
 */
#include "kit/text_area.h"

#include "kit/text_field.h"
#include "theme/app_theme.h"

namespace vorn {

TextArea::TextArea(const QString& placeholder, int lines, QWidget* parent) : QPlainTextEdit(parent)
{
    setPlaceholderText(placeholder);
    setFont(fonts::body());
    setTabChangesFocus(true);
    setInputMethodHints(Qt::ImhNoPredictiveText);
    // setLines measures the current font, so it has to come after setFont.
    setLines(lines);
    restyle();
    connect(&AppPalette::instance(), &AppPalette::changed, this, &TextArea::restyle);
}

void TextArea::setLines(int lines)
{
    const int lineHeight = QFontMetrics(font()).lineSpacing();
    setFixedHeight(lines * lineHeight + 22);
}

void TextArea::restyle()
{
    // The second rule has the same selector and comes later, so its padding replaces the shared
    // one.
    setStyleSheet(textInputStyle(QStringLiteral("QPlainTextEdit")) +
                  QStringLiteral("QPlainTextEdit { padding: 6px 8px; }"));
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, AppPalette::current().textSecondary);
    setPalette(pal);
}

}  // namespace vorn
