/*
 * Turns the Core's refusal of a walk-in into a typed exception and words the prompts shown for it.
 * fromResponse narrows an HTTP answer step by step and gives none as soon as one condition fails;
 * each listed object goes through FoundBooking::fromJson, and those without a positive id are
 * dropped. The titles, labels and state pills are then worked out on demand from the stored
 * bookings. To go ahead despite the matches, overrideBody prepares the body for a second request.
 */
#include "models/booking_found.h"

namespace vorn {

using namespace json;

namespace {

QString trimmedText(const Json& object, std::string_view key)
{
    // Absent, null and non-text values all end as an empty string, so callers need only test
    // isEmpty.
    return textIfText(given(object, key)).value_or(QString()).trimmed();
}

}  // namespace

FoundBooking FoundBooking::fromJson(const Json& object)
{
    requireObject(object, "found booking");
    FoundBooking b;
    if (const Json* id = given(object, "id")) {
        // An id that is absent or not a number stays 0, which fromResponse later filters out.
        b.id = truncatedNumber(*id).value_or(0);
    }
    b.code = trimmedText(object, "code");
    b.firstName = trimmedText(object, "first_name");
    b.lastName = trimmedText(object, "last_name");
    b.slotLabel = trimmedText(object, "slot_label");
    const Json* late = given(object, "is_late");
    // Only the JSON literal true counts; 1 or "true" leaves the booking not late.
    b.isLate = late && late->is_boolean() && late->get<bool>();
    if (const Json* matched = given(object, "matched_on"); matched && matched->is_array()) {
        for (const Json& element : *matched) {
            if (element.is_string()) {
                b.matchedOn.append(toQString(element.get_ref<const std::string&>()));
            }
        }
    }
    // Any other action, known or not, leaves the default "check_in", so states() has just two
    // cases to tell apart.
    if (textIfText(given(object, "action")) == u"return_to_queue") {
        b.action = QStringLiteral("return_to_queue");
    }
    b.cancelReason = trimmedText(object, "cancel_reason");
    return b;
}

QString FoundBooking::name() const
{
    // Trimming after joining removes the stray blank when only one of the names is given.
    const QString full = (firstName + u' ' + lastName).trimmed();
    return full.isEmpty() ? QStringLiteral("This customer") : full;
}

// A cancelled booking with reason "cancelled_online" that is also late gives "Customer cancelled
// online", then "Late".
QStringList FoundBooking::states() const
{
    QStringList out;
    if (action == u"return_to_queue") {
        out.append(cancelledOnline() ? QStringLiteral("Customer cancelled online")
                                     : QStringLiteral("Cancelled on this Mac"));
    } else {
        out.append(QStringLiteral("Waiting to check in"));
    }
    if (isLate) {
        out.append(QStringLiteral("Late"));
    }
    return out;
}

// With slot "2:30 PM" and both "email" and "phone" matched, this gives "Booked for 2:30 PM · same
// email and phone".
QString FoundBooking::meta() const
{
    QStringList parts;
    parts.append(slotLabel.isEmpty() ? QStringLiteral("Booked today")
                                     : QStringLiteral("Booked for ") + slotLabel);
    const bool email = matchedOn.contains(u"email");
    const bool phone = matchedOn.contains(u"phone");
    if (email && phone) {
        parts.append(QStringLiteral("same email and phone"));
    } else if (email) {
        parts.append(QStringLiteral("same email"));
    } else if (phone) {
        parts.append(QStringLiteral("same phone"));
    }
    return parts.join(QStringLiteral(" · "));
}

// what_ is built by text(), which reads message_ and bookings_, so it must stay declared after
// both: members are initialised in declaration order.
BookingFoundException::BookingFoundException(QString message, QList<FoundBooking> bookings)
    : message_(std::move(message)), bookings_(std::move(bookings)), what_(text().toStdString())
{
}

std::optional<BookingFoundException> BookingFoundException::fromResponse(int httpStatus,
                                                                         const QByteArray& body)
{
    if (httpStatus != 409) {
        return std::nullopt;
    }
    Json answer;
    try {
        answer = json::parse(body);
    } catch (const JsonError&) {
        return std::nullopt;
    }
    // An absent or non-text "error" compares unequal as well, so it also ends here.
    if (textIfText(given(answer, "error")) != u"booking_found") {
        return std::nullopt;
    }
    const Json* list = given(answer, "bookings");
    if (!list || !list->is_array()) {
        return std::nullopt;
    }
    QList<FoundBooking> bookings;
    for (const Json* element : objectsIn(list)) {
        FoundBooking booking = FoundBooking::fromJson(*element);
        if (booking.id > 0) {
            bookings.append(std::move(booking));
        }
    }
    // Checked after the filter: a list holding only unusable ids is treated as no match at all.
    if (bookings.isEmpty()) {
        return std::nullopt;
    }
    return BookingFoundException(textIfText(given(answer, "message")).value_or(QString()),
                                 std::move(bookings));
}

Json BookingFoundException::overrideBody(const Json& body, const QString& station)
{
    // Works on a copy, so the caller's body stays as it was; a body that is not an object is
    // replaced by an empty one that can take the two keys.
    Json copy = body.is_object() ? body : Json::object();
    copy["walkin_not_booking"] = true;
    copy["station"] = toStd(station);
    return copy;
}

QString BookingFoundException::title() const
{
    if (bookings_.size() > 1) {
        return QString::number(bookings_.size()) +
               QStringLiteral(" bookings today — check in their booking");
    }
    // The constructor is public and accepts an empty list, so first() is guarded here.
    const QString slot = bookings_.isEmpty() ? QString() : bookings_.first().slotLabel;
    return (slot.isEmpty() ? QStringLiteral("Booked today")
                           : QStringLiteral("Booked for ") + slot) +
           QStringLiteral(" — check in their booking");
}

QString BookingFoundException::customerTitle() const
{
    if (bookings_.size() > 1) {
        return QStringLiteral("You have ") + QString::number(bookings_.size()) +
               QStringLiteral(" bookings today");
    }
    const QString slot = bookings_.isEmpty() ? QString() : bookings_.first().slotLabel;
    return slot.isEmpty() ? QStringLiteral("You’re booked today")
                          : QStringLiteral("You’re booked today at ") + slot;
}

}  // namespace vorn
