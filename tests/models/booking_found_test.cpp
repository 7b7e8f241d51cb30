/*
 * Checks how bookings that a walk-in may already have are read from JSON, put into words and
 * carried by an exception. A response goes in as a status and a body; fromResponse either yields
 * an exception holding the usable bookings or nothing, and the exception builds its titles from
 * their number and time labels. overrideBody then makes the request body that marks the customer
 * as a walk-in after all. Found bookings are read leniently, while the lookup match and the
 * pre-booked order at the end throw JsonError on most wrong types. The tests share no state, just
 * three small helpers.
 */
#include "models/booking_found.h"
#include "models/booking_match.h"
#include "models/pre_book_order.h"

#include <gtest/gtest.h>

using namespace vorn;

namespace {

FoundBooking found(std::string_view text)
{
    return FoundBooking::fromJson(json::parse(text));
}

// An empty optional means that the response is not a booking refusal. QByteArray copies up to the
// terminating null, so "" stands for a response with an empty body.
std::optional<BookingFoundException> refusal(int status, const char* body)
{
    return BookingFoundException::fromResponse(status, QByteArray(body));
}

// Expected texts hold characters such as ·, — and ’, so they are decoded explicitly as UTF-8
// before they are compared.
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(FoundBooking, ReadsLenientlyAndTrims)
{
    // The id 12.8 is cut to 12 and the 3 among the matches is skipped. The space after
    // "cancelled_online" matters: without trimming, cancelledOnline() would not recognise the
    // reason and the first state would be worded differently.
    const FoundBooking b = found(R"({"id": 12.8, "code": " MRD-1 ", "first_name": " Zoë ",
        "last_name": "Ng", "slot_label": " 2:05 PM ", "is_late": true,
        "matched_on": ["phone", 3, "email"], "action": "return_to_queue",
        "cancel_reason": "cancelled_online ", "status": " cancelled "})");
    EXPECT_EQ(b.id, 12);
    EXPECT_EQ(b.code, "MRD-1");
    EXPECT_EQ(b.name(), q("Zoë Ng"));
    EXPECT_EQ(b.slotLabel, "2:05 PM");
    EXPECT_EQ(b.matchedOn, QStringList({"phone", "email"}));
    EXPECT_TRUE(b.cancelledOnline());
    EXPECT_EQ(b.states(), QStringList({"Customer cancelled online", "Late"}));
    // matchedOn keeps the order of the JSON, phone before email, but the sentence has its own
    // fixed order and says "email and phone".
    EXPECT_EQ(b.meta(), q("Booked for 2:05 PM · same email and phone"));

    // Each value here has a wrong type or spelling, and the result must equal an untouched
    // booking. Unlike 12.8, the text "12" is no id, and the action is matched with its case, so
    // the capitals leave it at its default.
    const FoundBooking odd = found(R"({"id": "12", "code": 5, "first_name": ["A"],
        "is_late": "true", "matched_on": "email", "action": "RETURN_TO_QUEUE",
        "cancel_reason": 1})");
    EXPECT_EQ(odd, FoundBooking{});
    // With nothing known, the texts fall back to neutral wording instead of leaving gaps.
    EXPECT_EQ(odd.name(), "This customer");
    EXPECT_EQ(odd.states(), QStringList({"Waiting to check in"}));
    EXPECT_EQ(odd.meta(), "Booked today");
}

TEST(FoundBooking, StatesAndMeta)
{
    struct Case {
        const char* json;
        QStringList states;
        const char* meta;
    };
    // A cancelled booking counts as cancelled on this Mac both without a reason and with the
    // reason "staff". Being late adds a second state after the first. The match on phone given
    // twice is mentioned once, and a match on name adds nothing to the line.
    const std::vector<Case> cases = {
        {R"({"action": "return_to_queue"})", {"Cancelled on this Mac"}, "Booked today"},
        {R"({"action": "return_to_queue", "cancel_reason": "staff"})",
         {"Cancelled on this Mac"},
         "Booked today"},
        {R"({"action": "check_in", "is_late": true, "matched_on": ["email"]})",
         {"Waiting to check in", "Late"},
         "Booked today · same email"},
        {R"({"slot_label": "9:00 AM", "matched_on": ["phone", "phone"]})",
         {"Waiting to check in"},
         "Booked for 9:00 AM · same phone"},
        {R"({"slot_label": "9:00 AM", "matched_on": ["name"]})",
         {"Waiting to check in"},
         "Booked for 9:00 AM"},
    };
    for (const auto& c : cases) {
        const FoundBooking b = found(c.json);
        EXPECT_EQ(b.states(), c.states) << c.json;
        EXPECT_EQ(b.meta(), q(c.meta)) << c.json;
    }
}

