/*
 * Turns a registration into the values a detail page shows: initials, a tint for the stage and a
 * list of titled rows. The functions keep no state between calls apart from one constant colour
 * table, and they create no widgets. Optional fields pass through one shared check, so a missing
 * value and an empty one are both left out of the rows.
 */
#include "widgets/customer_detail_model.h"

#include "models/money.h"

#include <QObject>

namespace vorn {

namespace {

// A whole character: a name may begin with one that takes two UTF-16 units.
QString firstCharacter(const QString& text)
{
    // Returning early matters here: front() must not be called on an empty string.
    if (text.isEmpty()) {
        return {};
    }
    // A leading emoji is a surrogate pair, so two units are taken; "Anna" gives one. The size
    // check covers a high surrogate standing alone.
    return text.left(text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

bool present(const std::optional<QString>& value)
{
    return value && !value->isEmpty();
}

}  // namespace

QString initialsOf(const QString& firstName, const QString& lastName)
{
    return firstCharacter(firstName) + firstCharacter(lastName);
}

Tint statusTint(const QString& status)
{
    // Built on the first call and then reused. Keys match exactly, so "Complete" with a capital
    // falls back to gray.
    static const QHash<QString, Tint> colours = {
        {QStringLiteral("registered"), Tint::gray},
        {QStringLiteral("checked_in"), Tint::blue},
        {QStringLiteral("elf_processed"), Tint::purple},
        {QStringLiteral("photographed"), Tint::teal},
        {QStringLiteral("previewing"), Tint::indigo},
        {QStringLiteral("checkout"), Tint::orange},
        {QStringLiteral("complete"), Tint::green},
        {QStringLiteral("cancelled"), Tint::red},
    };
    return colours.value(status, Tint::gray);
}

QList<DetailRow> detailRows(const Registration& r)
{
    QList<DetailRow> rows;
    const auto add = [&rows](const QString& title, const QString& value) {
        rows.append({title, value});
    };
    if (present(r.email)) {
        add(QObject::tr("Email"), *r.email);
    }
    if (present(r.phone)) {
        add(QObject::tr("Phone"), *r.phone);
    }
    if (present(r.childName)) {
        add(QObject::tr("Children"), *r.childName);
    }
    // A group of one is the ordinary case and gets no row; 4 gives "4".
    if (r.groupSize > 1) {
        add(QObject::tr("Group Size"), QString::number(r.groupSize));
    }
    if (present(r.reservationTime)) {
        add(QObject::tr("Reservation"), *r.reservationTime);
    }
    if (present(r.bookingTable)) {
        add(QObject::tr("Table"), *r.bookingTable);
    }
    // Both an absent amount and a zero one are left out.
    if (r.amountPrepaid && *r.amountPrepaid > 0) {
        add(QObject::tr("Prepaid"), formatMoney(*r.amountPrepaid));
    }
    if (const QStringList promos = r.promoCodes(); !promos.isEmpty()) {
        add(QObject::tr("Promo"), promos.join(QStringLiteral(", ")));
    }
    if (present(r.postalCode)) {
        add(QObject::tr("Postal Code"), *r.postalCode);
    }
    if (present(r.notes)) {
        add(QObject::tr("Notes"), *r.notes);
    }
    return rows;
}

}  // namespace vorn
