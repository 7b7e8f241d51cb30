#pragma once

// Small pieces both manager pages are built from: a line of an icon and a
// wrapping text (errors, notes, results), the section that stands for a page
// that cannot be used, and the page's progress indicator.

#include "screens/operations/operations_model.h"

#include <QColor>
#include <QWidget>

namespace vorn {

class ThemedLabel;
class ThemedListSection;

// One row: a glyph and a text that wraps, both in the colour given (the text in
// the palette's text colour when none). Its text reaches assistive technology.
class StatusLine : public QWidget {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void set(char16_t icon, QColor iconColor, const QString& text,
             std::optional<QColor> textColor = std::nullopt);
    QString text() const;

private:
    ThemedLabel* icon_;
    ThemedLabel* text_;
};

// A red cross and the text in red: something failed.
void showError(StatusLine* line, const QString& text);
// A green check mark and the text: something went through.
void showSuccess(StatusLine* line, const QString& text);

// The section of one warning: an orange glyph, the title and why, wrapping.
class WarningSection : public QWidget {
    Q_OBJECT
public:
    explicit WarningSection(QWidget* parent = nullptr);

    void set(const OpsWarning& warning);
    const OpsWarning& warning() const { return warning_; }

private:
    OpsWarning warning_;
    ThemedLabel* icon_;
    ThemedLabel* title_;
    ThemedLabel* message_;
};

// A spinner in the middle of the page while the capabilities are asked.
QWidget* pageProgress();

}  // namespace vorn
