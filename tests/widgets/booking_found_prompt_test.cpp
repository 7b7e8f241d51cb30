/*
 * Checks how a refusal that carries a customer's existing bookings turns into a prompt, and how
 * the answer comes back. The plain tests build a BookingFoundException by hand and compare the
 * titles, messages, labels and choices of the prompts made from it, without opening a dialog. The
 * fixture tests put the same exception through askBookingFound over a window, click or press a
 * key, and wait on the returned task. An action without a choice and a dismissed dialog both
 * answer nullopt, which keeps "do nothing" apart from the real answer MakeTheWalkIn.
 */
#include "kit/action_button.h"
#include "kit/dialog.h"
#include "kit/overlay_layer.h"
#include "kit_fixture.h"
#include "qt_printers.h"
#include "widgets/booking_found_prompt.h"
#include "widgets/booking_line.h"

#include <QCoroTask>

namespace vorn::test {
namespace {

// Goes through fromJson instead of setting fields, so the tests see bookings in the form the
// parser gives them. Names and slot may be empty, which the prompts have to word around.
FoundBooking booking(qint64 id, const char* first, const char* last, const char* slot,
                     const char* action = "check_in")
{
    return FoundBooking::fromJson(Json{{"id", id},
                                       {"code", "AB12"},
                                       {"first_name", first},
                                       {"last_name", last},
                                       {"slot_label", slot},
                                       {"matched_on", Json::array({"email"})},
                                       {"action", action}});
}

// Keeps the order of the actions, so one comparison covers the wording, the number and the order
// of the buttons.
QStringList labels(const BookingFoundPrompt& prompt)
{
    QStringList out;
    for (const BookingFoundAction& a : prompt.actions) {
        out.append(a.action.label);
    }
    return out;
}

TEST(StaffPrompt, OneBookingHasOneCheckInWithoutAName)
{
    const BookingFoundException found({}, {booking(7, "Mary", "Smith", "2:30 PM")});
    const StaffPrompt prompt(found);
    // With one booking the title can give its time; with two, the next test expects a count in the
    // same place.
    EXPECT_EQ(prompt.title, "Booked for 2:30 PM \u2014 check in their booking");
    EXPECT_TRUE(prompt.message.startsWith("This booking has the email or phone you entered."));
    EXPECT_EQ(labels(prompt),
              (QStringList{"Check in their booking", "It\u2019s someone else", "Back"}));
    // The choice carries the whole booking rather than an index, so the caller can act on it
    // without the prompt.
    EXPECT_EQ(prompt.actions[0].choice, BookingFoundChoice(CheckInFoundBooking{found.bookings()[0]}));
    EXPECT_TRUE(prompt.actions[0].action.isDefault);
    EXPECT_EQ(prompt.actions[1].choice, BookingFoundChoice(MakeTheWalkIn{}));
    // Back is an action with no choice. It must not be mistaken for the walk-in above it, which
    // does register someone.
    EXPECT_EQ(prompt.actions[2].choice, std::nullopt);
    EXPECT_EQ(prompt.lines, found.bookings());
}

TEST(StaffPrompt, SeveralBookingsNameEachCheckIn)
{
    // The second booking has no name and no slot and a different action. Its label therefore falls
    // back to "This customer" and starts with the return to the queue.
    const BookingFoundException found(
        {}, {booking(7, "Mary", "Smith", "2:30 PM"), booking(8, "", "", "", "return_to_queue")});
    const StaffPrompt prompt(found);
    EXPECT_EQ(prompt.title, "2 bookings today \u2014 check in their booking");
    EXPECT_TRUE(prompt.message.startsWith("These bookings have the email or phone you entered."));
    EXPECT_EQ(labels(prompt), (QStringList{"Check in their booking \u2014 Mary Smith",
                                           "Return to Queue and check in \u2014 This customer",
                                           "It\u2019s someone else", "Back"}));
    EXPECT_EQ(prompt.actions[1].choice,
              BookingFoundChoice(CheckInFoundBooking{found.bookings()[1]}));
}

// The customer may only step back or go on as someone else: no choice here is a
// CheckInFoundBooking, and the bookings themselves are not listed.
TEST(CustomerPrompt, NeverChecksABookingIn)
{
    const BookingFoundException found({}, {booking(7, "Mary", "Smith", "2:30 PM")});
    const CustomerPrompt prompt(found);
    EXPECT_EQ(prompt.title, "You\u2019re booked today at 2:30 PM");
    EXPECT_EQ(prompt.message,
              "Please let our team know you\u2019re here \u2014 they\u2019ll check you in on your "
              "booking, so you get everything you booked.");
    EXPECT_EQ(labels(prompt), (QStringList{"OK", "I\u2019m registering someone else"}));
    EXPECT_EQ(prompt.actions[0].choice, std::nullopt);
    EXPECT_EQ(prompt.actions[1].choice, BookingFoundChoice(MakeTheWalkIn{}));
    EXPECT_TRUE(prompt.lines.isEmpty());
}

TEST(BookingLine, TagsLateAndCancelledInOrange)
{
    // Both reasons for a warning are set on one booking, to fix their order (cancelled first, then
    // late) and their shared colour. The plain booking further down has a single tag in another
    // colour.
    FoundBooking cancelled = booking(9, "Ann", "Lee", "3:00 PM", "return_to_queue");
    cancelled.cancelReason = QStringLiteral("cancelled_online");
    cancelled.isLate = true;
    BookingLine line(cancelled);
    ASSERT_EQ(line.tags().size(), 2);
    EXPECT_EQ(line.tags()[0]->text(), "Customer cancelled online");
    EXPECT_EQ(line.tags()[1]->text(), "Late");
    EXPECT_EQ(line.tags()[0]->color(), line.tags()[1]->color());
    const BookingLine waiting(booking(7, "Mary", "Smith", "2:30 PM"));
    ASSERT_EQ(waiting.tags().size(), 1);
    EXPECT_NE(waiting.tags()[0]->color(), line.tags()[1]->color());
    // A narrow line wraps its tags onto a second row.
    EXPECT_GT(line.heightForWidth(150), line.heightForWidth(400));
}

class BookingPromptTest : public KitTest {
protected:
    BookingPromptTest() { openWindow({900, 800}); }

