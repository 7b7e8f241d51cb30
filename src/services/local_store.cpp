/*
 * Holds registrations in memory as JSON objects, with a parsed form beside each, and derives
 * station queues, counts and a slot schedule from them. load fills the list from the state file or
 * the preferences and belongs before any change, because a save writes the whole in-memory state
 * over the file. Changes to a stored record go through mutate, which edits a copy, puts it back
 * and saves; a new record comes from createRegistration. records_, texts_ and indexById_ speak of
 * the same positions, so append, put and replaceAll must keep them in step.
 */
#include "services/local_store.h"

#include "platform/clock.h"
#include "platform/preferences.h"
#include "services/api_service.h"

#include <algorithm>

namespace vorn {

using namespace json;

namespace {

const QString kRegistrationsKey = QStringLiteral("local_store_registrations");
const QString kNextIdKey = QStringLiteral("local_store_next_id");
const QString kNextCodeKey = QStringLiteral("local_store_next_code");

// The value of a request key as it was sent; JSON null when absent.
Json requestValue(const Json& request, std::string_view key)
{
    const Json* value = given(request, key);
    return value != nullptr ? *value : Json(nullptr);
}

// A request text that must be a text when given; "" when absent.
Json requestText(const Json& request, std::string_view key)
{
    return toStd(textOr(request, key, QString()));
}

// A status that is absent or not a text gives "", which matches no row of kStageSteps, so such a
// record has no stage move.
QString storedStatus(const Json& object)
{
    return textIfText(given(object, "status")).value_or(QString());
}

// The stage moves: the status a record leaves, where `advance` takes it and where
// `returnToQueue` takes it (none: no move). Any other status moves nowhere.
struct StageStep {
    const char* status;
    const char* next;
    const char* previous;
};
// Going back does not always undo going forward: elf_processed advances to photographed, and from
// there returnToQueue leads to checked_in.
constexpr StageStep kStageSteps[] = {
    {"checked_in", "photographed", nullptr},      {"elf_processed", "photographed", nullptr},
    {"photographed", "previewing", "checked_in"}, {"previewing", "checkout", "photographed"},
    {"checkout", "complete", "previewing"},
};

// A null result covers both an unknown status and a row without that step: checked_in has no step
// back, and complete has no row at all.
const char* stageFrom(const QString& status, bool forward)
{
    for (const StageStep& m : kStageSteps) {
        if (status == QLatin1String(m.status)) {
            return forward ? m.next : m.previous;
        }
    }
    return nullptr;
}

// One record can stand in several queues at once: checked_in belongs to both camera and elf. A
// station type not named here falls through to true and gets every status, cancelled and complete
// included.
bool inQueue(const QString& stationType, const QString& status)
{
    if (stationType == u"camera") {
        return status == u"checked_in" || status == u"elf_processed";
    }
    if (stationType == u"elf") {
        return status == u"checked_in";
    }
    if (stationType == u"preview" || stationType == u"santa") {
        return status == u"photographed";
    }
    if (stationType == u"checkout") {
        return status == u"previewing" || status == u"checkout";
    }
    return true;
}

// kLastHour is the last hour that has slots, so the day ends at 17:00. kSlotMinutes must divide
// 60: generateSchedule finds a slot by plain division, which matches the order of its loop only
// when the slots fill each hour exactly.
constexpr int kFirstHour = 9;
constexpr int kLastHour = 16;
constexpr int kSlotMinutes = 5;
constexpr int kSlotsPerHour = 60 / kSlotMinutes;
constexpr qint64 kSlotCapacity = 4;

}  // namespace

// Both references are kept, so the preferences and the clock must outlive the store. Until load
// has run, the list is empty and the counters stand at 1 and 100.
LocalStore::LocalStore(Preferences& preferences, const Clock& clock, QString stateFile)
    : preferences_(preferences), clock_(clock), file_(std::move(stateFile))
{
}

// The waiting happens in the destructor of file_, which joins the writer thread. The last snapshot
// holds its own share of the texts, so it survives texts_, which is declared after file_ and
// therefore destroyed first.
LocalStore::~LocalStore() = default;

// --- Load ----------------------------------------------------------------------

QCoro::Task<> LocalStore::load()
{
    // A second load would replace the list with the state on disk, which can lag behind changes
    // whose save is still under way.
    if (loaded_) {
        co_return;
    }
    std::optional<LocalStoreKeys> keys = file_.read();
    // All three keys come from one source: when the file is readable but lacks a key, that key
    // gets its default below, not the value in the preferences.
    if (!keys) {
        keys = LocalStoreKeys{};
        if (const auto text = preferences_.text(kRegistrationsKey)) {
            keys->registrations = text->toUtf8();
        }
        keys->nextId = preferences_.integer(kNextIdKey);
        keys->nextCode = preferences_.integer(kNextCodeKey);
    }
    if (keys->registrations) {
        try {
            // Parsing finishes before replaceAll clears the old list, so a broken text cannot
            // leave half a list behind.
            const Json list = json::parse(*keys->registrations);
            if (list.is_array()) {
                replaceAll(list);
            }
        } catch (const JsonError&) {
            // Unreadable: the list stays as it was.
        }
    }
    nextId_ = keys->nextId.value_or(1);
    nextCode_ = keys->nextCode.value_or(100);
    // A counter behind the list (stored by hand, or by an older program) would hand
    // out an id again, and a record whose id repeats could never be reached.
    for (auto it = indexById_.cbegin(); it != indexById_.cend(); ++it) {
        // With a stored counter of 5 and the ids 3 and 9, the counter becomes 10. The index also
        // holds the ids of unreadable records, so those are not handed out again either.
        nextId_ = std::max(nextId_, it.key() + 1);
    }
    loaded_ = true;
}

void LocalStore::replaceAll(const Json& list)
{
    // Emptied together, because indexById_ holds positions in the other two.
    records_.clear();
    texts_.clear();
    indexById_.clear();
    records_.reserve(static_cast<qsizetype>(list.size()));
    texts_.reserve(static_cast<qsizetype>(list.size()));
    for (const Json& element : list) {
        std::optional<Registration> registration;
        try {
            registration = Registration::fromJson(element);
        } catch (const JsonError&) {
            // Kept as it is, and saved again, but never shown.
        }
        append(element, std::move(registration));
    }
}

// Works out once what the reads ask for repeatedly. The object and the registration are read first
// and moved into the record last. An unreadable registration still gets its createdAt, but no
// reservedAt.
LocalStore::Record LocalStore::recordFrom(Json object, std::optional<Registration> registration)
{
    Record record;
    record.createdAt = textIfText(given(object, "created_at")).value_or(QString());
    if (registration && registration->reservationTime) {
        // No zone: the time as written; with a zone: the time in UTC.
        const QDateTime at = parseStamp(*registration->reservationTime);
        if (at.isValid()) {
            // Seconds are dropped: 10:17:45 gives 10 * 60 + 17 = 617.
            record.reservedAt = at.time().hour() * 60 + at.time().minute();
        }
    }
    record.registration = std::move(registration);
    record.object = std::move(object);
    return record;
}

void LocalStore::append(Json object, std::optional<Registration> registration)
{
    const Json* id = given(object, "id");
    // The first record with an id keeps it; a later duplicate is stored and listed but cannot be
    // reached by id. The size is the new record's position only because the record is appended
    // afterwards.
    if (id != nullptr && id->is_number_integer() && !indexById_.contains(id->get<qint64>())) {
        indexById_.insert(id->get<qint64>(), records_.size());
    }
    // The text has to be made before the object is moved away below.
    texts_.append(dump(object));
    records_.append(recordFrom(std::move(object), std::move(registration)));
}

// --- Reads ---------------------------------------------------------------------

QString LocalStore::today() const
{
    return todayDateString(clock_);
}

// created_at is compared by its leading characters, without any zone conversion, and an empty date
// matches every readable record. The pointers aim into records_, so they hold only until the list
// next changes.
QList<const LocalStore::Record*> LocalStore::recordsOn(const QString& date) const
{
    QList<const Record*> out;
    for (const Record& record : records_) {
        if (record.registration && record.createdAt.startsWith(date)) {
            out.append(&record);
        }
    }
    // Stable, so records with an equal sort order stay in list order.
    std::stable_sort(out.begin(), out.end(), [](const Record* a, const Record* b) {
        return a->registration->sortOrder < b->registration->sortOrder;
    });
    return out;
}

// Dereferences each registration without a check, so the pointers must come from recordsOn, which
// leaves out records that have none.
QList<Registration> LocalStore::copies(const QList<const Record*>& records)
{
    QList<Registration> out;
    out.reserve(records.size());
    for (const Record* r : records) {
        out.append(*r->registration);
    }
    return out;
}

QList<Registration> LocalStore::getAllRegistrations() const
{
    QList<Registration> out;
    out.reserve(records_.size());
    for (const Record& record : records_) {
        if (record.registration) {
            out.append(*record.registration);
        }
    }
    return out;
}

QList<Registration> LocalStore::getRegistrationsForDate(const QString& date) const
{
    return copies(recordsOn(date));
}

QList<Registration> LocalStore::getQueue(const QString& stationType) const
{
    QList<const Record*> records = recordsOn(today());
    // removeIf keeps the order of what remains, so the queue is still sorted.
    records.removeIf(
        [&](const Record* r) { return !inQueue(stationType, r->registration->status); });
    return copies(records);
}

OverviewStats LocalStore::getOverview() const
{
    OverviewStats stats;
    const QString date = today();
    for (const Record& record : records_) {
        if (!record.registration || !record.createdAt.startsWith(date)) {
            continue;
        }
        // A cancelled record counts as complete. A status outside these branches raises only
        // totalRegistered, so the four parts can add up to less than the total.
        const QString& status = record.registration->status;
        ++stats.totalRegistered;
        if (status == u"checked_in" || status == u"elf_processed") {
            ++stats.totalCheckedIn;
        } else if (status == u"complete" || status == u"cancelled") {
            ++stats.totalComplete;
        } else if (status == u"registered") {
            ++stats.totalWaiting;
        } else if (status == u"photographed" || status == u"previewing" || status == u"checkout") {
            ++stats.totalInProgress;
        }
    }
    return stats;
}

QString LocalStore::getNextCode() const
{
    // 7 gives "007", while 1000 stays "1000": the padding does not cut longer numbers.
    return QString::number(nextCode_).rightJustified(3, u'0');
}

ScheduleData LocalStore::generateSchedule() const
{
    ScheduleData schedule;
    schedule.hasSchedule = true;
    schedule.timeSlots.reserve((kLastHour - kFirstHour + 1) * kSlotsPerHour);
    for (int hour = kFirstHour; hour <= kLastHour; ++hour) {
        for (int minute = 0; minute < 60; minute += kSlotMinutes) {
            schedule.timeSlots.append(TimeSlot{
                .slotId = schedule.timeSlots.size() + 1,
                .startTime = QStringLiteral("%1:%2")
                                 .arg(hour, 2, 10, QLatin1Char('0'))
                                 .arg(minute, 2, 10, QLatin1Char('0')),
                .capacity = kSlotCapacity,
            });
        }
    }
    for (const Record* record : recordsOn(today())) {
        const std::optional<int> at = record->reservedAt;
        // Without this check the index below could fall outside the list. 16:59 is minute 1019 and
        // still fits: (1019 - 540) / 5 = 95, the last slot.
        if (!at || *at < kFirstHour * 60 || *at >= (kLastHour + 1) * 60) {
            continue;
        }
        const Registration& r = *record->registration;
        // A time between two starts goes to the earlier slot: 10:17 is minute 617, and (617 - 540)
        // / 5 = 15, the slot with id 16 that starts at 10:15.
        TimeSlot& slot = schedule.timeSlots[(*at - kFirstHour * 60) / kSlotMinutes];
        slot.reservations.append(SlotReservation{
            .customerFirstName = r.firstName,
            .customerLastName = r.lastName,
            .partySize = r.groupSize,
            .isLocal = true,
            .status = r.status,
            .localId = r.id,
            .isLate = r.isLate,
        });
        ++slot.bookedCount;
    }
    return schedule;
}

QList<Json> LocalStore::storedObjects() const
{
    QList<Json> out;
    out.reserve(records_.size());
    for (const Record& record : records_) {
        out.append(record.object);
    }
    return out;
}

// --- Changes -------------------------------------------------------------------

QString LocalStore::updatedAtNow() const
{
    return clock_.now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
}

Registration LocalStore::createRegistration(const Json& request)
{
    const QDateTime now = clock_.now().toLocalTime();
    // Taken before anything can throw, so a refused request leaves a gap in the ids rather than an
    // id used twice.
    const qint64 id = nextId_++;

    Json code;
    const Json* givenCode = given(request, "code");
    // Has to come before get_ref below, which needs a string.
    if (givenCode != nullptr && !givenCode->is_string()) {
        wrongType("code", "a text");
    }
    const Json* isTest = given(request, "is_test");
    const bool testCustomer = isTest != nullptr && isTest->is_boolean() && isTest->get<bool>();
    // A non-empty code is kept as sent and leaves the counter alone. An empty one is kept only
    // when is_test is true; otherwise, as with no code at all, the counter supplies it: at 100 the
    // record gets "100" and the counter moves to 101.
    if (givenCode != nullptr &&
        (!givenCode->get_ref<const std::string&>().empty() || testCustomer)) {
        code = *givenCode;
    } else {
        code = toStd(getNextCode());
        ++nextCode_;
    }

    Json o = Json::object();
    o["id"] = id;
    o["event_id"] = 1;
    o["source_type"] = intOr(request, "source_type", 1);
    o["code"] = std::move(code);
    o["first_name"] = requestText(request, "first_name");
    o["last_name"] = requestText(request, "last_name");
    o["email"] = requestValue(request, "email");
    o["phone"] = requestValue(request, "phone");
    o["child_name"] = requestValue(request, "child_name");
    o["child_age"] = requestValue(request, "child_age");
    o["group_size"] = intOr(request, "group_size", 1);
    o["optin"] = false;
    o["notes"] = requestValue(request, "notes");
    o["pet_type"] = requestValue(request, "pet_type");
    o["pet_breed"] = requestValue(request, "pet_breed");
    o["postal_code"] = requestValue(request, "postal_code");
    o["street_address"] = requestValue(request, "street_address");
    o["date_of_birth"] = requestValue(request, "date_of_birth");
    o["age_range"] = requestValue(request, "age_range");
    o["status"] = "registered";
    o["reservation_time"] = requestValue(request, "reservation_time");
    o["is_late"] = false;
    o["fastpass"] = false;
    o["email_uploaded"] = false;
    o["userdata_uploaded"] = false;
    o["text_uploaded"] = false;
    o["data_declined"] = false;
    o["sort_order"] = id;
    o["is_retake"] = false;
    o["is_queue_active"] = false;
    o["created_at"] = toStd(now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")));
    o["updated_at"] = toStd(updatedAtNow());

    // A value every reader would refuse (an e-mail that is a number, say) is
    // refused here, before it is stored: a stored record that cannot be read
    // would stay unreadable for good.
    Registration created = Registration::fromJson(o);
    // Reached only when fromJson accepted the object, so a refused request changes neither the
    // list nor the file. created is copied because it is also the return value.
    append(std::move(o), created);
    save();
    return created;
}

// A position stays valid between loads because records are only appended or replaced in place.
std::optional<qsizetype> LocalStore::indexOf(qint64 id) const
{
    const auto it = indexById_.constFind(id);
    if (it == indexById_.cend()) {
        return std::nullopt;
    }
    return *it;
}

// indexById_ is not updated here, so the new object must keep the id of the old one.
void LocalStore::put(qsizetype index, Json object)
{
    std::optional<Registration> registration;
    try {
        registration = Registration::fromJson(object);
    } catch (const JsonError&) {
        // A record that was unreadable when loaded stays so.
    }
    texts_[index] = dump(object);
    records_[index] = recordFrom(std::move(object), std::move(registration));
}

// The change works on a copy, so if it throws, the record and the file stay as they were. Keys it
// does not touch are carried over.
bool LocalStore::mutate(qint64 id, const std::function<void(Json&)>& change)
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index) {
        return false;
    }
    Json copy = records_[*index].object;
    change(copy);
    copy["updated_at"] = toStd(updatedAtNow());
    put(*index, std::move(copy));
    save();
    return true;
}

