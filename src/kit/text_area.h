#pragma once

#include <QPlainTextEdit>

namespace vorn {

// A text input of a few lines ("Notes") in the look of TextField. Tab moves the
// focus on rather than typing a tab.
class TextArea : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextArea(const QString& placeholder = {}, int lines = 2, QWidget* parent = nullptr);

    void setLines(int lines);
    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }

private:
    void restyle();
};

}  // namespace vorn
