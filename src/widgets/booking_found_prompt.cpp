/*
 * Asks the staff or a customer what to do when a walk-in matches bookings, and returns the choice
 * for the caller to act on. The StaffPrompt and CustomerPrompt constructors fill in the texts and
 * actions, presentBookingFound makes a dialog of them, and askBookingFound waits for its result.
 * That result is used as an index into the prompt's actions, so their order must not change
 * between showing and answering.
 */
#include "widgets/booking_found_prompt.h"

#include "kit/completion.h"
#include "kit/dialog.h"
#include "widgets/booking_line.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace vorn {

namespace {

// The prompts are plain structs without QObject's tr(), so this supplies one with a fixed context.
// Changing the context string would detach the existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("BookingFoundPrompt", text);
}

QWidget* linesFor(const QList<FoundBooking>& bookings)
{
    if (bookings.isEmpty()) {
        // No bookings means no extra widget at all. The customer's prompt takes this path, as its
        // constructor leaves `lines` empty.
        return nullptr;
    }
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->setSpacing(10);
    for (const FoundBooking& booking : bookings) {
        layout->addWidget(new BookingLine(booking));
    }
    return column;
}

}  // namespace

// Entry i here must stay action i of the prompt, because askBookingFound looks the choice up by
// that position.
QList<ModalAction> BookingFoundPrompt::modalActions() const
{
    QList<ModalAction> out;
    for (const BookingFoundAction& a : actions) {
        out.append(a.action);
    }
    return out;
}

StaffPrompt::StaffPrompt(const BookingFoundException& found)
{
    const QList<FoundBooking>& bookings = found.bookings();
    const bool several = bookings.size() > 1;
    title = found.title();
    message = (several ? tr("These bookings have") : tr("This booking has")) +
              tr(" the email or phone you entered. Check the customer in on their booking so "
                 "they get what they booked \u2014 or, if this is someone else, add the walk-in.");
    lines = bookings;
    for (const FoundBooking& booking : bookings) {
        QString label = booking.action == u"return_to_queue" ? tr("Return to Queue and check in")
                                                             : tr("Check in their booking");
        // With several bookings the buttons would otherwise read alike, so each one carries its
        // booking's name.
        if (several) {
            label += QStringLiteral(" \u2014 ") + booking.name();
        }
        actions.append({{label, ActionStyle::normal, true}, CheckInFoundBooking{booking}});
    }
    actions.append({{tr("It\u2019s someone else")}, MakeTheWalkIn{}});
    // "Back" has no choice attached and so gives the caller the same empty answer as closing the
    // dialog.
    actions.append({{tr("Back"), ActionStyle::cancel}, std::nullopt});
}

CustomerPrompt::CustomerPrompt(const BookingFoundException& found)
{
    title = found.customerTitle();
    message = tr("Please let our team know you\u2019re here \u2014 they\u2019ll check you in on "
                 "your booking, so you get everything you booked.");
    actions.append({{tr("OK"), ActionStyle::normal, true}, std::nullopt});
    actions.append({{tr("I\u2019m registering someone else")}, MakeTheWalkIn{}});
}

Dialog* presentBookingFound(QWidget* context, const BookingFoundPrompt& prompt,
                            detail::Completion* completion)
{
    return Dialog::present(context, prompt.title, prompt.message, prompt.modalActions(),
                           linesFor(prompt.lines), completion);
}

// `found` is taken by value so that the coroutine owns its copy, whatever happens to the caller's
// object during the wait.
QCoro::Task<std::optional<BookingFoundChoice>> askBookingFound(QWidget* context,
                                                               BookingFoundException found,
                                                               bool customer)
{
    // Converting to the base copies only its part of the object, which loses nothing because
    // neither derived struct adds a field.
    const BookingFoundPrompt prompt =
        customer ? BookingFoundPrompt(CustomerPrompt(found)) : BookingFoundPrompt(StaffPrompt(found));
    detail::Completion completion;
    presentBookingFound(context, prompt, &completion);
    const auto chosen = detail::resultAs<int>(co_await detail::awaitCompletion(completion));
    // No result or an index outside the list counts as no choice. For the staff with one booking,
    // 0 is the check-in, 1 the walk-in and 2 "Back"; 3 would be rejected here.
    if (!chosen || *chosen < 0 || *chosen >= prompt.actions.size()) {
        co_return std::nullopt;
    }
    co_return std::optional<BookingFoundChoice>(prompt.actions[*chosen].choice);
}

QCoro::Task<> showCloudRefusal(QWidget* context, QString message)
{
    co_await Dialog::inform(context, tr("Not checked in"), message);
}

}  // namespace vorn
