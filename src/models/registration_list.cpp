// The registrations and queue answers: big lists read straight from the bytes.

#include "json/object_list_decoder.h"
#include "models/registration.h"
#include "models/registration_fields.h"

namespace vorn {

QList<Registration> Registration::listFromJson(const QByteArray& body)
{
    return json::decodeObjectList<Registration>(body, [](Registration& r, const auto& object) {
        registration_fields::readRegistration(r, object);
    });
}

}  // namespace vorn
