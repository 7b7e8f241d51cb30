/*
 * Converts walk-in guests and the form's field choices to JSON and back. StandaloneEntry::toJson
 * passes the status and creation time through the name and stamp functions, and fromJson sends
 * them back through the matching parsers, so each pair must change together. Reading is strict
 * about the id and the types of the guest's details, but falls back to a default for an unknown
 * status or unreadable stamp.
 */
#include "models/standalone_entry.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace vorn {

namespace {

// An empty text is written as "" and so stays distinct from an absent one.
Json optionalText(const std::optional<QString>& text)
{
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

// Any JSON number cut toward zero; a number beyond the integer range keeps the
// guest with the nearest integer rather than losing it.
qint64 groupSizeFrom(const Json& object)
{
    const Json* v = json::given(object, "group_size");
    if (!v) {
        return 1;
    }
    // Must come before the is_number_integer test, which is also true for unsigned numbers: 2^63
    // read there as qint64 would turn negative instead of being capped.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<qint64>::max());
        return u > max ? std::numeric_limits<qint64>::max() : static_cast<qint64>(u);
    }
    if (v->is_number_integer()) {
        return v->get<qint64>();
    }
    if (v->is_number_float()) {
        // Cutting toward zero makes 2.9 a 2 and -0.5 a 0. The range tests below come before the
        // cast because casting an out-of-range double is undefined.
        const double d = std::trunc(v->get<double>());
        // 2^63 is the first double past the range on either side.
        if (d >= 9223372036854775808.0) {
            return std::numeric_limits<qint64>::max();
        }
        // Strict, unlike the upper test, because -2^63 itself is a valid qint64.
        if (d < -9223372036854775808.0) {
            return std::numeric_limits<qint64>::min();
        }
        return static_cast<qint64>(d);
    }
    throw JsonError("key \"group_size\" is not a number");
}

QDateTime createdAtFrom(const Json& object, const QDateTime& readAt)
{
    // Nothing about this key throws: a number, or text that is no date-time, ends at the fallback
    // just as a missing key does.
    const Json* v = json::given(object, "created_at");
    if (v && v->is_string()) {
        const QDateTime stamp =
            parseStandaloneStamp(json::toQString(v->get_ref<const std::string&>()));
        if (stamp.isValid()) {
            return stamp;
        }
    }
    return readAt;
}

}  // namespace

// --- Status ------------------------------------------------------------------

QString standaloneStatusName(StandaloneStatus status)
{
    // Without a default case, compilers can warn when a new status has no name here. The return
    // after the switch serves only values outside the enum.
    switch (status) {
        case StandaloneStatus::walkin:
            return QStringLiteral("walkin");
        case StandaloneStatus::inProgress:
            return QStringLiteral("inProgress");
        case StandaloneStatus::resolved:
            return QStringLiteral("resolved");
    }
    return QStringLiteral("walkin");
}

StandaloneStatus standaloneStatusFromName(const QString& name)
{
    if (name == QLatin1String("inProgress")) {
        return StandaloneStatus::inProgress;
    }
    if (name == QLatin1String("resolved")) {
        return StandaloneStatus::resolved;
    }
    return StandaloneStatus::walkin;
}

// --- Stamps ------------------------------------------------------------------

QString standaloneStampText(const QDateTime& time)
{
    // The text carries no zone, so the time has to be local before it is split;
    // parseStandaloneStamp reads zoneless text as local time again.
    const QDateTime local = time.toLocalTime();
    return local.date().toString(Qt::ISODate) + QLatin1Char('T') +
           local.time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QDateTime parseStandaloneStamp(const QString& text)
{
    // Groups 1 to 3 are the date, 4 to 7 the time and its fraction, 8 the "Z", 9 to 11 the offset.
    // The zone part sits inside the optional time part, so "2024-05-01Z" does not match, while
    // "20240501T1430+02" does.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-?(\d\d)-?(\d\d)(?:[Tt ](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"( ?(?:([zZ])|([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch()) {
        return {};
    }
    // A group that took no part in the match reads as 0, so a date alone means midnight and "+02"
    // has zero offset minutes.
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    int ms = 0;
    if (m.hasCaptured(7)) {
        // The digits are a decimal fraction, hence the padding on the right: "5" becomes 500 ms
        // and "123456" is cut to 123 ms.
        ms = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    }
    const QTime time(number(4), number(5), number(6), ms);
    // The pattern checks only the number of digits; 2024-02-30 and 25:00 are turned away here.
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    if (m.hasCaptured(8)) {
        return QDateTime(date, time, QTimeZone::utc()).toLocalTime();
    }
    if (m.hasCaptured(9)) {
        const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59) {
            return {};
        }
        // The sign covers hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
        // seconds.
        const QTimeZone zone(sign * (hours * 3600 + minutes * 60));
        return QDateTime(date, time, zone).toLocalTime();
    }
    return QDateTime(date, time);
}

// --- Records -----------------------------------------------------------------

Json StandaloneEntry::toJson() const
{
    Json o = Json::object();
    o["id"] = json::toStd(id);
    o["name"] = json::toStd(name);
    o["email"] = optionalText(email);
    o["phone"] = optionalText(phone);
    o["group_size"] = groupSize;
    o["notes"] = optionalText(notes);
    // Stored by name rather than by number, so the stored value does not depend on the enum's
    // numbering.
    o["status"] = json::toStd(standaloneStatusName(status));
    o["created_at"] = json::toStd(standaloneStampText(createdAt));
    return o;
}

void StandaloneEntry::setGuest(StandaloneGuest guest)
{
    // The id, status and creation time are left alone, so editing a guest's details keeps their
    // identity and place in the queue.
    name = std::move(guest.name);
    email = std::move(guest.email);
    phone = std::move(guest.phone);
    groupSize = guest.groupSize;
    notes = std::move(guest.notes);
}

StandaloneEntry StandaloneEntry::fromJson(const Json& object, const QDateTime& readAt)
{
    json::requireObject(object, "walk-in guest");
    // The id is the one key without a fallback; a missing name becomes empty and a missing group
    // size becomes 1.
    const Json* idValue = json::given(object, "id");
    if (!idValue || !idValue->is_string()) {
        throw JsonError("walk-in guest has no text id");
    }
    StandaloneEntry e;
    e.id = json::toQString(idValue->get_ref<const std::string&>());
    e.name = json::textOr(object, "name", QString());
    e.email = json::optText(object, "email");
    e.phone = json::optText(object, "phone");
    e.groupSize = groupSizeFrom(object);
    e.notes = json::optText(object, "notes");
    const Json* statusValue = json::given(object, "status");
    // A status that is not text keeps the walkin the entry was built with.
    if (statusValue && statusValue->is_string()) {
        e.status =
            standaloneStatusFromName(json::toQString(statusValue->get_ref<const std::string&>()));
    }
    e.createdAt = createdAtFrom(object, readAt);
    return e;
}

Json StandaloneFields::toJson() const
{
    Json o = Json::object();
    o["email"] = email;
    o["phone"] = phone;
    o["group_size"] = groupSize;
    o["notes"] = notes;
    return o;
}

StandaloneFields StandaloneFields::fromJson(const Json& object)
{
    json::requireObject(object, "walk-in form fields");
    StandaloneFields f;
    // These fallbacks repeat the member initialisers in the header; keep the two in step, or a
    // missing key will read differently from a default-built record.
    f.email = json::boolOr(object, "email", false);
    f.phone = json::boolOr(object, "phone", false);
    f.groupSize = json::boolOr(object, "group_size", true);
    f.notes = json::boolOr(object, "notes", false);
    return f;
}

}  // namespace vorn
