/*
 * Pure rules behind the check-in desk, turning registrations, the day's schedule and the station's
 * configuration into values the widgets can show as they are. A list goes through the search
 * filter into sections by status, and each registration then becomes card content whose action and
 * state text depend on the section it is drawn in. Reservations from the schedule take a parallel
 * path, first to rows and then to card content. The functions keep no state between calls, and the
 * current time and today's date are passed in. Search terms are expected in the form
 * hostSearchTerm gives.
 */
#include "stations/host_station_model.h"

#include "widgets/queue_card.h"

#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace vorn {

namespace {

// Compared exactly, case included, in reusableCode, so that this code is not carried into a
// rescheduled registration.
const QString kTestCode = QStringLiteral("__TEST__");
const QString kDot = QStringLiteral(" \u00b7 ");

// Only the field is lowered here; the term has to be lower-case already. An absent field matches
// nothing.
bool containsLower(const std::optional<QString>& field, const QString& term)
{
    return field && field->toLower().contains(term);
}

// Stable, so rows with equal sortOrder keep the order in which they came in and do not swap places
// between renders.
QList<Registration> bySortOrder(QList<Registration> rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const Registration& a, const Registration& b) {
        return a.sortOrder < b.sortOrder;
    });
    return rows;
}

// "YYYY-MM-DD", then optionally "T" or a blank and "HH:MM" with seconds, a
// fraction and a zone ("Z" or ±HH:MM), as the Core and the on-device store write.
const QRegularExpression& dateTimePattern()
{
    // Compiled once, on the first call. Groups 1 to 3 are the date, 4 to 6 the time and 7 the
    // zone; a fraction is accepted but not captured. The zone sits inside the optional time part,
    // so a date alone cannot carry one. Groups that did not take part come back as empty strings,
    // which minuteOfDay relies on.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{4})-(\d{2})-(\d{2})(?:[Tt ](\d{2}):(\d{2})(?::(\d{2})(?:[.,]\d+)?)?)"
                       R"(\s*([Zz]|[+-]\d{2}(?::?\d{2})?)?)?\s*$)"));
    return pattern;
}

// Takes the zone text the pattern captured and gives seconds east of UTC. Dropping the colon makes
// "+05:30" and "+0530" the same: 5 * 3600 + 30 * 60 = 19800. "-08" has no minutes and gives
// -28800.
int offsetSeconds(const QString& zone)
{
    if (zone.compare(QLatin1String("z"), Qt::CaseInsensitive) == 0) {
        return 0;
    }
    const int sign = zone.startsWith(u'-') ? -1 : 1;
    QString digits = zone.mid(1);
    digits.remove(u':');
    const int hours = digits.left(2).toInt();
    const int minutes = digits.size() >= 4 ? digits.mid(2, 2).toInt() : 0;
    return sign * (hours * 3600 + minutes * 60);
}

// Text in any other form gives an invalid QDate, so callers check isValid() before using it.
QDate readDate(const QString& text)
{
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

// The locale is fixed, so day and month names do not change with the machine's language.
QString english(const QDate& date, const char* format)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QLatin1String(format));
}

}  // namespace

// A key without a title is returned unchanged, so an unknown section shows its raw key rather than
// a blank heading.
QString hostSectionTitle(const QString& key)
{
    if (key == hostkeys::checkedIn) return QObject::tr("Checked In");
    if (key == hostkeys::pending) return QObject::tr("Pending");
    if (key == hostkeys::scheduled) return QObject::tr("Scheduled");
    if (key == hostkeys::camera) return QObject::tr("Camera");
    if (key == hostkeys::preview) return QObject::tr("Preview & Sales");
    if (key == hostkeys::completed) return QObject::tr("Completed / Cancelled");
    if (key == hostkeys::previousVisits) return QObject::tr("Previous Visits");
    return key;
}

// Completed, previous visits and unknown keys all end at the gray.
QColor hostSectionDot(const QString& key)
{
    if (key == hostkeys::checkedIn) return hostcolors::blue;
    if (key == hostkeys::pending) return hostcolors::orange;
    if (key == hostkeys::scheduled) return hostcolors::purple;
    if (key == hostkeys::camera) return hostcolors::indigo;
    if (key == hostkeys::preview) return hostcolors::teal;
    return hostcolors::gray;
}

