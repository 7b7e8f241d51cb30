#include "models/registration.h"

#include "json/field_table.h"
#include "json/object_list_reader.h"

#include <QSet>

namespace vorn {

using namespace json;

AddedPackage AddedPackage::fromJson(const Json& object)
{
    requireObject(object, "added package");
    AddedPackage p;
    // A blank label falls back to the name, but a label that is there is kept
    // untrimmed, as the Core wrote it.
    const auto label = textIfText(given(object, "label"));
    if (label && !label->trimmed().isEmpty()) {
        p.label = *label;
    } else {
        p.label = textOr(object, "name", {});
    }
    p.includes = optText(object, "includes");
    optReal(object, "qty");
    return p;
}

QList<AddedPackage> AddedPackage::listFrom(const Json* value)
{
    QList<AddedPackage> out;
    for (const Json* element : objectsIn(value)) {
        AddedPackage p = fromJson(*element);
        if (!p.label.isEmpty()) {
            out.append(std::move(p));
        }
    }
    return out;
}

Saving Saving::fromJson(const Json& object)
{
    requireObject(object, "saving");
    Saving s;
    s.code = optText(object, "code");
    if (const Json* amount = given(object, "amount");
        amount && !amount->is_number() && !amount->is_string()) {
        wrongType("amount", "a number or a text");
    }
    optText(object, "label");
    return s;
}

QList<Saving> Saving::listFrom(const Json* value)
{
    QList<Saving> out;
    for (const Json* element : objectsIn(value)) {
        out.append(fromJson(*element));
    }
    return out;
}

QStringList promoCodesFrom(const std::optional<QString>& promoCode, const QList<Saving>& savings)
{
    QStringList codes;
    QSet<QString> seen;
    const auto offer = [&](const std::optional<QString>& candidate) {
        if (!candidate) {
            return;
        }
        const QString code = candidate->trimmed();
        if (code.isEmpty()) {
            return;
        }
        const QString key = code.toLower();
        if (!seen.contains(key)) {
            seen.insert(key);
            codes.append(code);
        }
    };
    offer(promoCode);
    for (const Saving& saving : savings) {
        offer(saving.code);
    }
    return codes;
}

StationMarkerPayload StationMarkerPayload::fromJson(const Json& object)
{
    requireObject(object, "station marker");
    StationMarkerPayload m;
    m.bookingType = textOr(object, "booking_type", m.bookingType);
    m.typeLabel = optText(object, "type_label");
    m.packageName = optText(object, "package_name");
    m.fill = optText(object, "fill");
    m.border = optText(object, "border");
    optText(object, "label");
    return m;
}

std::optional<StationMarkerPayload> StationMarkerPayload::optionalIn(const Json& object,
                                                                     std::string_view key)
{
    const Json* marker = objectOrNull(object, key);
    return marker ? std::optional(fromJson(*marker)) : std::nullopt;
}

namespace {

StructuredNotes notesFrom(const Json& value, std::string_view key)
{
    if (!value.is_object()) {
        wrongType(key, "an object");
    }
    StructuredNotes notes;
    notes.reserve(static_cast<qsizetype>(value.size()));
    for (const auto& [label, text] : value.get_ref<const Json::object_t&>()) {
        notes.append({toQString(label), textValue(text, key)});
    }
    return notes;
}

using namespace json::field;

// Every key the record knows except "id", which is required and read first.
const FieldTable<Registration>& registrationFields()
{
    using R = Registration;
    static const FieldTable<Registration> table = {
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
        {"age_range", text<&R::ageRange>},
        {"group_size", integer<&R::groupSize>},
        {"optins", text<&R::optins>},
        {"notes", text<&R::notes>},
        {"order_text", text<&R::orderText>},
        {"promo_code", text<&R::promoCode>},
        {"pet_type", text<&R::petType>},
        {"pet_breed", text<&R::petBreed>},
        {"status", text<&R::status>},
        {"reservation_time", text<&R::reservationTime>},
        {"is_late", flag<&R::isLate>},
        {"sort_order", integer<&R::sortOrder>},
        {"is_retake", flag<&R::isRetake>},
        {"created_at", text<&R::createdAt>},
        {"status_display", text<&R::statusDisplay>},
        {"structured_notes",
         [](R& r, const Json& v, std::string_view k) { r.structuredNotes = notesFrom(v, k); }},
        {"is_queue_active", flag<&R::isQueueActive>},
        {"station_marker",
         [](R& r, const Json& v, std::string_view) {
             if (v.is_object()) {
                 r.stationMarker = StationMarkerPayload::fromJson(v);
             }
         }},
        {"added_packages", [](R& r, const Json& v,
                              std::string_view) { r.addedPackages = AddedPackage::listFrom(&v); }},
        {"booking_table", text<&R::bookingTable>},
        {"savings",
         [](R& r, const Json& v, std::string_view) { r.savings = Saving::listFrom(&v); }},
        {"amount_prepaid", real<&R::amountPrepaid>},
        // Sent by the Core and checked, but no screen reads them.
        {"event_id", checked<&intValue>},
        {"source_type", checked<&intValue>},
        {"child_wishlist", checked<&textValue>},
        {"child_age", checked<&textValue>},
        {"elf_name", checked<&textValue>},
        {"custom_fields", checked<&textValue>},
        {"current_station", checked<&textValue>},
        {"fastpass_status", checked<&textValue>},
        {"updated_at", checked<&textValue>},
        {"optin", checked<&boolValue>},
        {"fastpass", checked<&boolValue>},
        {"email_uploaded", checked<&boolValue>},
        {"userdata_uploaded", checked<&boolValue>},
        {"text_uploaded", checked<&boolValue>},
        {"data_declined", checked<&boolValue>},
    };
    return table;
}

bool containsLower(const std::optional<QString>& field, const QString& query)
{
    return field && field->toLower().contains(query);
}

}  // namespace

Registration Registration::fromJson(const Json& object)
{
    requireObject(object, "registration");
    Registration r;
    r.id = requiredInt(object, "id");
    registrationFields().read(r, object);
    return r;
}

QList<Registration> Registration::listFromJson(const Json& list)
{
    if (!list.is_array()) {
        throw JsonError("registrations are not a JSON list");
    }
    QList<Registration> out;
    out.reserve(static_cast<qsizetype>(list.size()));
    for (const Json& element : list) {
        out.append(fromJson(element));
    }
    return out;
}

QList<Registration> Registration::listFromJson(const QByteArray& body)
{
    QList<Registration> out;
    forEachObjectInList(std::string_view(body.constData(), static_cast<size_t>(body.size())),
                        [&out](const Json& element) { out.append(fromJson(element)); });
    return out;
}

QString Registration::displayNameForStatus(const QString& status)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("registered"), QStringLiteral("Waiting")},
        {QStringLiteral("checked_in"), QStringLiteral("Checked In")},
        {QStringLiteral("elf_processed"), QStringLiteral("Elf Done")},
        {QStringLiteral("photographed"), QStringLiteral("Camera")},
        {QStringLiteral("previewing"), QStringLiteral("Preview")},
        {QStringLiteral("checkout"), QStringLiteral("Checkout")},
        {QStringLiteral("complete"), QStringLiteral("Complete")},
        {QStringLiteral("cancelled"), QStringLiteral("Cancelled")},
        {QStringLiteral("no_show"), QStringLiteral("No Show")},
    };
    return names.value(status, status);
}

bool Registration::matchesQuery(const QString& lowerCaseQuery) const
{
    return fullName().toLower().contains(lowerCaseQuery) || containsLower(code, lowerCaseQuery) ||
           containsLower(email, lowerCaseQuery) ||
           phone.value_or(QString()).contains(lowerCaseQuery);
}

}  // namespace vorn
