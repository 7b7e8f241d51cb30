#pragma once

#include "kit/sheet.h"
#include "models/booking_found.h"
#include "models/registration.h"
#include "screens/walkin/walk_in_model.h"

#include <QCoroTask>
#include <QHash>
#include <QList>

#include <optional>

class QVBoxLayout;

namespace vorn {

class AppState;
class Button;
class ChildrenBlock;
class ChoiceField;
class GroupSizeStepper;
class OptInStep;
class ReturnChain;
class Spinner;
class TextField;
class ThemedLabel;

// Registers a guest who arrives without a booking. The form is built from the
// event's field configuration, fetched when the sheet opens (its defaults when
// that fails). It closes with the new registration, or with nothing when it was
// cancelled or the guest's own booking was checked in instead.
class WalkInSheet : public Sheet {
    Q_OBJECT
public:
    WalkInSheet(AppState& state, WalkInMode mode, QWidget* parent = nullptr);

    WalkInMode mode() const { return mode_; }
    bool isLoading() const { return loading_; }
    bool isSubmitting() const { return submitting_; }
    bool showsOptIns() const { return showOptIns_; }
    const std::optional<QString>& error() const { return error_; }
    const WalkInForm& form() const { return form_; }
    WalkInEntries entries() const;

    ThemedLabel* titleLabel() const { return title_; }
    // The text input under `key` ("first", "fullname", "code", "email",
    // "custom:<key>", …); null when the form has none.
    QWidget* input(const QString& key) const { return inputs_.value(key); }
    // "ageRange", "petType" or "custom:<key>".
    ChoiceField* choice(const QString& key) const { return choices_.value(key); }
    ChildrenBlock* children() const { return children_; }
    GroupSizeStepper* groupSize() const { return groupSize_; }
    OptInStep* optInStep() const { return optInStep_; }
    Button* generateButton() const { return generate_; }
    ThemedLabel* errorLabel() const { return errorLabel_; }
    Button* declinedButton() const { return declined_; }
    Button* cancelButton() const { return cancel_; }
    Button* submitButton() const { return submit_; }

    // What the right-hand button does.
    QCoro::Task<> submitPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QCoro::Task<> load();
    void build();
    void buildRow(const FormField& row, QVBoxLayout* column);
    void buildName(const FormField& row, QVBoxLayout* column);
    void buildCustom(const FormField& field, QVBoxLayout* column);
    TextField* addText(const QString& key, TextField* input);
    void render();
    void chainInputs();
    QList<QWidget*> focusOrder() const;
    void setError(std::optional<QString> error);

    QCoro::Task<> submit();
    QCoro::Task<> bookingFound(BookingFoundException found, Json body);
    QCoro::Task<> generateCode();
    void finishWith(std::optional<Registration> registration);
    void refreshState();

    AppState& state_;
    WalkInMode mode_;
    WalkInForm form_;
    bool loading_ = true;
    bool submitting_ = false;
    bool showOptIns_ = false;
    bool dataDeclined_ = false;
    std::optional<QString> error_;
    QList<std::pair<QString, bool>> optInAnswers_;
    QList<std::pair<QString, QString>> customSelections_;

    QVBoxLayout* column_;
    ThemedLabel* title_;
    Spinner* spinner_;
    QWidget* formPart_ = nullptr;
    OptInStep* optInStep_ = nullptr;
    QHash<QString, QWidget*> inputs_;
    QHash<QString, ChoiceField*> choices_;
    ChildrenBlock* children_ = nullptr;
    GroupSizeStepper* groupSize_ = nullptr;
    Button* generate_ = nullptr;
    ThemedLabel* errorLabel_;
    Button* declined_;
    QWidget* buttons_;
    Button* cancel_;
    Button* submit_;
    ReturnChain* returnChain_;
};

}  // namespace vorn
