#pragma once

#include <QLineEdit>

namespace vorn {

// What a text input is for; on a touch keyboard it picks the layout, and a code
// is upper-cased as it is typed. Autocorrection is always off.
enum class InputKind { text, email, phone, number, password, code };

// A one-line text input in the kit's look: a rounded field on the secondary
// background, the placeholder in the secondary text colour, an accent ring while
// focused, at least 44 high.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(const QString& placeholder = {}, InputKind kind = InputKind::text,
                       QWidget* parent = nullptr);

    void setKind(InputKind kind);
    InputKind kind() const { return kind_; }

    QSize sizeHint() const override;

private:
    void restyle();
    void upperCase(const QString& text);

    InputKind kind_ = InputKind::text;
};

// The style sheet of the kit's text inputs, from the palette in force.
QString textInputStyle(const QString& selector);

}  // namespace vorn