// These are the same two lists that hostSections sorts by sortOrder; the two places have to agree,
// or a dragged order would not be the order shown.
bool hostSectionReorders(const QString& key)
{
    return key == hostkeys::checkedIn || key == hostkeys::pending;
}

// Prepares typed text for hostMatches, which lowers the fields but not the term: "  ANN " becomes
// "ann". Text of blanks alone becomes empty and then matches everyone.
QString hostSearchTerm(const QString& text)
{
    return text.toLower().trimmed();
}

bool hostMatches(const Registration& r, const QString& term)
{
    if (term.isEmpty()) {
        return true;
    }
    // A plain substring test on each field, so "nn" finds "Ann". The phone is compared as stored,
    // without lowering.
    return r.fullName().toLower().contains(term) || containsLower(r.code, term) ||
           containsLower(r.syncId, term) || containsLower(r.email, term) ||
           r.phone.value_or(QString()).contains(term);
}

// A single character would match too much of the all-time list, so earlier visits are looked up
// from two characters on.
bool searchesAllDays(const QString& term)
{
    return term.size() >= 2;
}

// Any key not named here, not just the completed one, gets the completed list. The reference
// points into this object and lives no longer than it does.
const QList<Registration>& HostSections::byKey(const QString& key) const
{
    if (key == hostkeys::checkedIn) return checkedIn;
    if (key == hostkeys::pending) return pending;
    if (key == hostkeys::camera) return camera;
    if (key == hostkeys::preview) return preview;
    return completed;
}

// Filters and sorts into sections in one pass. A status that none of the branches names puts the
// registration in no section at all.
HostSections hostSections(const QList<Registration>& registrations, const QString& term)
{
    HostSections s;
    for (const Registration& r : registrations) {
        if (!hostMatches(r, term)) {
            continue;
        }
        const QString& status = r.status;
        if (status == u"checked_in" || status == u"elf_processed") {
            s.checkedIn.append(r);
        } else if (status == u"registered") {
            s.pending.append(r);
        } else if (status == u"photographed") {
            s.camera.append(r);
        } else if (status == u"previewing" || status == u"checkout") {
            s.preview.append(r);
        } else if (status == u"complete" || status == u"cancelled") {
            s.completed.append(r);
        }
    }
    // Sorted after the split, and only for the two waiting lists; the other sections keep the
    // order of the input.
    s.checkedIn = bySortOrder(std::move(s.checkedIn));
    s.pending = bySortOrder(std::move(s.pending));
    return s;
}

// Configuration can hide only the three later sections; for every other key the answer is true.
bool hostSectionShown(const StationConfig& config, const QString& key)
{
    if (key == hostkeys::camera || key == hostkeys::preview || key == hostkeys::completed) {
        return config.sectionVisible(QStringLiteral("host"), key);
    }
    return true;
}

// Walks the list in its given order and stops at ten matches, so which ten appear depends on that
// order. Registrations created today are left out, as the day's own sections cover them.
QList<Registration> previousVisits(const QList<Registration>& allTime, const QString& term,
                                   const QString& today)
{
    QList<Registration> found;
    if (!searchesAllDays(term)) {
        return found;
    }
    for (const Registration& r : allTime) {
        if (r.createdDate() != today && hostMatches(r, term)) {
            found.append(r);
            if (found.size() == 10) {
                break;
            }
        }
    }
    return found;
}

// Same rule and same limit of ten, answered by the index instead of a walk through the whole list.
QList<Registration> previousVisits(const RegistrationSearchIndex& allTime, const QString& term,
                                   const QString& today)
{
    return searchesAllDays(term) ? allTime.firstMatchesNotMadeOn(term, today, 10)
                                 : QList<Registration>();
}

// Empty parts are skipped before joining, so a missing code or day leaves no stray separator.
QString previousVisitLine(const Registration& r)
{
    QStringList parts;
    if (const QString code = shownCode(r); !code.isEmpty()) {
        parts.append(code);
    }
    if (const QString day = r.createdDate(); !day.isEmpty()) {
        parts.append(day);
    }
    return parts.join(kDot);
}

// --- The estimated wait -------------------------------------------------------------------

