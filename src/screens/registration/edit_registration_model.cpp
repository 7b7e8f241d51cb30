/*
 * Converts a registration to editable text and back to an update body, with a matching exception
 * for test customers in both directions.
 */
#include "screens/registration/edit_registration_model.h"

#include <algorithm>

namespace vorn {

namespace {

// Text of nothing but spaces counts as empty and gives null, while " Rex " gives "Rex".
Json textOrNull(const QString& value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? Json(nullptr) : Json(json::toStd(trimmed));
}

}  // namespace

EditValues editValuesFrom(const Registration& r)
{
    EditValues v;
    v.first = r.firstName;
    v.last = r.lastName;
    v.email = r.email.value_or(QString());
    v.phone = r.phone.value_or(QString());
    // The code is hidden here and left out by editBody when still empty; the two rules depend on
    // each other.
    v.code = r.isTest() ? QString() : r.code.value_or(QString());
    v.children = r.childName.value_or(QString());
    v.postal = r.postalCode.value_or(QString());
    v.petType = r.petType.value_or(QString());
    v.petBreed = r.petBreed.value_or(QString());
    v.notes = r.notes.value_or(QString());
    v.groupSize = std::max<qint64>(1, r.groupSize);
    return v;
}

Json editBody(const EditValues& v, const Registration& original)
{
    Json body = Json::object();
    body["first_name"] = json::toStd(v.first.trimmed());
    body["last_name"] = json::toStd(v.last.trimmed());
    body["email"] = textOrNull(v.email);
    body["phone"] = textOrNull(v.phone);
    // An empty code sends no key for a test customer, but null for anyone else, which clears it. A
    // code typed for a test customer is sent.
    if (!(original.isTest() && v.code.trimmed().isEmpty())) {
        body["code"] = textOrNull(v.code);
    }
    body["child_name"] = textOrNull(v.children);
    body["group_size"] = v.groupSize;
    body["postal_code"] = textOrNull(v.postal);
    body["pet_type"] = textOrNull(v.petType);
    body["pet_breed"] = textOrNull(v.petBreed);
    body["notes"] = textOrNull(v.notes);
    return body;
}

}  // namespace vorn
