#pragma once

#include "kit/sheet.h"
#include "screens/standalone/standalone_screen_model.h"

#include <QCoroTask>

#include <optional>

namespace vorn {

class Button;
class IconButton;
class StandaloneStore;
class TextArea;
class TextField;
class ThemedLabel;

// The form that adds a guest to the walk-in queue, or edits one when given an
// entry. It shows the optional inputs the settings turn on, and any other that
// already holds something; the name is always shown and required.
class WalkInFormSheet : public Sheet {
    Q_OBJECT
public:
    explicit WalkInFormSheet(StandaloneStore& store,
                             std::optional<StandaloneEntry> entry = std::nullopt,
                             QWidget* parent = nullptr);

    bool isEditing() const { return entry_.has_value(); }
    TextField* nameInput() const { return name_; }
    TextField* emailInput() const { return email_; }
    TextField* phoneInput() const { return phone_; }
    TextArea* notesInput() const { return notes_; }
    qint64 groupSize() const { return groupSize_; }
    IconButton* smallerButton() const { return smaller_; }
    IconButton* largerButton() const { return larger_; }
    ThemedLabel* errorLabel() const { return error_; }
    Button* cancelButton() const { return cancel_; }
    Button* submitButton() const { return submit_; }
    // Whether the part holding `input` is shown (any of the inputs above).
    bool shows(const QWidget* input) const;

    // What the Save or Add button does.
    QCoro::Task<> submit();

private:
    WalkInFormValues values() const;
    void applyVisibility();
    void setGroupSize(qint64 size);
    QWidget* addField(const QString& label, QWidget* input);

    StandaloneStore& store_;
    std::optional<StandaloneEntry> entry_;
    qint64 groupSize_ = 1;
    bool submitting_ = false;
    TextField* name_;
    TextField* email_;
    TextField* phone_;
    TextArea* notes_;
    QWidget* stepper_;
    IconButton* smaller_;
    ThemedLabel* size_;
    IconButton* larger_;
    ThemedLabel* error_;
    Button* cancel_;
    Button* submit_;
    QWidget* emailPart_ = nullptr;
    QWidget* phonePart_ = nullptr;
    QWidget* groupSizePart_ = nullptr;
    QWidget* notesPart_ = nullptr;
};

}  // namespace vorn
