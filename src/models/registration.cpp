/*
 * Turns the Core's registration JSON into values and answers the small questions that screens ask
 * of them. The reading rules sit in registration_fields, so the fromJson and listFrom functions
 * here are thin wrappers that bind those templates to the Json type. Reading either gives a
 * complete value or lets the exception through. The rest is text work: merging promo codes, naming
 * a status and matching a search query.
 */
#include "models/registration.h"

#include "models/registration_fields.h"

#include <QSet>

namespace vorn {

using namespace json;

AddedPackage AddedPackage::fromJson(const Json& object)
{
    return registration_fields::readAddedPackage(object);
}

QList<AddedPackage> AddedPackage::listFrom(const Json* value)
{
    return value ? registration_fields::addedPackagesIn(*value) : QList<AddedPackage>();
}

Saving Saving::fromJson(const Json& object)
{
    return registration_fields::readSaving(object);
}

QList<Saving> Saving::listFrom(const Json* value)
{
    return value ? registration_fields::savingsIn(*value) : QList<Saving>();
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
        // The lower-case copy serves only for comparison. With " Save10 " as the promo code and
        // savings SAVE10 and VIP, the result is Save10, VIP: the first spelling is the one shown.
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
    return registration_fields::readStationMarker(object);
}

std::optional<StationMarkerPayload> StationMarkerPayload::optionalIn(const Json& object,
                                                                     std::string_view key)
{
    const Json* marker = objectOrNull(object, key);
    return marker ? std::optional(fromJson(*marker)) : std::nullopt;
}

namespace {

// Only the field is lowered here. A query that still holds a capital letter could not match.
bool containsLower(const std::optional<QString>& field, const QString& query)
{
    return field && field->toLower().contains(query);
}

}  // namespace

Registration Registration::fromJson(const Json& object)
{
    Registration r;
    registration_fields::readRegistration(r, object);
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
        // Fills the new element in place, so no finished record has to be moved. If one element
        // throws, the partly built list is destroyed on the way out.
        registration_fields::readRegistration(out.emplaceBack(), element);
    }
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
    // The name is searched as one string, so "ann lee" finds Ann Lee. An empty query matches every
    // registration, because any text contains the empty text.
    return fullName().toLower().contains(lowerCaseQuery) || containsLower(code, lowerCaseQuery) ||
           containsLower(email, lowerCaseQuery) ||
           phone.value_or(QString()).contains(lowerCaseQuery);
}

}  // namespace vorn