TEST(BookingFoundException, OnlyA409WithReadableBookings)
{
    // A body that is accepted with 409, used again below with 400 and 200 to show that the status
    // alone can rule it out.
    const char* one = R"({"error": "booking_found", "message": "Already booked",
                          "bookings": [{"id": 5, "slot_label": "2:05 PM"}]})";
    EXPECT_TRUE(refusal(409, one));
    // The remaining rows keep 409 and spoil the body: no booking with a positive id, an empty
    // list, an object where the list belongs, another or a missing error code, an array as root,
    // text that is no JSON and no text at all.
    const std::vector<std::pair<int, const char*>> none = {
        {400, one},
        {200, one},
        {409, R"({"error": "booking_found", "bookings": [{"id": 0}, {"code": "X"}]})"},
        {409, R"({"error": "booking_found", "bookings": [{"id": -3}, 4, "x"]})"},
        {409, R"({"error": "booking_found", "bookings": []})"},
        {409, R"({"error": "booking_found", "bookings": {"id": 5}})"},
        {409, R"({"error": "duplicate", "bookings": [{"id": 5}]})"},
        {409, R"({"bookings": [{"id": 5}]})"},
        {409, R"([{"id": 5}])"},
        {409, "Conflict"},
        {409, ""},
    };
    // Unreadable bodies must give an empty optional, not a throw: an escaping exception would fail
    // the test as well.
    for (const auto& [status, body] : none) {
        EXPECT_FALSE(refusal(status, body)) << status << " " << body;
    }
}

TEST(BookingFoundException, KeepsBookingsWithAnIdAndTheirOrder)
{
    // The bookings with id 0 and null are dropped, leaving Ann and then Bo, whose 4.5 is cut to 4.
    // A message that is a number reads as empty and does not cost the refusal its bookings.
    const auto e = refusal(409, R"({"error": "booking_found", "message": 3, "bookings": [
        {"id": 0, "first_name": "Gone"}, {"id": 9, "first_name": "Ann"}, null,
        {"id": 4.5, "first_name": "Bo"}]})");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->message(), "");
    ASSERT_EQ(e->bookings().size(), 2);
    EXPECT_EQ(e->bookings()[0].firstName, "Ann");
    EXPECT_EQ(e->bookings()[1].id, 4);
}

TEST(BookingFoundException, TitlesAndText)
{
    // Builds bookings that differ in their time label alone; the fixed id 1 has no part in the
    // titles.
    const auto bookings = [](std::initializer_list<const char*> labels) {
        QList<FoundBooking> out;
        for (const char* label : labels) {
            out.append({.id = 1, .slotLabel = q(label)});
        }
        return out;
    };
    struct Case {
        QList<FoundBooking> bookings;
        const char* title;
        const char* customerTitle;
    };
    // One booking is named by its time, or just as "today" when its label is empty. With two, the
    // title gives their number and no time, even though the first has a label.
    const std::vector<Case> cases = {
        {bookings({"2:05 PM"}), "Booked for 2:05 PM — check in their booking",
         "You’re booked today at 2:05 PM"},
        {bookings({""}), "Booked today — check in their booking", "You’re booked today"},
        {bookings({"9:00 AM", ""}), "2 bookings today — check in their booking",
         "You have 2 bookings today"},
    };
    for (const auto& c : cases) {
        // Without a message, text() and what() both fall back to the title. what() returns bytes,
        // so it is decoded as UTF-8 before the comparison because of the dash.
        const BookingFoundException e({}, c.bookings);
        EXPECT_EQ(e.title(), q(c.title));
        EXPECT_EQ(e.customerTitle(), q(c.customerTitle));
        EXPECT_EQ(e.text(), q(c.title));
        EXPECT_EQ(QString::fromUtf8(e.what()), q(c.title));
    }
    // A message that is given takes the place of the title in both text() and what().
    const BookingFoundException withMessage(q("Zoë is booked"), bookings({"9:00 AM"}));
    EXPECT_EQ(withMessage.text(), q("Zoë is booked"));
    EXPECT_STREQ(withMessage.what(), "Zoë is booked");
}

