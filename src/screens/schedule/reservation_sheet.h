#pragma once

#include "kit/sheet.h"

#include <QCoroTask>
#include <QDateTime>

class QWidget;

namespace vorn {

class AppState;
class Button;
class IconButton;
class TextField;
class ThemedLabel;
class TimePicker;

// "Add Reservation": books a guest into a time of today (9:00–16:55, every 5
// minutes) by creating a registration that holds the reservation time. It
// finishes with true once the Core has been asked; a request that fails outright
// leaves it open with a red line, so nothing typed is lost.
class ScheduleReservationSheet : public Sheet {
    Q_OBJECT
public:
    explicit ScheduleReservationSheet(AppState& state, QWidget* parent = nullptr);

    TextField* firstNameInput() const { return first_; }
    TextField* lastNameInput() const { return last_; }
    TimePicker* timePicker() const { return picker_; }
    IconButton* smallerButton() const { return smaller_; }
    IconButton* largerButton() const { return larger_; }
    ThemedLabel* groupSizeLabel() const { return size_; }
    ThemedLabel* errorLabel() const { return error_; }
    Button* cancelButton() const { return cancel_; }
    Button* addButton() const { return add_; }
    qint64 groupSize() const { return groupSize_; }
    const QDateTime& selectedTime() const { return selectedTime_; }
    bool isSubmitting() const { return submitting_; }

    // What "Add" does.
    QCoro::Task<> submit();

private:
    void setGroupSize(qint64 size);
    void showError(const QString& message);
    void restyle();

    AppState& state_;
    qint64 groupSize_ = 1;
    QDateTime selectedTime_;
    bool submitting_ = false;
    TextField* first_;
    TextField* last_;
    TimePicker* picker_;
    IconButton* smaller_;
    ThemedLabel* size_;
    IconButton* larger_;
    ThemedLabel* error_;
    Button* cancel_;
    Button* add_;
};

// Opens the reservation sheet over `host` and waits until it closes: true when a
// reservation was sent, false when the sheet was cancelled. The desk's
// "+ Schedule" (Local Mode) calls it:
//
//   connect(schedule, &QAbstractButton::clicked, this, [this] {
//       detach(openReservationSheet(state(), this), "a reservation");
//   });
QCoro::Task<bool> openReservationSheet(AppState& state, QWidget* host);

}  // namespace vorn
