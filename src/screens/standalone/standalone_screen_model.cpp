/*
 * Converts store entries into the plain values that the lanes, cards and sheets display, and form
 * input back into a guest to save. The functions keep no state and touch no widgets.
 * standaloneLanes() adds the guests to the look given by standaloneLane(), whose colour
 * entryDetail() uses too, so lane and detail sheet agree. walkInFormValues() and walkInGuest() are
 * the two directions of the form: absent details become empty texts on the way in, blank texts
 * become absent on the way out.
 */
#include "screens/standalone/standalone_screen_model.h"

#include "theme/icons.h"

#include <QObject>
#include <QStringList>

namespace vorn {

namespace {

// A detail that is present but empty counts as missing, so it produces no blank row or stray
// separator.
bool hasText(const std::optional<QString>& text)
{
    return text && !text->isEmpty();
}

// "  555 " becomes "555", while a text of spaces only becomes no value at all.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

QString statusTitle(StandaloneStatus status)
{
    switch (status) {
        case StandaloneStatus::walkin:
            return QObject::tr("Walk-In");
        case StandaloneStatus::inProgress:
            return QObject::tr("In Progress");
        case StandaloneStatus::resolved:
            return QObject::tr("Resolved");
    }
    // Reached only by a value that matches none of the enumerators.
    return {};
}

}  // namespace

StandaloneLayout standaloneLayoutFor(int width)
{
    // The limit itself belongs to the board: 720 gives the board, 719 the stacked list.
    return width >= kStandaloneBoardWidth ? StandaloneLayout::board : StandaloneLayout::stacked;
}

Lane standaloneLane(StandaloneStatus status)
{
    Lane lane;
    lane.status = status;
    lane.title = statusTitle(status);
    switch (status) {
        case StandaloneStatus::walkin:
            lane.icon = icons::personAdd;
            lane.color = SystemColor::orange;
            lane.actionLabel = QObject::tr("Start");
            lane.actionColor = SystemColor::green;
            lane.emptyIcon = icons::personAdd;
            lane.emptyTitle = QObject::tr("No one is waiting");
            lane.emptyMessage = QObject::tr("Tap Add Walk-In below.");
            break;
        case StandaloneStatus::inProgress:
            lane.icon = icons::people;
            lane.color = SystemColor::blue;
            lane.actionLabel = QObject::tr("Resolve");
            lane.actionColor = SystemColor::blue;
            lane.emptyIcon = icons::people;
            lane.emptyTitle = QObject::tr("No one is being helped yet");
            break;
        // actionLabel stays unset because resolved is the last status and has nothing to advance
        // to; entryDetail() leaves its advanceLabel unset for the same status.
        case StandaloneStatus::resolved:
            lane.icon = icons::checkCircle;
            lane.color = SystemColor::green;
            lane.emptyIcon = icons::checkCircleOutline;
            lane.emptyTitle = QObject::tr("Resolved guests appear here");
            break;
    }
    return lane;
}

QList<Lane> standaloneLanes(const QList<StandaloneEntry>& entries)
{
    QList<Lane> lanes;
    // This order is the order of the lanes on screen, which pairs them with its widgets by
    // position.
    for (const StandaloneStatus status :
         {StandaloneStatus::walkin, StandaloneStatus::inProgress, StandaloneStatus::resolved}) {
        Lane lane = standaloneLane(status);
        // One pass per status keeps the order of the entries within a lane: A waiting, B resolved,
        // C waiting gives A, C in the first lane.
        for (const StandaloneEntry& entry : entries) {
            if (entry.status == status) {
                lane.guests.append(entry);
            }
        }
        // Depends on the guests, so it has to come after the loop that collects them.
        lane.offersClearAll = status == StandaloneStatus::resolved && !lane.guests.isEmpty();
        lanes.append(std::move(lane));
    }
    return lanes;
}

QString formatTime(const QDateTime& time)
{
    const QTime t = time.time();
    // Hours 0 and 12 both leave a remainder of 0 and must read 12; 13 gives 1 and 23 gives 11.
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString entryDetailLine(const StandaloneEntry& entry)
{
    QStringList parts;
    if (entry.groupSize > 1) {
        parts.append(QObject::tr("Group of %1").arg(entry.groupSize));
    }
    if (hasText(entry.phone)) {
        parts.append(*entry.phone);
    }
    if (hasText(entry.email)) {
        parts.append(*entry.email);
    }
    // The time is added in every case, so the line is never empty. A group of 3 without contact
    // details, added at 13:05, reads "Group of 3 · 1:05 PM"; a single guest shows just the time.
    parts.append(formatTime(entry.createdAt));
    return parts.join(QStringLiteral(" \u00B7 "));
}

EntryDetail entryDetail(const StandaloneEntry& entry)
{
    EntryDetail d;
    d.name = entry.name;
    d.statusLabel = statusTitle(entry.status);
    d.statusColor = standaloneLane(entry.status).color;
    // Listed even for a single guest, unlike on the card's line.
    d.rows.append({QObject::tr("Group Size"), QString::number(entry.groupSize)});
    if (hasText(entry.phone)) {
        d.rows.append({QObject::tr("Phone"), *entry.phone});
    }
    if (hasText(entry.email)) {
        d.rows.append({QObject::tr("Email"), *entry.email});
    }
    if (hasText(entry.notes)) {
        // The third value sets wraps, as notes can run over several lines.
        d.rows.append({QObject::tr("Notes"), *entry.notes, true});
    }
    d.rows.append({QObject::tr("Added"), formatTime(entry.createdAt)});
    // A waiting guest can only go forward, a resolved one only back, and one in progress either
    // way. A label left unset means that the step does not exist.
    switch (entry.status) {
        case StandaloneStatus::walkin:
            d.advanceLabel = QObject::tr("Start");
            break;
        case StandaloneStatus::inProgress:
            d.advanceLabel = QObject::tr("Resolve");
            d.moveBackLabel = QObject::tr("Back to Walk-In");
            break;
        case StandaloneStatus::resolved:
            d.moveBackLabel = QObject::tr("Back to In Progress");
            break;
    }
    return d;
}

WalkInFormValues walkInFormValues(const StandaloneEntry& entry)
{
    // The values follow the field order of WalkInFormValues. Email and phone have the same type,
    // so swapping them would still compile and fill the wrong inputs.
    return {entry.name, entry.email.value_or(QString()), entry.phone.value_or(QString()),
            entry.groupSize, entry.notes.value_or(QString())};
}

WalkInFormVisibility walkInFormVisibility(const StandaloneFields& fields,
                                          const WalkInFormValues& values)
{
    // With the group size turned off in the settings, a guest with a group of 4 still gets the
    // input, and one with a group of 1 does not. Texts are tested untrimmed, so a single space
    // already counts as content.
    return {
        .email = fields.email || !values.email.isEmpty(),
        .phone = fields.phone || !values.phone.isEmpty(),
        .groupSize = fields.groupSize || values.groupSize > 1,
        .notes = fields.notes || !values.notes.isEmpty(),
    };
}

std::optional<StandaloneGuest> walkInGuest(const WalkInFormValues& values)
{
    const QString name = values.name.trimmed();
    if (name.isEmpty()) {
        return std::nullopt;
    }
    // The group size passes through unchecked; WalkInFormSheet::setGroupSize() is what keeps it at
    // 1 or more.
    return StandaloneGuest{
        .name = name,
        .email = trimmedOrNone(values.email),
        .phone = trimmedOrNone(values.phone),
        .groupSize = values.groupSize,
        .notes = trimmedOrNone(values.notes),
    };
}

}  // namespace vorn
