#pragma once

#include "kit/sheet.h"
#include "models/registration.h"
#include "screens/registration/edit_registration_model.h"
#include "widgets/customer_detail_sheet.h"

#include <QCoroTask>

#include <optional>

namespace vorn {

class AppState;
class Button;
class IconButton;
class NavigationBar;
class TextArea;
class TextField;
class ThemedLabel;

// The page on which staff correct a guest's contact and party details. "Save"
// sends them to the Core; a refused or failed save says so in a dialog and keeps
// what was typed. Escape and "Cancel" leave without saving, but not while a save
// is under way.
class EditRegistrationSheet : public Sheet {
    Q_OBJECT
public:
    EditRegistrationSheet(AppState& state, Registration registration, QWidget* parent = nullptr);

    // Pushes the page over `context`: true when saved, none otherwise.
    static QCoro::Task<std::optional<bool>> show(QWidget* context, AppState& state,
                                                 Registration registration);
    // The same, answering the registration as the Core saved it.
    static QCoro::Task<std::optional<Registration>> edit(QWidget* context, AppState& state,
                                                         Registration registration);

    EditValues values() const;
    bool isSaving() const { return saving_; }
    qint64 groupSize() const { return groupSize_; }

    NavigationBar* navigationBar() const { return bar_; }
    Button* cancelButton() const { return cancel_; }
    Button* saveButton() const { return save_; }
    TextField* firstInput() const { return first_; }
    TextField* lastInput() const { return last_; }
    TextField* emailInput() const { return email_; }
    TextField* phoneInput() const { return phone_; }
    TextField* codeInput() const { return code_; }
    TextField* childrenInput() const { return children_; }
    TextField* postalInput() const { return postal_; }
    TextField* petTypeInput() const { return petType_; }
    TextField* petBreedInput() const { return petBreed_; }
    TextArea* notesInput() const { return notes_; }
    IconButton* smallerButton() const { return smaller_; }
    IconButton* largerButton() const { return larger_; }
    ThemedLabel* groupSizeLabel() const { return size_; }

    // What "Save" does.
    QCoro::Task<> save();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setGroupSize(qint64 size);
    void setSaving(bool saving);

    AppState& state_;
    Registration registration_;
    qint64 groupSize_ = 1;
    bool saving_ = false;
    NavigationBar* bar_;
    Button* cancel_;
    Button* save_;
    TextField* first_;
    TextField* last_;
    TextField* email_;
    TextField* phone_;
    TextField* code_;
    TextField* children_;
    TextField* postal_;
    TextField* petType_;
    TextField* petBreed_;
    TextArea* notes_;
    IconButton* smaller_;
    ThemedLabel* size_;
    IconButton* larger_;
};

// What a station hands the customer detail page to offer "Edit" there: it opens
// this page for the guest.
RegistrationEditor registrationEditor(AppState& state);

}  // namespace vorn
