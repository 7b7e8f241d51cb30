#pragma once

#include "json/json_readers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <string>

namespace vorn {

// A booking for today that shares the walk-in's e-mail or phone. Read leniently:
// a value of another type is simply not given.
struct FoundBooking {
    qint64 id = 0;
    QString code{};
    QString firstName{};
    QString lastName{};
    QString slotLabel{};  // the booked time as the Core words it
    bool isLate = false;
    QStringList matchedOn{};  // "email", "phone"
    // "check_in": waiting to be checked in; "return_to_queue": its registration
    // was cancelled, and checking it in restores it.
    QString action = QStringLiteral("check_in");
    QString cancelReason{};

    static FoundBooking fromJson(const Json& object);

    // The full name, or "This customer".
    QString name() const;
    bool cancelledOnline() const { return cancelReason == u"cancelled_online"; }
    // One or two state pills: how the booking stands, then "Late".
    QStringList states() const;
    // "Booked for …" and what matched, joined with " · ".
    QString meta() const;

    bool operator==(const FoundBooking&) const = default;
};

// The Core refused a walk-in because bookings for today match it.
class BookingFoundException : public std::exception {
public:
    // `bookings` is never empty when made by fromResponse.
    BookingFoundException(QString message, QList<FoundBooking> bookings);

    // Only a 409 whose JSON body says "booking_found" and lists at least one
    // booking with an id above 0; none for anything else.
    static std::optional<BookingFoundException> fromResponse(int httpStatus,
                                                             const QByteArray& body);
    // The walk-in body with "walkin_not_booking" true and "station" set: sent
    // again, it tells the Core to make the walk-in although bookings match.
    static Json overrideBody(const Json& body, const QString& station);

    const QString& message() const { return message_; }
    const QList<FoundBooking>& bookings() const { return bookings_; }

    // The prompt's title for the staff.
    QString title() const;
    // The prompt's title for the customer at the kiosk.
    QString customerTitle() const;
    // `message` when the Core sent one, else `title`.
    QString text() const { return message_.isEmpty() ? title() : message_; }

    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString message_;
    QList<FoundBooking> bookings_;
    std::string what_;
};

}  // namespace vorn
