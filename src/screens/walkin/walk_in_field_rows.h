#pragma once

#include "kit/tappable.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

namespace vorn {

class IconButton;
class ThemedLabel;

// An input under its label, the label in small capitals of the secondary colour.
// The input is named by the label for assistive technology.
QWidget* labelledField(const QString& label, QWidget* input);
QWidget* labelledField(const QString& label, QLayout* inputs, QWidget* named);

// A choice among a few options: shows the chosen value, or "Select..." in the
// secondary colour, with a downward chevron. Pressing it opens an action sheet of
// the options with "Clear" in the cancel position.
class ChoiceField : public Tappable {
    Q_OBJECT
public:
    // `title` heads the action sheet (the label without its asterisk).
    ChoiceField(QString title, QStringList options, QWidget* parent = nullptr);

    const std::optional<QString>& value() const { return value_; }
    void setValue(std::optional<QString> value);
    const QStringList& options() const { return options_; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The person chose an option (a value) or "Clear" (none).
    void chosen(std::optional<QString> value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void choose();

    QString title_;
    QStringList options_;
    std::optional<QString> value_;
};

// The group size: minus (off below 2), the value, plus; never below 1.
class GroupSizeStepper : public QWidget {
    Q_OBJECT
public:
    explicit GroupSizeStepper(QString label, QWidget* parent = nullptr);

    qint64 value() const { return value_; }
    void setValue(qint64 value);
    IconButton* smallerButton() const { return smaller_; }
    IconButton* largerButton() const { return larger_; }

private:
    QString label_;
    qint64 value_ = 1;
    IconButton* smaller_;
    ThemedLabel* shown_;
    IconButton* larger_;
};

}  // namespace vorn
