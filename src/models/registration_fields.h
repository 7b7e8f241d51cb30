/*
 * Fills a Registration from one JSON object by way of a table that pairs each key with the
 * function that reads it. readRegistration is the way in: it insists on an object and hands the
 * record to the table, whose rows either store plain values or call the readers above it for
 * packages, savings, the marker and the notes. Some keys are checked for their type and leave
 * nothing in the record.
 */
#pragma once

// How a registration and the small records inside it are read from JSON, written
// once for any value type of json/json_value.h: fromJson reads nlohmann
// documents with these, and the big lists are read with the same rules straight
// from the fast parser.

#include "json/field_table.h"
#include "models/registration.h"

#include <utility>

namespace vorn::registration_fields {

using namespace json;

template <class V>
AddedPackage readAddedPackage(const V& object)
{
    rules::requireObject(object, "added package");
    // The names on the left are bound by position, so they must keep the order of the keys on the
    // right; a swap would still compile.
    const auto [label, name, includes, qty] =
        rules::membersOf<4>(object, {"label", "name", "includes", "qty"});
    AddedPackage p;
    // A blank label falls back to the name, but a label that is there is kept
    // untrimmed, as the Core wrote it.
    if (rules::isGiven(label) && kindOf(*label) == Kind::text) {
        p.label = rules::sharedText(*label, "label");
    }
    // A label that is not text was left empty above and is handled here too: 7 or "  " with the
    // name "Print" gives "Print". With no name the label ends up empty, which makes
    // addedPackagesIn drop the entry.
    if (p.label.trimmed().isEmpty()) {
        p.label = rules::isGiven(name) ? rules::sharedText(*name, "name") : QString();
    }
    if (rules::isGiven(includes)) {
        p.includes = rules::sharedText(*includes, "includes");
    }
    // The number read here is not kept; the call is made for its type check alone.
    if (rules::isGiven(qty)) {
        rules::real(*qty, "qty");
    }
    return p;
}

// The objects of a list, unlabelled entries dropped; anything but a list gives none.
template <class V>
QList<AddedPackage> addedPackagesIn(const V& value)
{
    QList<AddedPackage> out;
    if (kindOf(value) == Kind::list) {
        out.reserve(static_cast<qsizetype>(sizeOf(value)));
    }
    rules::forEachObjectIn(&value, [&out](const V& element) {
        AddedPackage p = readAddedPackage(element);
        if (!p.label.isEmpty()) {
            out.append(std::move(p));
        }
    });
    return out;
}

template <class V>
Saving readSaving(const V& object)
{
    rules::requireObject(object, "saving");
    const auto [code, amount, label] = rules::membersOf<3>(object, {"code", "amount", "label"});
    Saving s;
    if (rules::isGiven(code)) {
        s.code = rules::sharedText(*code, "code");
    }
    // An amount may come as a number or as text, so 5 and "5.00" both pass while true is refused.
    if (rules::isGiven(amount) && !isNumber(kindOf(*amount)) && kindOf(*amount) != Kind::text) {
        wrongType("amount", "a number or a text");
    }
    if (rules::isGiven(label)) {
        rules::checkText(*label, "label");
    }
    return s;
}

// Unlike a package without a label, a saving without a code stays in the list, so users of the
// list must expect a missing code.
template <class V>
QList<Saving> savingsIn(const V& value)
{
    QList<Saving> out;
    if (kindOf(value) == Kind::list) {
        out.reserve(static_cast<qsizetype>(sizeOf(value)));
    }
    rules::forEachObjectIn(&value, [&out](const V& element) { out.append(readSaving(element)); });
    return out;
}

template <class V>
StationMarkerPayload readStationMarker(const V& object)
{
    rules::requireObject(object, "station marker");
    const auto members = rules::membersOf<6>(
        object, {"booking_type", "type_label", "package_name", "fill", "border", "label"});
    // A member that was not given yields none, which leaves an optional field unset. `i` alone
    // picks the value, so it must be the place of `key` in the list above.
    const auto text = [&members](std::size_t i, std::string_view key) {
        return rules::isGiven(members[i]) ? std::optional(rules::sharedText(*members[i], key))
                                          : std::nullopt;
    };
    StationMarkerPayload m;
    // The member already holds "standard", which value_or puts back when no type was given.
    m.bookingType = text(0, "booking_type").value_or(m.bookingType);
    m.typeLabel = text(1, "type_label");
    m.packageName = text(2, "package_name");
    m.fill = text(3, "fill");
    m.border = text(4, "border");
    if (rules::isGiven(members[5])) {
        rules::checkText(*members[5], "label");
    }
    return m;
}

template <class V>
StructuredNotes notesFrom(const V& value, std::string_view key)
{
    if (kindOf(value) != Kind::object) {
        wrongType(key, "an object");
    }
    StructuredNotes notes;
    notes.reserve(static_cast<qsizetype>(sizeOf(value)));
    // The label is the member's own key, taken from the text pool; the note is read under the
    // outer `key`, not under its label.
    forEachMember(value, [&](std::string_view label, const V& text) {
        notes.append({json::sharedText(textPoolOf(value), label), rules::text(text, key)});
    });
    return notes;
}

// Every key the record knows.
template <class V>
const FieldTable<Registration, V>& registrationTable()
{
    using R = Registration;
    using namespace json::field;
    // Built once for each V, on the first call. C++ makes other threads wait while one builds a
    // local static, which matters because lists may be read on any thread.
    static const FieldTable<Registration, V> table = {
        {"id", integer<&R::id>, Presence::required},
        {"sync_id", text<&R::syncId>},
        {"code", text<&R::code>},
        {"first_name", text<&R::firstName>},
        {"last_name", text<&R::lastName>},
        {"email", text<&R::email>},
        {"phone", text<&R::phone>},
        {"child_name", text<&R::childName>},
        {"postal_code", text<&R::postalCode>},
        {"street_address", text<&R::streetAddress>},
        {"date_of_birth", text<&R::dateOfBirth>},
        {"age_range", sharedText<&R::ageRange>},
        {"group_size", integer<&R::groupSize>},
        {"optins", sharedText<&R::optins>},
        {"notes", text<&R::notes>},
        {"order_text", text<&R::orderText>},
        {"promo_code", sharedText<&R::promoCode>},
        {"pet_type", sharedText<&R::petType>},
        {"pet_breed", sharedText<&R::petBreed>},
        {"status", sharedText<&R::status>},
        {"reservation_time", sharedText<&R::reservationTime>},
        {"is_late", flag<&R::isLate>},
        {"sort_order", integer<&R::sortOrder>},
        {"is_retake", flag<&R::isRetake>},
        {"created_at", text<&R::createdAt>},
        {"status_display", sharedText<&R::statusDisplay>},
        {"structured_notes",
         [](R& r, const V& v, std::string_view k) { r.structuredNotes = notesFrom(v, k); }},
        {"is_queue_active", flag<&R::isQueueActive>},
        {"station_marker",
         [](R& r, const V& v, std::string_view) {
             // A marker of another type, such as a text, is passed over and the record keeps none;
             // inside an object, a member of the wrong type is still an error.
             if (kindOf(v) == Kind::object) {
                 r.stationMarker = readStationMarker(v);
             }
         }},
        {"added_packages",
         [](R& r, const V& v, std::string_view) { r.addedPackages = addedPackagesIn(v); }},
        {"booking_table", sharedText<&R::bookingTable>},
        {"savings", [](R& r, const V& v, std::string_view) { r.savings = savingsIn(v); }},
        {"amount_prepaid", real<&R::amountPrepaid>},
        // Sent by the Core and checked, but no screen reads them.
        {"event_id", checkedInt<R, V>},
        {"source_type", checkedInt<R, V>},
        {"child_wishlist", checkedText<R, V>},
        {"child_age", checkedText<R, V>},
        {"elf_name", checkedText<R, V>},
        {"custom_fields", checkedText<R, V>},
        {"current_station", checkedText<R, V>},
        {"fastpass_status", checkedText<R, V>},
        {"updated_at", checkedText<R, V>},
        {"optin", checkedBool<R, V>},
        {"fastpass", checkedBool<R, V>},
        {"email_uploaded", checkedBool<R, V>},
        {"userdata_uploaded", checkedBool<R, V>},
        {"text_uploaded", checkedBool<R, V>},
        {"data_declined", checkedBool<R, V>},
    };
    return table;
}

// Fills a default-made registration from one JSON object.
template <class V>
void readRegistration(Registration& r, const V& object)
{
    rules::requireObject(object, "registration");
    // The record must be fresh: the marker's row assigns only when it finds an object, so a reused
    // record could keep the marker of an earlier one.
    registrationTable<V>().read(r, object);
}

}  // namespace vorn::registration_fields