std::optional<int> minuteOfDay(const QString& dateTime, bool toLocal)
{
    // Gives minutes since midnight, so 14:05 is 845. A date without a time counts as midnight, 0,
    // while unreadable text gives no value.
    const QRegularExpressionMatch m = dateTimePattern().match(dateTime);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
    const int minute = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
    const int second = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    // The pattern checks only the number of digits; month 13, February 30 or hour 24 is turned
    // away here.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59) {
        return std::nullopt;
    }
    const QString zone = m.captured(7);
    // Without toLocal, or without a zone in the text, the clock time is taken as written.
    if (toLocal && !zone.isEmpty()) {
        // The written time is read at its own offset, then moved to the machine's zone. With the
        // machine at +02:00, 23:30Z becomes 01:30, or 90; the change of day is not reported.
        const QDateTime utc(date, QTime(hour, minute, second),
                            QTimeZone(offsetSeconds(zone)));
        const QTime local = utc.toLocalTime().time();
        return local.hour() * 60 + local.minute();
    }
    return hour * 60 + minute;
}

QString waitText(int minutes)
{
    if (minutes <= 0) {
        return QObject::tr("On Time");
    }
    if (minutes >= 120) {
        // From two hours on the text is rounded to whole hours, halves upwards: 135 gives "~2 hr"
        // and 150 gives "~3 hr".
        const auto hours = static_cast<int>(std::lround(minutes / 60.0));
        return QObject::tr("~%1 hr").arg(hours);
    }
    if (minutes < 60) {
        return QObject::tr("~%1 min").arg(minutes);
    }
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0) {
        return QObject::tr("~%1 hr").arg(hours);
    }
    // Reached only between one and two hours with minutes left over: 75 gives "~1h 15m".
    return QObject::tr("~%1h %2m").arg(hours).arg(rest);
}

// Measures from the earliest pending guest to now. An empty list, or one without a single readable
// time, gives no estimate rather than a wait of zero.
std::optional<WaitEstimate> estimatedWait(const QList<Registration>& pending, const QDateTime& now)
{
    std::optional<int> earliest;
    for (const Registration& r : pending) {
        std::optional<int> minute;
        if (r.reservationTime) {
            // A reservation is read as the clock time written in it, whereas createdAt below is
            // converted to local time.
            minute = minuteOfDay(*r.reservationTime, false);
        }
        // Creation time stands in both when there is no reservation time and when it cannot be
        // read.
        if (!minute && !r.createdAt.isEmpty()) {
            minute = minuteOfDay(r.createdAt, true);
        }
        if (minute && (!earliest || *minute < *earliest)) {
            earliest = minute;
        }
    }
    if (!earliest) {
        return std::nullopt;
    }
    const int nowMinute = now.time().hour() * 60 + now.time().minute();
    // Rounds up to the next quarter of an hour. At 10:20 with the earliest at 10:00, 20 / 15.0
    // rounds up to 2, giving 30. With the earliest still ten minutes ahead the result is 0, shown
    // as on time. Dividing by 15 as an integer would drop the fraction before ceil sees it.
    const int wait = static_cast<int>(std::ceil((nowMinute - *earliest) / 15.0)) * 15;
    return WaitEstimate{waitText(wait), wait <= 0 ? hostcolors::green : hostcolors::orange};
}

// --- The viewed day -----------------------------------------------------------------------

QString hostDateLabel(const QString& viewDate, bool viewingToday)
{
    if (viewingToday) {
        return QObject::tr("Today");
    }
    const QDate date = readDate(viewDate);
    // A date that cannot be read is shown as it came, not as an empty label.
    if (!date.isValid()) {
        return viewDate;
    }
    return english(date, "ddd, MMM d");
}

std::optional<QString> shiftedViewDate(const QString& viewDate, int days, const QDateTime& now,
                                       const QString& today)
{
    QDate date = readDate(viewDate);
    // Without a readable viewed date the step starts from the current day.
    if (!date.isValid()) {
        date = now.date();
    }
    // Calendar days, not 24-hour steps: a day with a clock change is 23 or 25
    // hours long, and stepping by hours would skip it or never leave it.
    const QString shifted = date.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    // Landing on today gives no date instead of today's string, so callers have to treat an empty
    // result as the current day, not as a failure.
    if (shifted == today) {
        return std::nullopt;
    }
    return shifted;
}

// --- Reservations about to start ----------------------------------------------------------

