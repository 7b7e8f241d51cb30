#pragma once

#include "kit/modal_action.h"
#include "models/booking_found.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

class QWidget;

namespace vorn {

class Dialog;

namespace detail {
class Completion;
}

// Check this booking in instead of making a walk-in.
struct CheckInFoundBooking {
    FoundBooking booking;
    bool operator==(const CheckInFoundBooking&) const = default;
};

// This is someone else: make the walk-in anyway (send the override body).
struct MakeTheWalkIn {
    bool operator==(const MakeTheWalkIn&) const = default;
};

// What the staff or the customer chose when bookings matched a walk-in.
using BookingFoundChoice = std::variant<CheckInFoundBooking, MakeTheWalkIn>;

// One action of the prompt and what choosing it answers (none: do nothing).
struct BookingFoundAction {
    ModalAction action;
    std::optional<BookingFoundChoice> choice;
};

// What a booking-found prompt says and offers, in the order shown.
struct BookingFoundPrompt {
    QString title;
    QString message;
    QList<FoundBooking> lines;  // shown one BookingLine each under the message
    QList<BookingFoundAction> actions;

    QList<ModalAction> modalActions() const;
};

// The staff's form: check one of the bookings in, make the walk-in, or go back.
struct StaffPrompt : BookingFoundPrompt {
    explicit StaffPrompt(const BookingFoundException& found);
};

// The customer's form at the kiosk: see the team, or register someone else. It
// never checks a booking in.
struct CustomerPrompt : BookingFoundPrompt {
    explicit CustomerPrompt(const BookingFoundException& found);
};

// Asks what to do when the Core refused a walk-in because bookings for today match
// it: the staff's form, or the customer's when `customer` is true. None when the
// prompt was closed without a choice ("Back", "OK", Escape).
//
//   std::optional<BookingFoundException> found;
//   try { co_await api->createRegistration(body); } catch (const BookingFoundException& e) { found = e; }
//   if (found) { const auto choice = co_await askBookingFound(this, *found); ... }
QCoro::Task<std::optional<BookingFoundChoice>> askBookingFound(QWidget* context,
                                                               BookingFoundException found,
                                                               bool customer = false);

// Shows a prompt without waiting for it (the gallery; askBookingFound awaits it).
Dialog* presentBookingFound(QWidget* context, const BookingFoundPrompt& prompt,
                            detail::Completion* completion = nullptr);

// Tells the staff that a booking check-in was refused because the online booking
// service could not be reached; `message` is the Core's or the app's explanation.
// Finishes when the dialog is closed.
QCoro::Task<> showCloudRefusal(QWidget* context, QString message);

}  // namespace vorn