// Goes by the stored JSON, so a record that is unreadable for some other reason can still move.
// Returning before mutate matters: a refused move leaves updated_at alone and starts no save.
bool LocalStore::moveStage(qint64 id, bool forward)
{
    const std::optional<qsizetype> index = indexOf(id);
    if (!index) {
        return false;
    }
    const char* stage = stageFrom(storedStatus(records_[*index].object), forward);
    if (stage == nullptr) {
        return false;
    }
    return mutate(id, [&](Json& o) {
        o["status"] = stage;
        o["is_queue_active"] = false;
    });
}

bool LocalStore::move(StageMove move, qint64 id)
{
    // Only advance and returnToQueue depend on the current status; the other moves apply from any
    // status. checkIn and undoCheckIn leave is_queue_active as it was.
    switch (move) {
        case StageMove::checkIn:
            return mutate(id, [](Json& o) { o["status"] = "checked_in"; });
        case StageMove::undoCheckIn:
            return mutate(id, [](Json& o) { o["status"] = "registered"; });
        case StageMove::start:
            return mutate(id, [](Json& o) { o["is_queue_active"] = true; });
        case StageMove::advance:
            return moveStage(id, true);
        case StageMove::returnToQueue:
            return moveStage(id, false);
        case StageMove::retake:
            return mutate(id, [](Json& o) {
                o["status"] = "checked_in";
                o["is_retake"] = true;
                o["is_queue_active"] = false;
            });
        case StageMove::cancel:
            return mutate(id, [](Json& o) {
                o["status"] = "cancelled";
                o["is_queue_active"] = false;
            });
        case StageMove::restore:
            // The status before a cancel is not kept, so a restored record starts again at
            // checked_in however far it had come.
            return mutate(id, [](Json& o) {
                o["status"] = "checked_in";
                o["is_queue_active"] = false;
            });
    }
    return false;
}

// The station is stored without a check against the known types. getQueue goes by status alone, so
// this does not move the record to another queue.
bool LocalStore::reassign(qint64 id, const QString& station)
{
    return mutate(id, [&](Json& o) { o["current_station"] = toStd(station); });
}

// --- Save ----------------------------------------------------------------------

void LocalStore::save()
{
    ++saves_;
    if (saveStartingHook_) {
        saveStartingHook_(saves_);
    }
    // The texts are shared with the writer, not copied. A later append or put detaches the store's
    // own list, so the snapshot keeps the state of this moment.
    file_.save(LocalStoreSnapshot{
        .generation = saves_,
        .registrations = texts_,
        .nextId = nextId_,
        .nextCode = nextCode_,
    });
}

void LocalStore::setSavedHook(std::function<void(quint64 save)> hook)
{
    file_.setSavedHook(std::move(hook));
}

}  // namespace vorn