QList<ScheduledRow> scheduledRows(const std::optional<ScheduleData>& schedule,
                                  const QDateTime& now, const StationConfig& config)
{
    QList<ScheduledRow> rows;
    if (!schedule) {
        return rows;
    }
    const qint64 nowMinute = now.time().hour() * 60 + now.time().minute();
    for (const TimeSlot& slot : schedule->timeSlots) {
        const qint64 start = slot.startMinutes();
        // Both ends are included: at 10:00, minute 600, slots from 595 to 720 stay, which is 9:55
        // to 12:00.
        if (start < nowMinute - 5 || start > nowMinute + 120) {
            continue;
        }
        const QString time = slot.displayTime();
        for (qsizetype i = 0; i < slot.reservations.size(); ++i) {
            const SlotReservation& res = slot.reservations[i];
            ScheduledRow row;
            // The position keeps keys apart within a slot even when reservations share a code or
            // have none. Slot 12, no code, localId 7, second in the slot gives "12/local-7/1". The
            // key therefore changes when a reservation moves within its slot.
            row.key = QStringLiteral("%1/%2/%3")
                          .arg(slot.slotId)
                          .arg(res.confirmationCode.value_or(
                              res.localId ? QStringLiteral("local-%1").arg(*res.localId)
                                          : QString()))
                          .arg(i);
            row.reservation = res;
            row.displayTime = time;
            // The guest named on the row is not counted again: a party of 4 shows "+3".
            row.meta = res.partySize >= 2 ? time + QStringLiteral(" \u00b7 +") +
                                                QString::number(res.partySize - 1)
                                          : time;
            // A reservation that is not local needs a code before the row offers any action.
            if (!res.isLocal) {
                const bool hasCode = res.confirmationCode && !res.confirmationCode->isEmpty();
                row.right = hasCode ? ScheduledRight::checkIn : ScheduledRight::nothing;
                row.offerHere = hasCode && config.earlyArrivalEnabled;
            } else if (res.status == u"registered" && res.localId) {
                row.right = ScheduledRight::hereCheckIn;
            } else {
                row.right = ScheduledRight::status;
                // A "registered" reservation gets this far only without a localId, since the
                // branch above takes the others. Remaining statuses are shown with blanks for
                // underscores, such as "elf processed".
                const QString status = res.status.value_or(QString());
                row.statusText = status == u"registered" ? QObject::tr("here \u2014 waiting")
                                                         : QString(status).replace(u'_', u' ');
            }
            rows.append(row);
        }
    }
    return rows;
}

// --- Cards ---------------------------------------------------------------------------------

HostCardContent hostCardContent(const Registration& r, const QString& key,
                                const StationConfig& config)
{
    HostCardContent c;
    // With colour coding off the marker stays unset, and everything derived from it below follows:
    // the stripe, the ring, the pill and the package name.
    if (config.stationColorCodingEnabled) {
        c.marker = r.stationMarker;
    }
    // Order matters: late wins over retake, and the marker's colour is used only when neither
    // applies.
    if (r.isLate) {
        c.stripe = hostcolors::red;
    } else if (r.isRetake) {
        c.stripe = hostcolors::indigo;
    } else {
        c.stripe = markerStripeColor(c.marker);
    }
    c.walkIn = !r.reservationTime || r.reservationTime->isEmpty();
    c.name = r.fullName();
    c.ring = markerRingDecoration(c.marker);
    c.pill = markPillFor(c.marker);
    c.test = r.isTest();
    c.retake = r.isRetake;
    c.table = bookingTableText(r.bookingTable);
    c.promo = config.showPromoCoinBadge && r.hasPromo();
    c.editable = config.editButtonEnabled;

    QStringList meta;
    if (r.reservationTime) {
        if (const QString time = formatTime(*r.reservationTime); !time.isEmpty()) {
            meta.append(time);
        }
    }
    if (const QString code = shownCode(r); !code.isEmpty()) {
        meta.append(code);
    }
    // Counts the others in the group, so 3 shows "+2" and a single guest shows nothing.
    if (r.groupSize > 1) {
        meta.append(QStringLiteral("+%1").arg(r.groupSize - 1));
    }
    c.meta = meta.join(kDot);

    const QString packageName =
        c.marker && c.marker->packageName ? *c.marker->packageName : QString();
    // Either a package name or an added package is enough for the line, so the chip text can be
    // empty while added packages are listed.
    if (config.showBookedItemsOnCards && (!packageName.isEmpty() || !r.addedPackages.isEmpty())) {
        c.bookedLine = true;
        c.packageChip = packageName;
        for (const AddedPackage& p : r.addedPackages) {
            c.addedPackages.append(addedPackageText(p));
        }
    }

    // Action and state follow the section the card is drawn in; only the completed section also
    // looks at the status, to tell cancelled guests from finished ones.
    if (key == hostkeys::pending) {
        c.action = HostCardAction::checkInOrCancel;
        if (r.isLate) {
            c.stateText = QObject::tr("LATE");
            c.stateColor = hostcolors::red;
        }
    } else if (key == hostkeys::checkedIn) {
        c.action = HostCardAction::notHere;
        c.stateText = r.statusText();
    } else if (key == hostkeys::completed) {
        if (r.status == u"cancelled") {
            c.action = HostCardAction::returnToQueue;
            c.stateText = QObject::tr("Cancelled");
            c.stateColor = hostcolors::red;
        } else {
            c.action = HostCardAction::retake;
            c.stateText = QObject::tr("Complete");
            c.stateSecondary = true;
        }
    } else {
        c.action = HostCardAction::retake;
        c.stateText = r.statusText();
    }
    return c;
}

