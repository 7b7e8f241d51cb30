#pragma once

#include "json/json_readers.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace vorn {

// Records give every member an initialiser, so that code building one (Local
// Mode, tests) can name only the members it sets in a designated initialiser.

// A package or add-on booked for a visit.
struct AddedPackage {
    QString label{};  // never empty in an entry kept by listFrom
    std::optional<QString> includes{};

    static AddedPackage fromJson(const Json& object);
    // Not a list gives an empty list; elements that are not objects are skipped,
    // and so are entries without a label.
    static QList<AddedPackage> listFrom(const Json* value);

    bool operator==(const AddedPackage&) const = default;
};

// A discount applied to a visit.
struct Saving {
    std::optional<QString> code{};  // the promo code that produced it

    static Saving fromJson(const Json& object);
    // Not a list gives an empty list; elements that are not objects are skipped.
    static QList<Saving> listFrom(const Json* value);

    bool operator==(const Saving&) const = default;
};

// The promo codes to show: `promoCode` first, then the savings' codes, each
// trimmed, blanks dropped, and a code seen before in any letter case dropped.
QStringList promoCodesFrom(const std::optional<QString>& promoCode, const QList<Saving>& savings);

// The booking-type marker the Core attaches to registrations and reservations.
struct StationMarkerPayload {
    QString bookingType = QStringLiteral("standard");
    std::optional<QString> typeLabel{};
    std::optional<QString> packageName{};
    std::optional<QString> fill{};    // hexadecimal colour text
    std::optional<QString> border{};  // hexadecimal colour text

    static StationMarkerPayload fromJson(const Json& object);
    // The marker under `key` when its value is an object; none for anything else.
    static std::optional<StationMarkerPayload> optionalIn(const Json& object, std::string_view key);

    bool isVip() const { return bookingType == u"vip"; }
    bool isCorporate() const { return bookingType == u"corporate"; }

    bool operator==(const StationMarkerPayload&) const = default;
};

// One labelled note, in the order the Core sent them.
using StructuredNotes = QList<std::pair<QString, QString>>;

// One customer's (one family's) visit as the Core sends it.
struct Registration {
    qint64 id = 0;
    std::optional<QString> syncId{};
    std::optional<QString> code{};
    QString firstName{};
    QString lastName{};
    std::optional<QString> email{};
    std::optional<QString> phone{};
    std::optional<QString> childName{};
    std::optional<QString> postalCode{};
    std::optional<QString> streetAddress{};
    std::optional<QString> dateOfBirth{};
    std::optional<QString> ageRange{};
    qint64 groupSize = 1;
    std::optional<QString> optins{};  // a JSON object of opt-in key → bool, as text
    std::optional<QString> notes{};
    std::optional<QString> orderText{};
    std::optional<QString> promoCode{};
    std::optional<QString> petType{};
    std::optional<QString> petBreed{};
    QString status = QStringLiteral("registered");
    std::optional<QString> reservationTime{};
    bool isLate = false;
    qint64 sortOrder = 0;
    bool isRetake = false;
    QString createdAt{};
    std::optional<QString> statusDisplay{};
    std::optional<StructuredNotes> structuredNotes{};
    // Exactly false: waiting at the current station; true or none: started.
    std::optional<bool> isQueueActive{};
    std::optional<StationMarkerPayload> stationMarker{};
    QList<AddedPackage> addedPackages{};
    std::optional<QString> bookingTable{};
    QList<Saving> savings{};
    std::optional<double> amountPrepaid{};

    // Throws JsonError when "id" is missing or not an integer, or when any key it
    // knows has the wrong JSON type.
    static Registration fromJson(const Json& object);
    // A JSON list of registration objects, as the queue and registrations answers
    // carry; anything else, or any unreadable element, makes the list unreadable.
    static QList<Registration> listFromJson(const Json& list);
    // The same from the raw body, with the fast parser: what the backend calls
    // for the big lists. Any thread may call it.
    static QList<Registration> listFromJson(const QByteArray& body);

    // The fixed display name of a status; an unknown status is shown as it is.
    static QString displayNameForStatus(const QString& status);

    // The first name, one space and the last name (the space is always there).
    QString fullName() const { return firstName + u' ' + lastName; }
    bool isTest() const { return code == u"__TEST__"; }
    // The "YYYY-MM-DD" part of `createdAt`.
    QString createdDate() const { return createdAt.left(10); }
    QStringList promoCodes() const { return promoCodesFrom(promoCode, savings); }
    bool hasPromo() const { return !promoCodes().isEmpty(); }
    // The stage as shown everywhere: the Core's own wording when it sent one.
    QString statusText() const { return statusDisplay.value_or(displayNameForStatus(status)); }
    // `lowerCaseQuery` must already be in lower case. Names, code and e-mail are
    // compared in lower case; the phone as stored.
    bool matchesQuery(const QString& lowerCaseQuery) const;

    bool operator==(const Registration&) const = default;
};

}  // namespace vorn
