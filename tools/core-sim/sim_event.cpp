/*
 * Keeps a day at a photo event in memory and moves its customers from registration to checkout.
 * Registrations are JSON objects in records_, while bookings live apart and get a registration
 * through registrationFor once one is needed. Stage moves such as advance and retake go through
 * change, which edits a copy and stores it only if the move succeeds. Queues, counts, lateness and
 * the schedule are worked out from the records and the clock at each call. Orders, hand-offs and
 * entitlements are kept beside the records by registration id, station and code. The schedule
 * should be set before bookings become registrations, since their reservation time comes from the
 * slot.
 */
#include "sim_event.h"

#include "models/registration.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <set>

namespace vorn::sim {

using json::toQString;
using json::toStd;

namespace {

// A customer still counts as on time this long after the booked slot began.
constexpr int lateAfterMinutes = 10;

// These texts are stored under `status` and compared as they stand. blankRecord and
// registrationFor write "registered" and "cancelled" as literals, which must stay equal to these.
const QString registered = QStringLiteral("registered");
const QString checkedIn = QStringLiteral("checked_in");
const QString elfProcessed = QStringLiteral("elf_processed");
const QString photographed = QStringLiteral("photographed");
const QString previewing = QStringLiteral("previewing");
const QString atCheckout = QStringLiteral("checkout");
const QString complete = QStringLiteral("complete");
const QString cancelled = QStringLiteral("cancelled");
const QString noShow = QStringLiteral("no_show");

QString text(const Json& object, const char* key)
{
    // A value that is not text reads as an empty string, so callers can compare or test the result
    // without checking the type first.
    const Json* value = json::given(object, key);
    return value && value->is_string() ? toQString(value->get<std::string>()) : QString();
}

Json textOrNull(const QString& value)
{
    return value.isEmpty() ? Json(nullptr) : Json(toStd(value));
}

QString statusOf(const Json& record)
{
    return text(record, "status");
}

bool isActive(const Json& record)
{
    // Anything other than a true boolean counts as not active.
    const Json* active = json::given(record, "is_queue_active");
    return active && active->is_boolean() && active->get<bool>();
}

qint64 number(const Json& object, const char* key, qint64 fallback = 0)
{
    // A fraction is cut off, so 2.9 reads as 2; a value that is not a number gives the fallback.
    const Json* value = json::given(object, key);
    return value && value->is_number() ? value->get<qint64>() : fallback;
}

QString lowerTrimmed(const QString& value)
{
    return value.trimmed().toLower();
}

QString digitsOf(const QString& value)
{
    QString digits;
    for (QChar c : value) {
        if (c.isDigit()) {
            digits.append(c);
        }
    }
    return digits;
}

// Two phone numbers are the same line when their last ten digits agree.
bool samePhone(const QString& a, const QString& b)
{
    const QString x = digitsOf(a);
    const QString y = digitsOf(b);
    // With fewer than seven digits there is no match, so two customers without a phone are not
    // taken for the same person.
    if (x.size() < 7 || y.size() < 7) {
        return false;
    }
    // A country code drops out: "+1 416 555 0123" and "(416) 555-0123" both end in 4165550123. A
    // number shorter than ten digits is compared whole, so 5550123 does not match either of them.
    return x.right(10) == y.right(10);
}

bool sameEmail(const QString& a, const QString& b)
{
    const QString x = lowerTrimmed(a);
    // Two empty addresses are not the same address; without this test a customer with no e-mail
    // would match each booking without one.
    return !x.isEmpty() && x == lowerTrimmed(b);
}

int minuteOfDay(const QDateTime& time)
{
    // Seconds are dropped, so 14:30:59 is minute 870.
    return time.time().hour() * 60 + time.time().minute();
}

QString hhmm(int minuteOfDay)
{
    // 545 gives "09:05" and 870 gives "14:30". The parameter hides the function of the same name.
    return QStringLiteral("%1:%2")
        .arg(minuteOfDay / 60, 2, 10, QLatin1Char('0'))
        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'));
}

double cents(double amount)
{
    // Rounds to the nearest hundredth, so a sum such as 0.1 + 0.2 is stored as 0.3 and not with
    // its binary remainder.
    return std::round(amount * 100.0) / 100.0;
}

// Reads the keys a create or update request may set into `record`; false (with
// `why`) for a value of the wrong type.
bool copyRequestFields(const Json& body, Json& record, QString& why)
{
    // Keys outside these lists are ignored, which keeps a request from setting `id`, `status` or
    // `sort_order`. On a false return `record` may already hold some of the new values, so both
    // callers pass a record they can throw away.
    static const char* const textKeys[] = {
        "code",           "first_name",    "last_name",      "email",         "phone",
        "child_name",     "child_age",     "child_wishlist", "elf_name",      "postal_code",
        "street_address", "date_of_birth", "age_range",      "pet_type",      "pet_breed",
        "notes",          "order_text",    "promo_code",     "custom_fields", "reservation_time",
        "booking_table"};
    for (const char* key : textKeys) {
        if (!body.contains(key)) {
            continue;
        }
        const Json& value = body[key];
        // Null is accepted and clears the field; for the two names it becomes empty text below.
        if (!value.is_null() && !value.is_string()) {
            why = QStringLiteral("\"%1\" must be text.").arg(QLatin1String(key));
            return false;
        }
        // Names are never null in a registration.
        const bool name =
            std::string_view(key) == "first_name" || std::string_view(key) == "last_name";
        record[key] = value.is_null() && name ? Json("") : value;
    }
    // Here null means "leave as it is", unlike the text keys above, because these fields must keep
    // a number. The same goes for the booleans further down.
    for (const char* key : {"group_size", "source_type"}) {
        if (!body.contains(key) || body[key].is_null()) {
            continue;
        }
        const Json& value = body[key];
        if (!value.is_number_integer() || value.get<qint64>() < 1) {
            why = QStringLiteral("\"%1\" must be a whole number of at least 1.")
                      .arg(QLatin1String(key));
            return false;
        }
        record[key] = value;
    }
    for (const char* key : {"optin", "data_declined"}) {
        if (!body.contains(key) || body[key].is_null()) {
            continue;
        }
        if (!body[key].is_boolean()) {
            why = QStringLiteral("\"%1\" must be true or false.").arg(QLatin1String(key));
            return false;
        }
        record[key] = body[key];
    }
    if (body.contains("optins") && !body["optins"].is_null()) {
        // The stations send their answers as an object; the Core keeps them as text.
        const Json& optins = body["optins"];
        if (optins.is_object()) {
            record["optins"] = json::dump(optins).toStdString();
            // An `optin` sent by the caller wins. Without one it follows the marketing answer:
            // {"marketing": true} sets it to true, and a missing or non-boolean answer sets it to
            // false.
            if (!body.contains("optin")) {
                const Json* marketing = json::given(optins, "marketing");
                record["optin"] = marketing && marketing->is_boolean() && marketing->get<bool>();
            }
        } else if (optins.is_string()) {
            // Answers that come as text are stored unchanged, and `optin` is not worked out from
            // them.
            record["optins"] = optins;
        } else {
            why = QStringLiteral("\"optins\" must be an object.");
            return false;
        }
    }
    return true;
}

// The record must read as the stations read it.
bool readable(const Json& record, QString& why)
{
    try {
        // The parsed result is dropped; the call matters because it throws JsonError for a record
        // the stations could not read.
        Registration::fromJson(record);
        return true;
    } catch (const JsonError& error) {
        why = QString::fromUtf8(error.what());
        return false;
    }
}

}  // namespace

std::optional<int> minuteOfDayOn(const QString& dateTime, const QDate& day)
{
    QDateTime time = QDateTime::fromString(dateTime, Qt::ISODateWithMs);
    if (!time.isValid()) {
        // Covers empty text too, which is how a record without a reservation time arrives here.
        return std::nullopt;
    }
    // A stamp with an offset or a Z is turned into local time before its date is compared, since
    // near midnight the two dates can differ. A stamp without one is already local.
    if (time.timeSpec() != Qt::LocalTime) {
        time = time.toLocalTime();
    }
    // A time on another day has no minute on this one. For a stamp of 14:30 on `day` the result is
    // 870.
    if (time.date() != day) {
        return std::nullopt;
    }
    return minuteOfDay(time);
}

QString localStamp(const QDateTime& time)
{
    // The text has no offset and begins with the local date. todaysRecords and registrations
    // depend on that beginning to pick the records of a day.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
}

QString utcStamp(const QDateTime& time)
{
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

SimEvent::SimEvent(const Clock& clock) : clock_(clock) {}

QDate SimEvent::today() const
{
    // The local date decides, so at local midnight yesterday's records leave the queues though
    // they stay in records_.
    return clock_.now().toLocalTime().date();
}

QString SimEvent::todayText() const
{
    return today().toString(QStringLiteral("yyyy-MM-dd"));
}

QString SimEvent::clockText(int minuteOfDay)
{
    const int hour = minuteOfDay / 60;
    // Hours 0 and 12 are both shown as 12: minute 0 gives "12:00 AM", 720 gives "12:00 PM" and 870
    // gives "2:30 PM".
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(shown)
        .arg(minuteOfDay % 60, 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

Json SimEvent::blankRecord()
{
    // Gives a record all its keys from the start. reservationOf reads a const record with [],
    // which needs the key to exist, so a field added there has to be added here too.
    Json r = Json::object();
    r["id"] = 0;
    r["event_id"] = 1;
    r["sync_id"] = nullptr;
    r["source_type"] = 1;
    r["code"] = nullptr;
    r["first_name"] = "";
    r["last_name"] = "";
    for (const char* key :
         {"email", "phone", "child_name", "child_age", "child_wishlist", "elf_name", "postal_code",
          "street_address", "date_of_birth", "age_range", "pet_type", "pet_breed"}) {
        r[key] = nullptr;
    }
    r["group_size"] = 1;
    r["optin"] = false;
    r["optins"] = nullptr;
    r["data_declined"] = false;
    for (const char* key : {"notes", "order_text", "promo_code", "custom_fields"}) {
        r[key] = nullptr;
    }
    r["status"] = "registered";
    r["status_display"] = nullptr;
    r["reservation_time"] = nullptr;
    r["is_late"] = false;
    // Zero means "no place yet": addRecord replaces it with the record's id. The empty stamps
    // below are filled in there as well.
    r["sort_order"] = 0;
    r["is_retake"] = false;
    r["is_queue_active"] = false;
    r["current_station"] = nullptr;
    r["station_marker"] = nullptr;
    r["added_packages"] = Json::array();
    r["booking_table"] = nullptr;
    r["savings"] = Json::array();
    r["amount_prepaid"] = nullptr;
    r["structured_notes"] = nullptr;
    r["created_at"] = "";
    r["updated_at"] = "";
    return r;
}

// --- Building --------------------------------------------------------------------------

void SimEvent::setSchedule(QList<Service> services, QList<Slot> daySlots, QList<Block> blocks)
{
    // Replaces the whole schedule, including which blocks were closed. Bookings are not touched
    // and point to slots by id, so a booking whose slot is gone simply has no slot afterwards.
    services_ = std::move(services);
    slots_ = std::move(daySlots);
    blocks_ = std::move(blocks);
}

qint64 SimEvent::addRecord(Json record)
{
    // The id given here replaces whatever the record held, which keeps ids unique.
    const qint64 id = nextId_++;
    record["id"] = id;
    // Using the id as the place puts a new customer behind earlier ones that kept their default
    // place: the record with id 7 sorts at 7.
    if (number(record, "sort_order") == 0) {
        record["sort_order"] = id;
    }
    const QDateTime now = clock_.now();
    // Stamps already present are kept, so a record can be added with an arrival earlier than now.
    if (text(record, "created_at").isEmpty()) {
        record["created_at"] = toStd(localStamp(now));
    }
    if (text(record, "updated_at").isEmpty()) {
        record["updated_at"] = toStd(now.toLocalTime().toString(Qt::ISODateWithMs));
    }
    records_.push_back(std::move(record));
    return id;
}

void SimEvent::addBooking(Booking booking)
{
    bookings_.push_back(std::move(booking));
}

void SimEvent::setOrder(qint64 registrationId, Json order)
{
    // An order that brings its own id keeps it; otherwise the next number is drawn. An earlier
    // order of the same registration is replaced.
    if (!order.contains("id")) {
        order["id"] = nextOrderId_++;
    }
    orders_[registrationId] = std::move(order);
}

void SimEvent::setEntitlement(const QString& code, Entitlement entitlement)
{
    // Sets the counts outright, where addEntitlements adds to them.
    entitlements_[code] = entitlement;
}

void SimEvent::recordHandoff(const QString& station, qint64 registrationId)
{
    // Stations fetch a hand-off again only when its stamp changes, so two hand-offs
    // in the same millisecond must still get different stamps.
    QDateTime at = clock_.now().toUTC();
    // The test also covers a clock that was set back. Two hand-offs at .120 get .120 and .121. The
    // last stamp is shared by all stations, so stamps rise across the whole event.
    if (lastHandoffAt_.isValid() && at <= lastHandoffAt_) {
        at = lastHandoffAt_.addMSecs(1);
    }
    lastHandoffAt_ = at;
    // One entry per station: the newest hand-off replaces the one before it.
    handoffs_[station] = {registrationId, utcStamp(at)};
}

std::optional<qint64> SimEvent::admitBooking(const QString& confirmationCode, const QString& status,
                                             const QDateTime& arrivedAt)
{
    Booking* booking = bookingByCode(confirmationCode);
    if (!booking) {
        return std::nullopt;
    }
    // Puts the booking straight into `status`, without the steps of advance and without recording
    // a hand-off. Creation and update both get the arrival time, so the record looks as if it had
    // been made then.
    Json& record = registrationFor(*booking);
    record["status"] = toStd(status);
    record["created_at"] = toStd(localStamp(arrivedAt));
    record["updated_at"] = toStd(arrivedAt.toLocalTime().toString(Qt::ISODateWithMs));
    const qint64 id = number(record, "id");
    const auto order = orders_.find(id);
    // Status 3 closes the order, the same as when advance completes a customer;
    // setCatalogSelection refuses to change it from then on.
    if (order != orders_.end() && status == complete) {
        order->second["order_status"] = 3;
    }
    return id;
}

// --- Lookups ------------------------------------------------------------------------------

Json* SimEvent::find(qint64 id)
{
    // Searches from the front and returns a pointer into records_, or null when the id is unknown.
    // Do not keep the pointer across a call that adds a record.
    for (Json& record : records_) {
        if (number(record, "id") == id) {
            return &record;
        }
    }
    return nullptr;
}

const Json* SimEvent::find(qint64 id) const
{
    // The other overload only searches, so lending it a const object changes nothing, and the
    // result is const again.
    return const_cast<SimEvent*>(this)->find(id);
}

Booking* SimEvent::bookingByCode(const QString& code)
{
    const QString wanted = lowerTrimmed(code);
    for (Booking& booking : bookings_) {
        // The typed code may differ in case and have spaces around it. An empty code finds
        // nothing.
        if (!wanted.isEmpty() && booking.confirmationCode.toLower() == wanted) {
            return &booking;
        }
    }
    return nullptr;
}

const Slot* SimEvent::slotById(qint64 id) const
{
    for (const Slot& slot : slots_) {
        if (slot.id == id) {
            return &slot;
        }
    }
    return nullptr;
}

const Slot* SimEvent::slotAt(qint64 serviceId, int minute) const
{
    for (const Slot& slot : slots_) {
        // The end is not part of the slot: one that starts at 600 and lasts 15 minutes covers 600
        // to 614, and 615 falls to the next.
        if (slot.serviceId == serviceId && minute >= slot.startMinute &&
            minute < slot.startMinute + slot.lengthMinutes) {
            return &slot;
        }
    }
    return nullptr;
}

bool SimEvent::isLate(const Json& record) const
{
    // Lateness ends at check-in, however long the customer then waits in a queue.
    if (statusOf(record) != registered) {
        return false;
    }
    const auto booked = minuteOfDayOn(text(record, "reservation_time"), today());
    // For a slot at 14:00, minute 840, the customer is still on time at 14:10 and late from 14:11.
    // A record with no time, or a time on another day, is not late.
    return booked && minuteOfDay(clock_.now().toLocalTime()) > *booked + lateAfterMinutes;
}

Json SimEvent::present(const Json& record) const
{
    // Lateness changes as the clock moves, so it is written into a copy for each answer. The
    // `is_late` stored in the record is not the one to read.
    Json shown = record;
    shown["is_late"] = isLate(record);
    return shown;
}

bool SimEvent::arrived(const Booking& booking) const
{
    // Having a registration is what counts, whatever its status. A booking that was later
    // cancelled at the desk has therefore still arrived.
    return booking.registrationId.has_value();
}

// --- Registrations ------------------------------------------------------------------------

std::vector<const Json*> SimEvent::todaysRecords() const
{
    // Chooses by the day the record was created, not by its reservation time.
    const QString prefix = todayText();
    std::vector<const Json*> today;
    for (const Json& record : records_) {
        if (text(record, "created_at").startsWith(prefix)) {
            today.push_back(&record);
        }
    }
    // Records with equal places keep the order in which they were added. The result holds pointers
    // into records_, so it has to be used before a record is added.
    std::stable_sort(today.begin(), today.end(), [](const Json* a, const Json* b) {
        return number(*a, "sort_order") < number(*b, "sort_order");
    });
    return today;
}

Json SimEvent::registrations(const std::optional<QString>& date) const
{
    Json list = Json::array();
    // Without a date the answer spans all days in the order of adding; with one it holds that
    // day's records by place. The date is matched as the beginning of `created_at`, so it must be
    // written yyyy-MM-dd.
    if (!date) {
        for (const Json& record : records_) {
            list.push_back(present(record));
        }
        return list;
    }
    std::vector<const Json*> onDate;
    for (const Json& record : records_) {
        if (text(record, "created_at").startsWith(*date)) {
            onDate.push_back(&record);
        }
    }
    std::stable_sort(onDate.begin(), onDate.end(), [](const Json* a, const Json* b) {
        return number(*a, "sort_order") < number(*b, "sort_order");
    });
    for (const Json* record : onDate) {
        list.push_back(present(*record));
    }
    return list;
}

std::optional<Json> SimEvent::registration(qint64 id) const
{
    const Json* record = find(id);
    return record ? std::optional<Json>(present(*record)) : std::nullopt;
}

std::optional<Json> SimEvent::queue(const QString& station) const
{
    // A customer started at the elf is not the camera's yet, and the other way round.
    const auto startedAt = [](const Json& r, const char* other) {
        // Both parts are needed: the customer must be active and the station must be the other
        // one. A station name left on an inactive customer hides nobody.
        return isActive(r) && text(r, "current_station") == QLatin1String(other);
    };
    std::function<bool(const Json&)> holds;
    if (station == u"elf") {
        // A customer who is checked in and not started stands in the elf's and the camera's queue
        // at once. When one of the two starts them, they leave the other's list.
        holds = [&](const Json& r) { return statusOf(r) == checkedIn && !startedAt(r, "camera"); };
    } else if (station == u"camera" || station == u"santa") {
        // Accepts checked-in customers as well as those the elf has finished, so the elf can be
        // skipped.
        holds = [&](const Json& r) {
            const QString s = statusOf(r);
            return (s == checkedIn || s == elfProcessed) && !startedAt(r, "elf");
        };
    } else if (station == u"preview") {
        holds = [](const Json& r) { return statusOf(r) == photographed; };
    } else if (station == u"checkout") {
        holds = [](const Json& r) {
            return statusOf(r) == previewing || statusOf(r) == atCheckout;
        };
    } else if (station == u"host" || station == u"kiosk" || station == u"overview" ||
               station == u"entitlements" || station == u"customer_data") {
        // These stations see the whole day, including completed and cancelled customers.
        holds = [](const Json&) { return true; };
    } else {
        // No value means an unknown station, which the caller can tell apart from a known one with
        // an empty list.
        return std::nullopt;
    }
    std::vector<const Json*> chosen;
    for (const Json* record : todaysRecords()) {
        if (holds(*record)) {
            chosen.push_back(record);
        }
    }
    if (station == u"santa") {
        // The Santa display shows who is in front of Santa now: the camera's
        // customer being photographed comes first.
        std::stable_partition(chosen.begin(), chosen.end(),
                              [](const Json* r) { return isActive(*r); });
    }
    Json list = Json::array();
    for (const Json* record : chosen) {
        list.push_back(present(*record));
    }
    return list;
}

Json SimEvent::overview() const
{
    qint64 total = 0, checkedInCount = 0, completeCount = 0, waiting = 0, inProgress = 0;
    for (const Json* record : todaysRecords()) {
        const QString s = statusOf(*record);
        ++total;
        // Each comparison adds 0 or 1. A no-show raises just the total, and cancelled customers
        // count as complete, so the four groups need not add up to the total.
        checkedInCount += s == checkedIn || s == elfProcessed;
        completeCount += s == complete || s == cancelled;
        waiting += s == registered;
        inProgress += s == photographed || s == previewing || s == atCheckout;
    }
    Json stats = Json::object();
    stats["total_registered"] = total;
    stats["total_checked_in"] = checkedInCount;
    stats["total_complete"] = completeCount;
    stats["total_waiting"] = waiting;
    stats["total_in_progress"] = inProgress;
    return stats;
}

QString SimEvent::nextCode() const
{
    // Shows the coming code without using it up. Three digits is the least width: 7 gives "007"
    // and 1000 stays "1000".
    return QStringLiteral("%1").arg(nextCode_, 3, 10, QLatin1Char('0'));
}

QString SimEvent::drawCode()
{
    // Takes the code and moves the counter on, so the next call gives another one.
    const QString code = nextCode();
    ++nextCode_;
    return code;
}

std::variant<Json, BookingConflict, Outcome> SimEvent::createRegistration(const Json& body)
{
    // Three results are possible: the new registration, the bookings it seems to belong to, or a
    // refusal. The new walk-in is stored just in the first case.
    if (!body.is_object()) {
        return Outcome::refused(QStringLiteral("The registration must be a JSON object."));
    }
    Json record = blankRecord();
    QString why;
    if (!copyRequestFields(body, record, why)) {
        return Outcome::refused(why);
    }
    const Json* override = json::given(body, "walkin_not_booking");
    if (override && !override->is_boolean()) {
        return Outcome::refused(QStringLiteral("\"walkin_not_booking\" must be true or false."));
    }
    const Json* isTest = json::given(body, "is_test");
    const bool test = isTest && isTest->is_boolean() && isTest->get<bool>();

    // The Core refuses a walk-in whose e-mail or phone belongs to a booking of
    // today, unless the staff said it is not that booking.
    if (!(override && override->get<bool>())) {
        const QString email = text(record, "email");
        const QString phone = text(record, "phone");
        // Collects positions in bookings_ first and makes registrations in a second loop, so
        // records_ does not change while the bookings are being compared.
        std::vector<std::pair<size_t, Json>> matches;
        for (size_t i = 0; i < bookings_.size(); ++i) {
            const Booking& booking = bookings_[i];
            Json matchedOn = Json::array();
            if (sameEmail(email, booking.email)) {
                matchedOn.push_back("email");
            }
            if (samePhone(phone, booking.phone)) {
                matchedOn.push_back("phone");
            }
            if (matchedOn.empty()) {
                continue;
            }
            if (booking.registrationId) {
                // A guest who is already further along is not a booking to check in.
                const QString s = statusOf(*find(*booking.registrationId));
                // Customers who are registered, cancelled or marked as no-shows can still be
                // checked in, so they remain matches. Someone checked in or further on does not
                // block a second registration with the same phone.
                if (s != registered && s != cancelled && s != noShow) {
                    continue;
                }
            }
            matches.emplace_back(i, std::move(matchedOn));
        }
        if (!matches.empty()) {
            BookingConflict conflict{Json::array()};
            for (auto& [index, matchedOn] : matches) {
                // The answer has to name a registration id, so a booking without a registration
                // gets one here and counts as arrived from then on. The record is copied, which
                // keeps it usable while later rounds add more.
                const Json record = registrationFor(bookings_[index]);
                conflict.bookings.push_back(foundBooking(bookings_[index], record, matchedOn));
            }
            return conflict;
        }
    }

    const Json* code = json::given(body, "code");
    // copyRequestFields has already refused a code that is not text, so reading it as a string
    // holds. An empty code is replaced by a drawn one, except for a test customer, who keeps it.
    if (!code || (code->get<std::string>().empty() && !test)) {
        record["code"] = toStd(drawCode());
    }
    // Set before the check so that the record is tested with the id addRecord will give it, since
    // both take nextId_.
    record["id"] = nextId_;
    if (!readable(record, why)) {
        return Outcome::refused(why);
    }
    const qint64 id = addRecord(std::move(record));
    return present(*find(id));
}

std::variant<Json, Outcome> SimEvent::updateRegistration(qint64 id, const Json& fields)
{
    Json* record = find(id);
    if (!record) {
        return Outcome::notFound(QStringLiteral("No registration %1.").arg(id));
    }
    if (!fields.is_object()) {
        return Outcome::refused(QStringLiteral("The changes must be a JSON object."));
    }
    // The changes go into a copy and replace the record after both checks pass. A wrong value in
    // the last field therefore leaves the first ones unchanged too.
    Json changed = *record;
    QString why;
    if (!copyRequestFields(fields, changed, why) || !readable(changed, why)) {
        return Outcome::refused(why);
    }
    touch(changed);
    *record = std::move(changed);
    return present(*record);
}

void SimEvent::touch(Json& record) const
{
    // Changes made outside of change have to call this themselves, or the record keeps its old
    // stamp.
    record["updated_at"] = toStd(clock_.now().toLocalTime().toString(Qt::ISODateWithMs));
}

Outcome SimEvent::change(qint64 id, const std::function<Outcome(Json&)>& apply)
{
    Json* record = find(id);
    if (!record) {
        return Outcome::notFound(QStringLiteral("No registration %1.").arg(id));
    }
    // `apply` may write to the record before it finds that the move is not allowed. Working on a
    // copy means a failed move leaves neither half a change nor a new `updated_at`.
    Json changed = *record;
    const Outcome outcome = apply(changed);
    if (outcome.done()) {
        touch(changed);
        *record = std::move(changed);
    }
    return outcome;
}

namespace {

// Every move but start leaves the customer waiting at the next station.
void settle(Json& record, const QString& status)
{
    // The active mark and the station must go together with the old status. If an elf-processed
    // customer stayed active at the elf, queue would go on hiding them from the camera.
    record["status"] = toStd(status);
    record["is_queue_active"] = false;
    record["current_station"] = nullptr;
}

}  // namespace

Outcome SimEvent::settleTo(qint64 id, const QString& status)
{
    // The move is accepted from any status; methods that depend on the present stage, such as
    // advance, do their own check.
    return change(id, [&status](Json& r) {
        settle(r, status);
        return Outcome{};
    });
}

Outcome SimEvent::checkin(qint64 id)
{
    return settleTo(id, checkedIn);
}

Outcome SimEvent::uncheckin(qint64 id)
{
    // Back in registered, the customer can be shown as late again.
    return settleTo(id, registered);
}

Outcome SimEvent::start(qint64 id, const std::optional<QString>& station)
{
    return change(id, [&](Json& r) {
        // The status stays as it is; starting just marks who is being served. Without a station
        // the record keeps the one it had.
        r["is_queue_active"] = true;
        if (station) {
            r["current_station"] = toStd(*station);
        }
        return Outcome{};
    });
}

Outcome SimEvent::advance(qint64 id, const std::optional<QString>& station)
{
    // Filled inside the callback and read after it, because the hand-off may be recorded only once
    // the move has been stored.
    QString handoffStation;
    const Outcome outcome = change(id, [&](Json& r) {
        const QString from = statusOf(r);
        QString to;
        if (from == checkedIn) {
            // The elf greets checked-in customers on their way to the camera.
            const bool atElf = text(r, "current_station") == u"elf" || station == u"elf";
            // A checked-in customer becomes elf_processed when the elf holds the record or makes
            // the call. Otherwise they go straight to photographed and the hand-off is the
            // camera's.
            to = atElf ? elfProcessed : photographed;
            handoffStation = atElf ? QStringLiteral("elf") : QStringLiteral("camera");
        } else if (from == elfProcessed) {
            to = photographed;
            handoffStation = QStringLiteral("camera");
        } else if (from == photographed) {
            to = previewing;
            // The hand-off is filed under the station that has finished with the customer, not the
            // one that receives them.
            handoffStation = QStringLiteral("preview");
        } else if (from == previewing) {
            to = atCheckout;
            // Checkout serves both previewing and checkout, so this move and the next are both
            // filed under it.
            handoffStation = QStringLiteral("checkout");
        } else if (from == atCheckout) {
            to = complete;
            handoffStation = QStringLiteral("checkout");
        } else {
            // Registered customers must be checked in first; complete, cancelled and no-show are
            // final here. Returning a failure makes change drop the copy.
            return Outcome::noMove(
                QStringLiteral("A registration in status \"%1\" has no next stage.").arg(from));
        }
        settle(r, to);
        return Outcome{};
    });
    if (outcome.done()) {
        recordHandoff(handoffStation, id);
        const auto order = orders_.find(id);
        // The status is read again from the stored record, since the callback's `to` is out of
        // reach here.
        if (order != orders_.end() && statusOf(*find(id)) == complete) {
            order->second["order_status"] = 3;  // paid: no longer changed at the stations
        }
    }
    return outcome;
}

Outcome SimEvent::retake(qint64 id)
{
    return change(id, [](Json& r) {
        // Sends the customer back to the elf and camera queues from any status. The retake mark is
        // set after settle and stays through later moves, which do not touch it.
        settle(r, checkedIn);
        r["is_retake"] = true;
        return Outcome{};
    });
}

Outcome SimEvent::returnToQueue(qint64 id)
{
    return change(id, [](Json& r) {
        const QString from = statusOf(r);
        QString to;
        // A photographed customer goes back to checked_in even if the elf had processed them, so
        // they can show up at the elf again as well.
        if (from == photographed) {
            to = checkedIn;
        } else if (from == previewing) {
            to = photographed;
        } else if (from == atCheckout) {
            to = previewing;
        } else {
            return Outcome::noMove(
                QStringLiteral("A registration in status \"%1\" has no stage to return to.")
                    .arg(from));
        }
        settle(r, to);
        return Outcome{};
    });
}

Outcome SimEvent::cancel(qint64 id)
{
    return settleTo(id, cancelled);
}

Outcome SimEvent::restore(qint64 id)
{
    return settleTo(id, checkedIn);
}

Outcome SimEvent::reassign(qint64 id, const QString& station)
{
    // Maps each station to the status its queue waits for, which must agree with queue: preview
    // takes photographed and checkout takes previewing. Stations without an entry, such as santa,
    // are refused.
    static const std::map<QString, QString> stageOf = {
        {QStringLiteral("host"), registered},     {QStringLiteral("elf"), checkedIn},
        {QStringLiteral("camera"), checkedIn},    {QStringLiteral("preview"), photographed},
        {QStringLiteral("checkout"), previewing},
    };
    const auto stage = stageOf.find(station);
    if (stage == stageOf.end()) {
        return Outcome::refused(
            QStringLiteral("Station \"%1\" has no queue to move a customer to.").arg(station));
    }
    return change(id, [&](Json& r) {
        // Pulled to a station from its search: that station is serving them now.
        r["status"] = toStd(stage->second);
        // The host does not serve one customer at a time here, so a customer moved there is left
        // inactive; at the other stations they count as started.
        r["is_queue_active"] = station != u"host";
        r["current_station"] = toStd(station);
        return Outcome{};
    });
}

Outcome SimEvent::reorder(const Json& ids)
{
    if (!ids.is_array()) {
        return Outcome::refused(QStringLiteral("\"ids\" must be a list of registration ids."));
    }
    // The whole list is checked before any place changes, so a duplicate or an unknown id leaves
    // the order as it was.
    std::vector<qint64> order;
    std::set<qint64> seen;
    for (const Json& id : ids) {
        if (!id.is_number_integer() || !seen.insert(id.get<qint64>()).second) {
            return Outcome::refused(QStringLiteral("\"ids\" must list each registration id once."));
        }
        if (!find(id.get<qint64>())) {
            return Outcome::notFound(QStringLiteral("No registration %1.").arg(id.get<qint64>()));
        }
        order.push_back(id.get<qint64>());
    }
    // The listed customers trade places among themselves; everyone else keeps theirs.
    std::vector<qint64> places;
    for (qint64 id : order) {
        places.push_back(number(*find(id), "sort_order"));
    }
    // If the ids 9, 4, 6 hold the places 9, 4, 6, the sorted places are 4, 6, 9: customer 9 gets
    // 4, customer 4 gets 6 and customer 6 gets 9. Places of customers not in the list are not
    // used, so nobody else moves.
    std::sort(places.begin(), places.end());
    for (size_t i = 0; i < order.size(); ++i) {
        Json& record = *find(order[i]);
        record["sort_order"] = places[i];
        touch(record);
    }
    return {};
}

Outcome SimEvent::setCatalogSelection(qint64 id, const Json& body)
{
    Json* record = find(id);
    if (!record) {
        return Outcome::notFound(QStringLiteral("No registration %1.").arg(id));
    }
    const auto existing = orders_.find(id);
    // Order status 3 is set when the customer completes checkout; after that the selection is
    // closed. Other orders are replaced as a whole, not added to.
    if (existing != orders_.end() && number(existing->second, "order_status") == 3) {
        return Outcome::noMove(
            QStringLiteral("This order was completed at checkout and can no longer be changed."));
    }
    if (!body.is_object()) {
        return Outcome::refused(QStringLiteral("The selection must be a JSON object."));
    }
    const Json& catalog = documents_.catalog;
    // Searches the packages' suggestions, then `also_like`, then the nudges, and stops at the
    // first match. The pointer leads into the catalog document.
    const auto addonById = [&](qint64 addonId) -> const Json* {
        for (const Json* package : json::objectsIn(json::given(catalog, "packages"))) {
            for (const Json* addon : json::objectsIn(json::given(*package, "suggested_addons"))) {
                if (number(*addon, "id") == addonId) {
                    return addon;
                }
            }
        }
        for (const Json* addon : json::objectsIn(json::given(catalog, "also_like"))) {
            if (number(*addon, "id") == addonId) {
                return addon;
            }
        }
        for (const Json* nudge : json::objectsIn(json::given(catalog, "nudges"))) {
            const Json* addon = json::given(*nudge, "addon");
            if (addon && number(*addon, "id") == addonId) {
                return addon;
            }
        }
        return nullptr;
    };

    // Two lists grow side by side: `items` with prices for the order, and `added` with labels and
    // quantities for the registration.
    Json items = Json::array();
    Json added = Json::array();
    double total = 0;
    const Json* packageId = json::given(body, "package_id");
    // The package is optional. A body with neither package nor add-ons gives an empty order with a
    // total of 0.
    if (packageId) {
        if (!packageId->is_number_integer()) {
            return Outcome::refused(QStringLiteral("\"package_id\" must be a package id."));
        }
        const Json* package = nullptr;
        for (const Json* candidate : json::objectsIn(json::given(catalog, "packages"))) {
            if (number(*candidate, "id") == packageId->get<qint64>()) {
                package = candidate;
            }
        }
        if (!package) {
            return Outcome::refused(
                QStringLiteral("No package %1 in the catalog.").arg(packageId->get<qint64>()));
        }
        // The price comes from the catalog; one sent in the request is not looked at.
        const double price = json::asDouble(package->value("base_price", Json(0)));
        items.push_back(Json{{"title", package->value("name", "")},
                             {"price", price},
                             {"is_addon", false},
                             {"quantity", 1}});
        added.push_back(Json{{"label", package->value("name", "")},
                             {"includes", package->value("inclusions", Json(nullptr))},
                             {"qty", 1}});
        total += price;
    }
    const Json* addons = json::given(body, "addons");
    if (addons && !addons->is_array()) {
        return Outcome::refused(QStringLiteral("\"addons\" must be a list."));
    }
    // The conditional yields a temporary list, which the range-for keeps alive until the loop
    // ends.
    for (const Json& entry : addons ? *addons : Json::array()) {
        const Json* addonId = entry.is_object() ? json::given(entry, "addon_id") : nullptr;
        const Json* quantity = entry.is_object() ? json::given(entry, "quantity") : nullptr;
        if (!addonId || !addonId->is_number_integer() || !quantity ||
            !quantity->is_number_integer() || quantity->get<qint64>() < 1) {
            return Outcome::refused(QStringLiteral(
                "Each add-on needs an \"addon_id\" and a \"quantity\" of at least 1."));
        }
        const Json* addon = addonById(addonId->get<qint64>());
        if (!addon) {
            return Outcome::refused(
                QStringLiteral("No add-on %1 in the catalog.").arg(addonId->get<qint64>()));
        }
        const double price = json::asDouble(addon->value("price", Json(0)));
        const qint64 count = quantity->get<qint64>();
        items.push_back(Json{{"title", addon->value("name", "")},
                             {"price", price},
                             {"is_addon", true},
                             {"quantity", count}});
        added.push_back(Json{{"label", addon->value("name", "")}, {"qty", count}});
        // With a package at 29.00 and two ornaments at 12.00 the total reaches 53.00.
        total += price * static_cast<double>(count);
    }
    Json order = Json::object();
    // A changed selection keeps the id of the order it replaces; a number is drawn just for a
    // first order.
    order["id"] = existing != orders_.end() ? existing->second["id"] : Json(nextOrderId_++);
    order["order_status"] = 1;
    order["total"] = cents(total);
    order["packages"] = std::move(items);
    // Nothing was stored before this point, so each refusal above leaves the former order and the
    // registration's added packages in place.
    orders_[id] = std::move(order);
    (*record)["added_packages"] = std::move(added);
    touch(*record);
    return {};
}

std::optional<Json> SimEvent::order(qint64 id) const
{
    const auto found = orders_.find(id);
    return found != orders_.end() ? std::optional<Json>(found->second) : std::nullopt;
}

Json SimEvent::latestHandoff(const QString& station) const
{
    const auto found = handoffs_.find(station);
    // A station without a hand-off gets an answer with the flag alone, so a reader must test
    // `has_handoff` before the other keys.
    if (found == handoffs_.end()) {
        return Json{{"has_handoff", false}};
    }
    return Json{{"has_handoff", true},
                {"registration_id", found->second.first},
                {"timestamp", toStd(found->second.second)},
                {"station", toStd(station)}};
}

// --- Bookings ------------------------------------------------------------------------------

Json& SimEvent::registrationFor(Booking& booking)
{
    // A booking has at most one registration, and a second call returns the same one. The
    // dereference relies on that record staying in records_; code that removes records would have
    // to clear this id too.
    if (booking.registrationId) {
        return *find(*booking.registrationId);
    }
    Json record = blankRecord();
    record["sync_id"] = textOrNull(booking.syncId);
    record["source_type"] = 2;  // booked online
    // The confirmation code becomes the registration's code, so no walk-in number is drawn.
    record["code"] = toStd(booking.confirmationCode);
    record["first_name"] = toStd(booking.firstName);
    record["last_name"] = toStd(booking.lastName);
    record["email"] = textOrNull(booking.email);
    record["phone"] = textOrNull(booking.phone);
    record["child_name"] = textOrNull(booking.childName);
    record["group_size"] = booking.partySize;
    record["order_text"] = textOrNull(booking.orderText);
    record["promo_code"] = textOrNull(booking.promoCode);
    // Keeps a cancelled booking from turning up as an expected customer when it is matched to a
    // walk-in.
    if (booking.cancelled) {
        record["status"] = "cancelled";
    }
    // A slot starting at minute 870 gives today's date followed by "T14:30:00", which
    // minuteOfDayOn reads as local time. Without a slot the time stays null and the customer is
    // not counted as late.
    if (const Slot* slot = slotById(booking.slotId)) {
        record["reservation_time"] =
            toStd(todayText() + u'T' + hhmm(slot->startMinute) + QStringLiteral(":00"));
    }
    record["station_marker"] = booking.stationMarker;
    record["added_packages"] = booking.addedPackages;
    record["booking_table"] = textOrNull(booking.bookingTable);
    record["savings"] = booking.savings;
    // No prepayment is shown as null, not as 0.
    record["amount_prepaid"] = booking.amountPrepaid > 0 ? Json(booking.amountPrepaid) : Json();
    const qint64 id = addRecord(std::move(record));
    // Linking the id is what makes the booking arrived; the order is filed under the same id.
    booking.registrationId = id;
    if (!booking.order.is_null()) {
        setOrder(id, booking.order);
    }
    return *find(id);
}

Json SimEvent::foundBooking(const Booking& booking, const Json& record, const Json& matchedOn) const
{
    const QString status = statusOf(record);
    // A cancelled or no-show customer has to be returned to the queue, the others just checked in;
    // `action` tells the station which of the two to offer.
    const bool gone = status == cancelled || status == noShow;
    const Slot* slot = slotById(booking.slotId);
    Json found = Json::object();
    found["id"] = number(record, "id");
    found["code"] = toStd(booking.confirmationCode);
    found["first_name"] = toStd(booking.firstName);
    found["last_name"] = toStd(booking.lastName);
    found["slot_label"] = slot ? toStd(clockText(slot->startMinute)) : "";
    found["is_late"] = isLate(record);
    found["matched_on"] = matchedOn;
    found["action"] = gone ? "return_to_queue" : "check_in";
    // A booking without a reason of its own gets the same text that scheduleCancel stores.
    found["cancel_reason"] =
        gone ? toStd(booking.cancelReason.isEmpty() ? QStringLiteral("cancelled_on_mac")
                                                    : booking.cancelReason)
             : "";
    found["status"] = toStd(status);
    return found;
}

Outcome SimEvent::scheduleCheckin(const QString& confirmationCode)
{
    Booking* booking = bookingByCode(confirmationCode);
    if (!booking) {
        return Outcome::notFound(QStringLiteral("No booking %1 today.").arg(confirmationCode));
    }
    // A booking cancelled before arrival is refused. Once it has a registration, the record's
    // status decides instead, so a customer cancelled at the desk can be checked in again.
    if (booking->cancelled && !booking->registrationId) {
        return Outcome::noMove(QStringLiteral("This booking was cancelled."));
    }
    Json& record = registrationFor(*booking);
    const QString s = statusOf(record);
    // Someone already checked in or further along stays where they are and the call still
    // succeeds, so sending a check-in twice does not pull a customer back.
    if (s == registered || s == cancelled || s == noShow) {
        settle(record, checkedIn);
        touch(record);
    }
    return {};
}

Outcome SimEvent::scheduleArrive(const QString& confirmationCode)
{
    Booking* booking = bookingByCode(confirmationCode);
    if (!booking) {
        return Outcome::notFound(QStringLiteral("No booking %1 today.").arg(confirmationCode));
    }
    if (booking->cancelled && !booking->registrationId) {
        return Outcome::noMove(QStringLiteral("This booking was cancelled."));
    }
    // Called for its effect: the first arrival creates the registration, a repeated one finds it
    // and changes nothing.
    registrationFor(*booking);  // here, waiting to be checked in
    return {};
}

Outcome SimEvent::scheduleCancel(const QString& confirmationCode)
{
    Booking* booking = bookingByCode(confirmationCode);
    if (!booking) {
        return Outcome::notFound(QStringLiteral("No booking %1 today.").arg(confirmationCode));
    }
    // The first reason is kept, so a booking cancelled by a closure is not relabelled by a later
    // cancel.
    if (!booking->cancelled) {
        booking->cancelled = true;
        booking->cancelReason = QStringLiteral("cancelled_on_mac");
    }
    // Once a registration exists the queues go by its status, so marking the booking alone would
    // leave the customer in line.
    if (booking->registrationId) {
        Json& record = *find(*booking->registrationId);
        settle(record, cancelled);
        touch(record);
    }
    return {};
}

Json SimEvent::reservationOf(const Booking& booking) const
{
    const Slot* slot = slotById(booking.slotId);
    const int nowMinute = minuteOfDay(clock_.now().toLocalTime());
    Json r = Json::object();
    r["confirmation_code"] = toStd(booking.confirmationCode);
    r["customer_first_name"] = toStd(booking.firstName);
    r["customer_last_name"] = toStd(booking.lastName);
    r["party_size"] = booking.partySize;
    r["is_local"] = false;
    r["status"] = "booked";
    // Uses the same ten-minute limit as isLate, but on the slot itself, because there is no
    // registration to ask yet.
    r["is_late"] = slot && nowMinute > slot->startMinute + lateAfterMinutes;
    r["station_marker"] = booking.stationMarker;
    r["order_text"] = textOrNull(booking.orderText);
    r["booking_table"] = textOrNull(booking.bookingTable);
    r["added_packages"] = booking.addedPackages;
    r["promo_code"] = textOrNull(booking.promoCode);
    r["savings"] = booking.savings;
    r["amount_prepaid"] = booking.amountPrepaid > 0 ? Json(booking.amountPrepaid) : Json();
    return r;
}

Json SimEvent::reservationOf(const Json& record, const Booking* booking) const
{
    Json r = Json::object();
    // A reservation made at the desk has no booking and so no confirmation code. `local_id`
    // appears just in this form, where there is a registration to point to.
    r["confirmation_code"] = booking ? Json(toStd(booking->confirmationCode)) : Json();
    r["customer_first_name"] = record["first_name"];
    r["customer_last_name"] = record["last_name"];
    r["party_size"] = record["group_size"];
    r["is_local"] = true;
    r["status"] = record["status"];
    r["local_id"] = record["id"];
    r["is_late"] = isLate(record);
    r["station_marker"] = record["station_marker"];
    r["order_text"] = record["order_text"];
    r["booking_table"] = record["booking_table"];
    r["added_packages"] = record["added_packages"];
    r["promo_code"] = record["promo_code"];
    r["savings"] = record["savings"];
    r["amount_prepaid"] = record["amount_prepaid"];
    return r;
}

Json SimEvent::schedule(const std::optional<QString>& date) const
{
    Json answer = Json::object();
    const QString day = date.value_or(todayText());
    // Compared as text, so the date must be written the way todayText writes it.
    const bool isToday = day == todayText();
    answer["has_schedule"] = isToday && !slots_.isEmpty();
    answer["schedule_date"] = toStd(day);
    Json blocks = Json::array();
    Json daySlots = Json::array();
    // Other days get the same keys with empty lists, so a reader need not handle missing ones.
    if (!isToday) {
        answer["blocks"] = std::move(blocks);
        answer["time_slots"] = std::move(daySlots);
        return answer;
    }
    for (const Service& service : services_) {
        blocks.push_back(Json{{"service_id", service.id}, {"service_name", toStd(service.name)}});
    }
    // Needed for the desk reservations below: a registration made from a booking also holds a
    // reservation time and would otherwise be listed twice.
    std::map<qint64, const Booking*> bookingOf;  // registration id → its booking
    for (const Booking& booking : bookings_) {
        if (booking.registrationId) {
            bookingOf[*booking.registrationId] = &booking;
        }
    }
    const std::vector<const Json*> today = todaysRecords();
    for (const Slot& slot : slots_) {
        Json reservations = Json::array();
        qint64 booked = 0;
        for (const Booking& booking : bookings_) {
            if (booking.slotId != slot.id) {
                continue;
            }
            // A registration is listed even when cancelled but then takes no seat; a booking
            // cancelled before arrival is left out. One checked-in, one cancelled registration and
            // one open booking give three entries and a booked count of 2.
            if (booking.registrationId) {
                const Json& record = *find(*booking.registrationId);
                reservations.push_back(reservationOf(record, &booking));
                booked += statusOf(record) != cancelled;
            } else if (!booking.cancelled) {
                reservations.push_back(reservationOf(booking));
                ++booked;
            }
        }
        // Reservations made at the desk: registrations that hold a time of their own.
        if (services_.isEmpty() || slot.serviceId == services_.first().id) {
            for (const Json* record : today) {
                if (bookingOf.count(number(*record, "id"))) {
                    continue;
                }
                const auto minute = minuteOfDayOn(text(*record, "reservation_time"), this->today());
                // The slot's end is excluded, as in slotAt, so a time on the border of two slots
                // is listed once.
                if (minute && *minute >= slot.startMinute &&
                    *minute < slot.startMinute + slot.lengthMinutes) {
                    reservations.push_back(reservationOf(*record, nullptr));
                    booked += statusOf(*record) != cancelled;
                }
            }
        }
        Json s = Json::object();
        s["slot_id"] = slot.id;
        s["service_id"] = slot.serviceId;
        s["start_time"] = toStd(hhmm(slot.startMinute));
        s["capacity"] = slot.capacity;
        s["booked_count"] = booked;
        s["reservations"] = std::move(reservations);
        daySlots.push_back(std::move(s));
    }
    answer["blocks"] = std::move(blocks);
    answer["time_slots"] = std::move(daySlots);
    return answer;
}

Json SimEvent::lookupReservations(const QString& query, bool byName) const
{
    const QString q = lowerTrimmed(query);
    const QString digits = digitsOf(q);
    const QStringList words =
        q.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const auto nameMatches = [&](const Booking& b) {
        const QString name = (b.firstName + u' ' + b.lastName).toLower();
        // Each word must occur somewhere in the full name, in any order, and part of a name is
        // enough. An empty search matches no name.
        return !words.isEmpty() && std::all_of(words.begin(), words.end(),
                                               [&](const QString& w) { return name.contains(w); });
    };
    const auto matches = [&](const Booking& b) {
        if (byName) {
            return nameMatches(b);
        }
        // An @ makes the search one for an e-mail, and ten or more digits make it one for a phone;
        // neither falls back to the name. Shorter numbers go on to the code comparison, since they
        // may be a code.
        if (q.contains(u'@')) {
            return sameEmail(q, b.email);
        }
        if (digits.size() >= 10) {
            return samePhone(digits, b.phone);
        }
        return b.confirmationCode.toLower() == q || b.syncId.toLower() == q || nameMatches(b);
    };
    Json list = Json::array();
    for (const Booking& booking : bookings_) {
        // At most 20 matches are returned, the first ones in booking order.
        if (list.size() >= 20 || !matches(booking)) {
            continue;
        }
        QString status = QStringLiteral("booked");
        // The registration's status outranks the booking's cancelled flag, which can still be set
        // after the customer was checked in again.
        if (booking.registrationId) {
            status = statusOf(*find(*booking.registrationId));
        } else if (booking.cancelled) {
            status = cancelled;
        }
        const Slot* slot = slotById(booking.slotId);
        Json match = Json::object();
        match["confirmation_code"] = toStd(booking.confirmationCode);
        match["first_name"] = toStd(booking.firstName);
        match["last_name"] = toStd(booking.lastName);
        match["status"] = toStd(status);
        match["reservation_date"] = toStd(todayText());
        match["start_time"] = slot ? toStd(hhmm(slot->startMinute) + QStringLiteral(":00")) : "";
        match["email"] = textOrNull(booking.email);
        match["phone"] = textOrNull(booking.phone);
        match["sync_id"] = textOrNull(booking.syncId);
        match["party_size"] = booking.partySize;
        list.push_back(std::move(match));
    }
    return list;
}

// --- Entitlements ----------------------------------------------------------------------------

std::variant<Json, Outcome> SimEvent::entitlements(const QString& code) const
{
    const Json* enabled = json::given(documents_.entitlements, "enabled");
    if (!enabled || !enabled->is_boolean() || !enabled->get<bool>()) {
        return Outcome::noMove(QStringLiteral("Entitlements are turned off on this Core."));
    }
    const auto found = entitlements_.find(code);
    // An unknown code is not an error: it answers with the default counts and `exists` false.
    const Entitlement counts = found != entitlements_.end() ? found->second : Entitlement{};
    Json answer = Json::object();
    answer["ok"] = true;
    answer["code"] = toStd(code);
    answer["exists"] = found != entitlements_.end();
    // With 5 purchased and 2 used, 3 are available.
    answer["available"] = counts.purchased - counts.used;
    answer["purchased"] = counts.purchased;
    answer["used"] = counts.used;
    return answer;
}

std::variant<Json, Outcome> SimEvent::addEntitlements(const QString& code, const Json& amount)
{
    // Runs first for its check that entitlements are turned on; the counts it returns are not
    // used.
    auto current = entitlements(code);
    if (std::holds_alternative<Outcome>(current)) {
        return current;
    }
    if (!amount.is_number_integer() || amount.get<qint64>() < 1 || amount.get<qint64>() > 1000) {
        return Outcome::refused(
            QStringLiteral("The amount must be a whole number from 1 to 1000."));
    }
    if (code.trimmed().isEmpty() || code == u"__TEST__") {
        return Outcome::refused(QStringLiteral("A test customer has no photo code."));
    }
    // [] creates the entry for a code seen for the first time, so `exists` is true in the answer.
    entitlements_[code].purchased += amount.get<qint64>();
    // Taking the Json directly holds because the check above has passed and the documents have not
    // changed since.
    Json answer = std::get<Json>(entitlements(code));
    answer["added"] = amount;
    return answer;
}

// --- Operations ------------------------------------------------------------------------------

Json SimEvent::operationsBlocks() const
{
    const int nowMinute = minuteOfDay(clock_.now().toLocalTime());
    Json blocks = Json::array();
    for (const Block& block : blocks_) {
        // A block leaves the list at the minute it ends: one that ends at 14:00 is gone at 14:00.
        if (block.closed || block.endMinute <= nowMinute) {
            continue;
        }
        // Counts the bookings a closure would cancel. The condition must stay the same as in
        // closeBlocks, or the number shown before closing would differ from `affected` after it.
        qint64 remaining = 0;
        for (const Booking& booking : bookings_) {
            const Slot* slot = slotById(booking.slotId);
            remaining +=
                slot && slot->blockId == block.id && !booking.cancelled && !arrived(booking);
        }
        QString serviceName;
        for (const Service& service : services_) {
            if (service.id == block.serviceId) {
                serviceName = service.name;
            }
        }
        // A block from minute 600 to 720 is labelled "10:00 AM – 12:00 PM", followed by the
        // service name, which stays empty if the service is not found.
        blocks.push_back(
            Json{{"block_id", block.id},
                 {"label", toStd(clockText(block.startMinute) + QStringLiteral(" – ") +
                                 clockText(block.endMinute) + QStringLiteral(" · ") + serviceName)},
                 {"count", remaining}});
    }
    Json answer = Json::object();
    answer["blocks"] = std::move(blocks);
    answer["reasons"] = documents_.closureReasons;
    answer["default_message"] =
        "We're sorry — we have to close part of today's Santa photo schedule and your visit "
        "has been cancelled. We'll be in touch about a new time.";
    return answer;
}

std::variant<Json, Outcome> SimEvent::closeBlocks(const Json& body)
{
    const Json* ids = body.is_object() ? json::given(body, "block_ids") : nullptr;
    const Json* message = body.is_object() ? json::given(body, "customer_message") : nullptr;
    const Json* reason = body.is_object() ? json::given(body, "reason_code") : nullptr;
    // All input is checked before the first block closes, so a refusal leaves the schedule
    // unchanged. A body that is not an object ends here as well, with null pointers.
    if (!ids || !ids->is_array() || !std::all_of(ids->begin(), ids->end(), [](const Json& id) {
            return id.is_number_integer();
        })) {
        return Outcome::refused(QStringLiteral("\"block_ids\" must be a list of block ids."));
    }
    if (!message || !message->is_string() ||
        toQString(message->get<std::string>()).trimmed().isEmpty()) {
        return Outcome::refused(QStringLiteral("A customer message is required."));
    }
    if (reason && !reason->is_string()) {
        return Outcome::refused(QStringLiteral("\"reason_code\" must be text."));
    }
    const int nowMinute = minuteOfDay(clock_.now().toLocalTime());
    qint64 closed = 0;
    qint64 affected = 0;
    for (const Json& id : *ids) {
        for (Block& block : blocks_) {
            // Unknown, finished and already closed blocks are skipped without an error. An id
            // listed twice is therefore counted once.
            if (block.id != id.get<qint64>() || block.closed || block.endMinute <= nowMinute) {
                continue;
            }
            block.closed = true;
            ++closed;
            for (Booking& booking : bookings_) {
                const Slot* slot = slotById(booking.slotId);
                // Guests who have arrived keep their visit and just the others are cancelled. With
                // four bookings in the block, one arrived and one cancelled earlier, `affected`
                // rises by 2.
                if (slot && slot->blockId == block.id && !booking.cancelled && !arrived(booking)) {
                    booking.cancelled = true;
                    booking.cancelReason = QStringLiteral("closure");
                    ++affected;
                }
            }
        }
    }
    return Json{{"ok", true}, {"closed", closed}, {"affected", affected}};
}

std::optional<QString> SimEvent::personWithSyncId(const QString& syncId) const
{
    // A record without a sync id reads as empty text, so an empty search would otherwise name the
    // first such customer.
    if (syncId.isEmpty()) {
        return std::nullopt;
    }
    // Registrations come first because updateRegistration can correct a name there, while the
    // booking keeps the one it was made with.
    for (const Json& record : records_) {
        if (text(record, "sync_id") == syncId) {
            return text(record, "first_name") + u' ' + text(record, "last_name");
        }
    }
    for (const Booking& booking : bookings_) {
        if (booking.syncId == syncId) {
            return booking.firstName + u' ' + booking.lastName;
        }
    }
    return std::nullopt;
}

}  // namespace vorn::sim