// Fills the same structure for a reservation. Action and state are left at their defaults, because
// the row's own right and statusText carry them.
HostCardContent scheduledContent(const ScheduledRow& row, const StationConfig& config)
{
    const SlotReservation& res = row.reservation;
    HostCardContent c;
    if (config.stationColorCodingEnabled) {
        c.marker = res.stationMarker;
    }
    c.showKind = false;
    c.name = res.fullName();
    c.ring = markerRingDecoration(c.marker);
    c.pill = markPillFor(c.marker);
    c.table = bookingTableText(res.bookingTable);
    c.promo = config.showPromoCoinBadge && res.hasPromo();
    c.meta = row.meta;
    QString chip = c.marker && c.marker->packageName ? *c.marker->packageName : QString();
    // The order text stands in when the marker names no package, or when colour coding is off and
    // there is no marker.
    if (chip.isEmpty()) {
        chip = res.orderText.value_or(QString());
    }
    if (config.showBookedItemsOnCards && (!chip.isEmpty() || !res.addedPackages.isEmpty())) {
        c.bookedLine = true;
        c.packageChip = chip;
        for (const AddedPackage& p : res.addedPackages) {
            c.addedPackages.append(addedPackageText(p));
        }
    }
    return c;
}

// Sections other than the two waiting lists offer no actions here, so callers must accept an empty
// list.
QList<HostDetailAction> hostDetailActions(const QString& key)
{
    if (key == hostkeys::pending) {
        return {HostDetailAction::checkIn};
    }
    if (key == hostkeys::checkedIn) {
        return {HostDetailAction::notHere};
    }
    return {};
}

// --- Rescheduling -------------------------------------------------------------------------

std::optional<QString> reusableCode(const Registration& r)
{
    // An absent code, an empty one and the test code all count as nothing to reuse.
    if (!r.code || r.code->isEmpty() || *r.code == kTestCode) {
        return std::nullopt;
    }
    return r.code;
}

// The code is passed separately from the registration, so the caller decides whether it is carried
// over; without one the body has no "code" entry.
Json rescheduleBody(const Registration& r, const std::optional<QString>& code)
{
    Json body = Json::object();
    body["first_name"] = json::toStd(r.firstName);
    body["last_name"] = json::toStd(r.lastName);
    body["group_size"] = r.groupSize;
    body["source_type"] = 1;
    body["reschedule"] = true;
    // Pointers to the registration's own fields, to avoid copying them; they are used only within
    // this call, while r is alive.
    const std::pair<const char*, const std::optional<QString>*> optional[] = {
        {"email", &r.email},
        {"phone", &r.phone},
        {"child_name", &r.childName},
        {"postal_code", &r.postalCode},
        {"street_address", &r.streetAddress},
        {"date_of_birth", &r.dateOfBirth},
        {"age_range", &r.ageRange},
        {"pet_type", &r.petType},
        {"pet_breed", &r.petBreed},
        {"notes", &r.notes},
    };
    for (const auto& [key, value] : optional) {
        // Absent values are left out of the body altogether, while a value that is present but
        // empty is sent as an empty string.
        if (*value) {
            body[key] = json::toStd(**value);
        }
    }
    if (code) {
        body["code"] = json::toStd(*code);
    }
    return body;
}

// True only for a coordinated station with LAN sync off; turning sync on, or not being
// coordinated, makes it false.
bool hostLocalMode(bool coordinated, bool lanSyncEnabled)
{
    return coordinated && !lanSyncEnabled;
}

}  // namespace vorn