TEST(BookingFoundException, OverrideBodyAddsOrReplacesTheTwoKeys)
{
    // The dumped text pins the order of keys too. "station" keeps its place in the body and only
    // changes its value, while the new key goes to the end. Starting from an empty object,
    // "walkin_not_booking" comes first.
    const Json body = json::parse(R"({"first_name": "Ann", "station": "kiosk", "email": "a@b.c"})");
    const Json out = BookingFoundException::overrideBody(body, "host");
    EXPECT_EQ(json::dump(out),
              R"({"first_name":"Ann","station":"host","email":"a@b.c","walkin_not_booking":true})");
    EXPECT_EQ(body["station"], "kiosk");  // a copy
    EXPECT_EQ(json::dump(BookingFoundException::overrideBody(Json::object(), "camera")),
              R"({"walkin_not_booking":true,"station":"camera"})");
}

TEST(BookingMatch, ReadsALookupElement)
{
    // The empty last name must not leave a space after "Ann". A null phone and a party size
    // written as 3.0 are both acceptable.
    const BookingMatch m = BookingMatch::fromJson(json::parse(R"({"confirmation_code": "MRD-9",
        "first_name": " Ann ", "last_name": "", "status": "confirmed",
        "reservation_date": "2026-12-16", "start_time": "14:05:00", "email": "a@b.c",
        "phone": null, "sync_id": "s1", "party_size": 3.0})"));
    EXPECT_EQ(m.confirmationCode, "MRD-9");
    EXPECT_EQ(m.fullName(), "Ann");
    EXPECT_EQ(m.status, "confirmed");
    EXPECT_EQ(m.reservationDate, "2026-12-16");
    EXPECT_EQ(m.startTime, "14:05:00");
    // No key is required: an empty object reads as a default match.
    EXPECT_EQ(BookingMatch::fromJson(Json::object()), BookingMatch{});

    // Here a wrong type is an error, where a found booking would ignore it. That includes a party
    // size given as text.
    for (const char* text : {R"({"first_name": 1})", R"({"status": true})", R"({"email": 5})",
                             R"({"party_size": "3"})", R"([])"}) {
        EXPECT_THROW(BookingMatch::fromJson(json::parse(std::string_view(text))), JsonError)
            << text;
    }
}

TEST(PreBookOrder, ReadsTheOrder)
{
    // Amounts may be text or numbers: "61.50" and 4 both read. Whole numbers are cut, so the
    // status 2.7 becomes 2 and the quantity 2.9 becomes 2.
    const PreBookOrder o = PreBookOrder::fromJson(json::parse(R"({"id": 88, "order_status": 2.7,
        "total": "61.50", "packages": [
          {"title": "Gold", "price": "12.50", "is_addon": false, "quantity": 2.9},
          {"title": "Mug", "price": 4, "is_addon": true},
          {"price": null, "quantity": null}]})"));
    EXPECT_EQ(o.orderStatus, 2);
    EXPECT_DOUBLE_EQ(o.total, 61.5);
    ASSERT_EQ(o.packages.size(), 3);
    // Members left out of the expected items keep their defaults, so the mug without a quantity is
    // expected to have the default one.
    EXPECT_EQ(o.packages[0], (PreBookItem{.title = "Gold", .price = 12.5, .quantity = 2}));
    EXPECT_EQ(o.packages[1], (PreBookItem{.title = "Mug", .price = 4, .isAddon = true}));
    EXPECT_EQ(o.packages[2], PreBookItem{});  // quantity 1
    // A fractional id satisfies the reader, and a total that is no number falls back to its
    // default instead of throwing.
    EXPECT_EQ(PreBookOrder::fromJson(json::parse(R"({"id": 1.5, "total": "n/a"})")),
              PreBookOrder{});

    // The id is required and must be a number. The status and quantity refuse text, although the
    // total and the prices accept it.
    for (const char* text :
         {R"({})", R"({"id": "88"})", R"({"id": 1, "order_status": "2"})",
          R"({"id": 1, "packages": {}})", R"({"id": 1, "packages": [3]})",
          R"({"id": 1, "packages": [{"title": 5}]})", R"({"id": 1, "packages": [{"is_addon": 1}]})",
          R"({"id": 1, "packages": [{"quantity": "2"}]})"}) {
        EXPECT_THROW(PreBookOrder::fromJson(json::parse(std::string_view(text))), JsonError)
            << text;
    }
}

}  // namespace