    // Null when nothing is open or when the top overlay is something other than a Dialog, so tests
    // assert on it before using it.
    Dialog* top() const { return qobject_cast<Dialog*>(navigator->overlay()->top()); }
};

TEST_F(BookingPromptTest, TheChosenActionIsTheAnswer)
{
    const BookingFoundException found(
        {}, {booking(7, "Mary", "Smith", "2:30 PM"), booking(8, "Tom", "Smith", "")});
    // The dialog is already up when this returns, before the task is awaited. Waiting first would
    // block, as nothing would have clicked a button yet.
    auto task = askBookingFound(base, found);
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->findChildren<BookingLine*>().size(), 2);
    ASSERT_EQ(top()->buttons().size(), 4);
    // Buttons follow the order of the prompt's actions: 0 is Mary, 1 is Tom, 2 is someone else and
    // 3 is Back. Clicking 1 must therefore answer booking 8.
    QTest::mouseClick(top()->buttons()[1], Qt::LeftButton);
    const auto choice = QCoro::waitFor(task);
    ASSERT_TRUE(choice.has_value());
    ASSERT_TRUE(std::holds_alternative<CheckInFoundBooking>(*choice));
    EXPECT_EQ(std::get<CheckInFoundBooking>(*choice).booking.id, 8);
}

TEST_F(BookingPromptTest, BackAndEscapeAnswerNothing)
{
    const BookingFoundException found({}, {booking(7, "Mary", "Smith", "2:30 PM")});
    auto back = askBookingFound(base, found);
    QTest::mouseClick(top()->buttons().last(), Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(back), std::nullopt);
    // Lets the closed dialog finish before the next one opens, since top() looks at whatever lies
    // uppermost.
    settle();

    // The last argument picks the customer's prompt, which shows no booking lines and has OK and
    // "someone else" as its buttons.
    auto customer = askBookingFound(base, found, true);
    EXPECT_TRUE(top()->findChildren<BookingLine*>().isEmpty());
    press(Qt::Key_Escape);
    EXPECT_EQ(QCoro::waitFor(customer), std::nullopt);
    settle();

    auto someoneElse = askBookingFound(base, found, true);
    QTest::mouseClick(top()->buttons()[1], Qt::LeftButton);
    EXPECT_EQ(QCoro::waitFor(someoneElse), BookingFoundChoice(MakeTheWalkIn{}));
}

TEST_F(BookingPromptTest, CloudRefusalIsANotCheckedInDialog)
{
    auto task = showCloudRefusal(base, QStringLiteral("Couldn\u2019t check Mirandel"));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->accessibleName(), "Not checked in");
    ASSERT_EQ(top()->buttons().size(), 1);
    EXPECT_EQ(top()->buttons()[0]->text(), "OK");
    // Return has to close the dialog through its single button; otherwise the wait below would not
    // end.
    press(Qt::Key_Return);
    QCoro::waitFor(task);
}

}  // namespace
}  // namespace vorn::test
