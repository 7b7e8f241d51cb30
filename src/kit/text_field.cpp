/*
 * Builds the style sheet for text inputs and a one-line input whose kind decides its keyboard
 * hints, echo mode and casing. Setting a kind restyles the field, as does a palette change, and
 * the user's edits pass through a slot that upper-cases codes.
 */
#include "kit/text_field.h"

#include "kit/kit_style.h"
#include "theme/app_theme.h"

#include <QAction>
#include <QChildEvent>
#include <QToolButton>

namespace vorn {

QString textInputStyle(const QString& selector)
{
    const Palette& p = AppPalette::current();
    // The alpha is written too, so a translucent palette colour stays translucent.
    const auto css = [](const QColor& c) { return c.name(QColor::HexArgb); };
    // The transparent border reserves the pixel that the accent border takes on focus, so the text
    // does not shift.
    return QStringLiteral(
               "%1 { background-color: %2; color: %3; border: 1px solid transparent;"
               " border-radius: 10px; padding: 0 12px; selection-background-color: %4;"
               " selection-color: white; }"
               "%1:focus { border: 1px solid %4; }"
               "%1:disabled { color: %5; }")
        .arg(selector, css(p.bgSecondary), css(p.text), css(p.accent), css(p.textSecondary));
}

namespace {

// Qt's line edit leaves the clear button it adds without a name.
class ClearButtonNamer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // By ChildPolished the child is fully constructed; at ChildAdded it may still be a bare
        // QObject or QWidget, and the cast would fail.
        if (event->type() == QEvent::ChildPolished) {
            auto* button = qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child());
            if (button && button->defaultAction() &&
                button->defaultAction()->objectName() == QLatin1String("_q_qlineeditclearaction")) {
                button->setAccessibleName(TextField::tr("Clear text"));
            }
        }
        return false;
    }
};

}  // namespace

TextField::TextField(const QString& placeholder, InputKind kind, QWidget* parent)
    : QLineEdit(parent)
{
    installEventFilter(new ClearButtonNamer(this));
    setPlaceholderText(placeholder);
    setFont(fonts::body());
    setMinimumHeight(kit::minTouch);
    setClearButtonEnabled(false);
    setKind(kind);
    connect(&AppPalette::instance(), &AppPalette::changed, this, &TextField::restyle);
    // textEdited reports the user's edits only, so the setText inside upperCase does not call it
    // again, and text set by the program keeps its case.
    connect(this, &QLineEdit::textEdited, this, &TextField::upperCase);
}

void TextField::setKind(InputKind kind)
{
    kind_ = kind;
    Qt::InputMethodHints hints = Qt::ImhNoPredictiveText;
    // Reset first, so a field that stops being a password shows its text again.
    setEchoMode(QLineEdit::Normal);
    switch (kind) {
        case InputKind::text:
            break;
        case InputKind::email:
            hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
            break;
        case InputKind::phone:
            hints |= Qt::ImhDialableCharactersOnly;
            break;
        case InputKind::number:
            hints |= Qt::ImhDigitsOnly;
            break;
        case InputKind::password:
            hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase;
            setEchoMode(QLineEdit::Password);
            break;
        case InputKind::code:
            hints |= Qt::ImhUppercaseOnly;
            break;
    }
    setInputMethodHints(hints);
    // The style depends on the kind as well, through the password character.
    restyle();
}

void TextField::upperCase(const QString& text)
{
    if (kind_ != InputKind::code) {
        return;
    }
    const QString upper = text.toUpper();
    if (upper != text) {
        // setText moves the cursor to the end. After an x typed into "AB" gives "AxB", the cursor
        // belongs at 2, not 3.
        const int cursor = cursorPosition();
        setText(upper);
        setCursorPosition(cursor);
    }
}

QSize TextField::sizeHint() const
{
    return {240, kit::minTouch};
}

void TextField::restyle()
{
    QString style = textInputStyle(QStringLiteral("QLineEdit"));
    if (kind_ == InputKind::password) {
        // Each hidden character as a bullet, whatever the platform style draws.
        style += QStringLiteral("QLineEdit { lineedit-password-character: 8226; }");
    }
    setStyleSheet(style);
    QPalette pal = palette();
    pal.setColor(QPalette::PlaceholderText, AppPalette::current().textSecondary);
    setPalette(pal);
}

}  // namespace vorn
