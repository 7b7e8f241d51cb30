/*
 * Runs LocalStore against a fake clock, fake preferences and a state file in a temporary
 * directory, checking its answers and what it puts on disk. Tests seed the preferences or the
 * clock first and then call loaded(), because the store takes in its list and counters at load.
 * From there they create, move or reassign records and compare typed results, raw stored objects
 * or the saved file. Saving runs apart from the change that starts it, so tests that read the file
 * first call waitForSaves() or destroy the store.
 */
#include "services/local_store.h"
#include "fake_platform.h"
#include "qt_printers.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

// The same day as the "created_at" that record() writes. Tests that leave the clock alone count on
// the fake clock already standing on this day.
const QString kToday = QStringLiteral("2026-12-16");

// Member order matters here. Members are destroyed in reverse, so the store goes first, while the
// preferences and clock it was given and the directory it writes its last state into still exist.
class LocalStoreTest : public ::testing::Test {
protected:
    FakePlatform platform;
    QTemporaryDir dir;
    std::unique_ptr<LocalStore> store;

    // The store is given this path, and a half-written save sits beside it under the same name
    // plus ".saving".
    QString stateFile() const { return dir.filePath(QStringLiteral("local_store.json")); }

    // Simulates a start of the app. A second call in the same test is the next run on the same
    // device, and references returned by earlier calls are invalid after it.
    LocalStore& loaded()
    {
        // The new store is constructed before the assignment destroys the old one. The old one
        // writes its newest state as it goes, and load() comes afterwards, so the new store reads
        // that state.
        store = std::make_unique<LocalStore>(platform.preferences, platform.clock, stateFile());
        QCoro::waitFor(store->load());
        return *store;
    }

    // Stored records in the preference store, as a device holds them before its
    // own file is written.
    void storeInPreferences(const QList<Json>& records)
    {
        // Replaces the whole list rather than adding to it, so a second call must repeat the
        // records it wants to keep.
        Json list = Json::array();
        for (const Json& r : records) {
            list.push_back(r);
        }
        // The list is stored as JSON text under a string key, not as nested JSON. This has to
        // happen before loaded() to have an effect.
        platform.preferences.setText(QStringLiteral("local_store_registrations"),
                                     QString::fromUtf8(json::dump(list)));
    }

    // May be called with a store already loaded; the store asks the clock again when it needs the
    // current day or a timestamp.
    void setClock(const QString& date, QTime time = QTime(10, 0))
    {
        platform.clock.current = QDateTime(QDate::fromString(date, Qt::ISODate), time);
    }

    // Returns a copy, so a result taken before a change can be compared with one taken after it.
    // An unknown id gives a null value instead of failing the test.
    Json stored(qint64 id) const
    {
        for (const Json& o : store->storedObjects()) {
            if (o.value("id", Json()) == id) {
                return o;
            }
        }
        return Json();
    }

    // Call waitForSaves() first, or the file may be absent or hold an older state. A file that
    // can't be opened is reported as a failure, but the test runs on into the parse.
    Json fileRoot() const
    {
        QFile file(stateFile());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return json::parse(file.readAll());
    }
};

// A stored record of today with the given status.
Json record(qint64 id, const char* status, qint64 sortOrder = -1)
{
    // A negative sort order means "same as the id": record(4, "photographed") sorts at 4,
    // record(2, "checked_in", 20) at 20. The active flag starts as true and "updated_at" holds a
    // marker that is no timestamp, so that a change to either one shows up.
    return Json{{"id", id},
                {"first_name", "Guest"},
                {"last_name", std::to_string(id)},
                {"status", status},
                {"sort_order", sortOrder < 0 ? id : sortOrder},
                {"is_queue_active", true},
                {"created_at", "2026-12-16T09:30:00"},
                {"updated_at", "before"}};
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
QList<qint64> ids(const QList<Registration>& list)
{
    QList<qint64> out;
    for (const Registration& r : list) {
        out.append(r.id);
    }
    return out;
}

// Lists the keys in the order the object iterates them, which lets tests pin down the key order of
// stored records.
std::vector<std::string> keys(const Json& object)
{
    std::vector<std::string> out;
    for (const auto& [key, value] : object.items()) {
        out.push_back(key);
    }
    return out;
}

// --- Numbering and photo codes ----------------------------------------------------

TEST_F(LocalStoreTest, AFreshDeviceCountsIdsAndCodesFromOneAndOneHundred)
{
    // Nothing is stored and no file exists, so both counters take their starting values.
    LocalStore& s = loaded();
    // Asking for the next code does not draw it: the first registration below still gets 100.
    EXPECT_EQ(s.getNextCode(), "100");

    const Registration first = s.createRegistration(Json::object());
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(first.sortOrder, 1);
    EXPECT_EQ(first.code, "100");
    EXPECT_EQ(first.status, "registered");

    const Registration second = s.createRegistration(Json::object());
    EXPECT_EQ(second.id, 2);
    EXPECT_EQ(second.code, "101");
    EXPECT_EQ(s.getNextCode(), "102");
}

// One request, the code it must end up with, and the counter afterwards. The counter starts at
// 100, so 100 means no code was drawn and 101 means one was.
struct CodeCase {
    const char* name;
    Json request;
    const char* storedCode;
    qint64 nextCodeAfter;
};

// Combines the store fixture with the parameter, so each case gets its own directory and an
// untouched counter.
class PhotoCodeTest : public LocalStoreTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(PhotoCodeTest, GivenCodesAreKeptAndMissingOnesDrawn)
{
    LocalStore& s = loaded();
    const Registration r = s.createRegistration(GetParam().request);
    EXPECT_EQ(r.code, QString::fromUtf8(GetParam().storedCode));
    // Checks the raw record as well as the returned one, since the two are separate
    // representations of the code.
    EXPECT_EQ(stored(1)["code"], GetParam().storedCode);
    EXPECT_EQ(s.nextCode(), GetParam().nextCodeAfter);
}

// An empty code survives only together with a true "is_test"; with the flag false or missing it is
// replaced by a drawn one, as null is. Other text is kept as given and leaves the counter alone,
// "__TEST__" included.
INSTANTIATE_TEST_SUITE_P(
    Codes, PhotoCodeTest,
    ::testing::Values(CodeCase{"Given", Json{{"code", "ABC"}}, "ABC", 100},
                      CodeCase{"Null", Json{{"code", nullptr}}, "100", 101},
                      CodeCase{"EmptyForATest", Json{{"code", ""}, {"is_test", true}}, "", 100},
                      CodeCase{"Empty", Json{{"code", ""}}, "100", 101},
                      CodeCase{"EmptyNotATest", Json{{"code", ""}, {"is_test", false}}, "100", 101},
                      CodeCase{"TestCustomer", Json{{"code", "__TEST__"}}, "__TEST__", 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LocalStoreTest, StoredCodeCounterIsPaddedToThreeDigits)
{
    // The counter is stored as a plain number and padded only when turned into a code, so 7
    // becomes "007" and then 8 becomes "008".
    platform.preferences.setInteger(QStringLiteral("local_store_next_code"), 7);
    LocalStore& s = loaded();
    EXPECT_EQ(s.getNextCode(), "007");
    EXPECT_EQ(s.createRegistration(Json::object()).code, "007");
    EXPECT_EQ(s.getNextCode(), "008");
}

// --- The created record ---------------------------------------------------------------

TEST_F(LocalStoreTest, CreatedRecordHasTheCoresKeysInOrder)
{
    // The 250 milliseconds are there to tell the two timestamps apart: "created_at" is cut to
    // whole seconds, "updated_at" keeps them.
    setClock(kToday, QTime(9, 5, 7, 250));
    LocalStore& s = loaded();
    // "is_test", "custom_fields" and "optins" are accepted in the request but do not appear among
    // the stored keys below.
    const Json request = {{"first_name", "Ada"},     {"last_name", "Lovelace"},
                          {"email", "ada@x.org"},    {"group_size", 3},
                          {"child_name", "Byron"},   {"reservation_time", "2026-12-16T10:00:00"},
                          {"is_test", false},        {"custom_fields", "{}"},
                          {"optins", "{\"a\":true}"}};
    s.createRegistration(request);

    const Json o = stored(1);
    // Comparing vectors makes order count as well as presence. Fields the request left out are
    // written too, for instance "phone" as null and "optin" as false.
    EXPECT_EQ(keys(o), (std::vector<std::string>{"id",
                                                 "event_id",
                                                 "source_type",
                                                 "code",
                                                 "first_name",
                                                 "last_name",
                                                 "email",
                                                 "phone",
                                                 "child_name",
                                                 "child_age",
                                                 "group_size",
                                                 "optin",
                                                 "notes",
                                                 "pet_type",
                                                 "pet_breed",
                                                 "postal_code",
                                                 "street_address",
                                                 "date_of_birth",
                                                 "age_range",
                                                 "status",
                                                 "reservation_time",
                                                 "is_late",
                                                 "fastpass",
                                                 "email_uploaded",
                                                 "userdata_uploaded",
                                                 "text_uploaded",
                                                 "data_declined",
                                                 "sort_order",
                                                 "is_retake",
                                                 "is_queue_active",
                                                 "created_at",
                                                 "updated_at"}));
    EXPECT_EQ(o["event_id"], 1);
    EXPECT_EQ(o["source_type"], 1);
    EXPECT_EQ(o["first_name"], "Ada");
    EXPECT_EQ(o["email"], "ada@x.org");
    EXPECT_TRUE(o["phone"].is_null());
    EXPECT_EQ(o["group_size"], 3);
    EXPECT_EQ(o["optin"], false);
    EXPECT_EQ(o["reservation_time"], "2026-12-16T10:00:00");
    EXPECT_EQ(o["sort_order"], 1);
    EXPECT_EQ(o["is_queue_active"], false);
    EXPECT_EQ(o["created_at"], "2026-12-16T09:05:07");
    EXPECT_EQ(o["updated_at"], "2026-12-16T09:05:07.250");
}

TEST_F(LocalStoreTest, MissingNamesAndSizesTakeTheirDefaults)
{
    LocalStore& s = loaded();
    // An explicit null counts as missing, so the group size becomes 1. The absent first name
    // becomes an empty string, not null, in both the returned and the stored record.
    const Registration r = s.createRegistration(Json{{"group_size", nullptr}});
    EXPECT_EQ(r.firstName, "");
    EXPECT_EQ(r.groupSize, 1);
    EXPECT_EQ(stored(1)["first_name"], "");
}

TEST_F(LocalStoreTest, AValueOfTheWrongTypeFailsAndUsesUpTheIdOnly)
{
    LocalStore& s = loaded();
    // Values are not converted: the number 100 is refused as a code and the text "1" as a source
    // type.
    for (const Json& request : {Json{{"first_name", 5}}, Json{{"group_size", 2.5}},
                                Json{{"source_type", "1"}}, Json{{"code", 100}},
                                // Stored as sent, this would make the record unreadable.
                                Json{{"email", 42}}}) {
        EXPECT_THROW(s.createRegistration(request), JsonError) << request.dump();
    }
    // The failure has to come before the record joins the list and before a save starts, so a
    // refused request leaves nothing behind.
    EXPECT_TRUE(s.storedObjects().isEmpty());
    EXPECT_EQ(s.savesStarted(), 0u);
    // The five refused requests used up ids 1 to 5, so the next one gets 6.
    EXPECT_EQ(s.createRegistration(Json::object()).id, 6);
}

// --- Stage moves ---------------------------------------------------------------------

struct MoveCase {
    // In the two expected columns, nullptr means that the move is refused.
    const char* from;  // nullptr: no "status" key
    const char* advanced;
    const char* returned;
};

// Runs one move on one stored record. A refused move must return false, leave the record identical
// and start no save; an accepted one must change the status, clear the active flag and refresh the
// timestamp.
class StageStepTest : public LocalStoreTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    void check(StageMove move, const char* expected)
    {
        // The status "x" is a filler that is overwritten or erased right away.
        Json r = record(1, "x");
        if (GetParam().from != nullptr) {
            r["status"] = GetParam().from;
        } else {
            r.erase("status");
        }
        // The record goes in through the preferences because createRegistration() could not
        // produce one without a status.
        storeInPreferences({r});
        LocalStore& s = loaded();
        // A snapshot by value, taken after loading, so that it shows only what the move itself
        // changes.
        const Json before = stored(1);

        EXPECT_EQ(s.move(move, 1), expected != nullptr);
        const Json after = stored(1);
        if (expected == nullptr) {
            EXPECT_EQ(after, before);  // "updated_at" and "is_queue_active" too
            EXPECT_EQ(s.savesStarted(), 0u);
        } else {
            EXPECT_EQ(after["status"], expected);
            EXPECT_EQ(after["is_queue_active"], false);
            EXPECT_NE(after["updated_at"], "before");
            // Values are replaced where they stand; a move neither adds, drops nor reorders keys
            // of this record.
            EXPECT_EQ(keys(after), keys(before));
        }
    }
};

TEST_P(StageStepTest, Advance)
{
    check(StageMove::advance, GetParam().advanced);
}

TEST_P(StageStepTest, ReturnToQueue)
{
    check(StageMove::returnToQueue, GetParam().returned);
}

// The two directions are not mirror images. "elf_processed" advances to "photographed", but going
// back from there leads to "checked_in", and "complete" can't be left either way.
INSTANTIATE_TEST_SUITE_P(Stages, StageStepTest,
                         ::testing::Values(MoveCase{"checked_in", "photographed", nullptr},
                                           MoveCase{"elf_processed", "photographed", nullptr},
                                           MoveCase{"photographed", "previewing", "checked_in"},
                                           MoveCase{"previewing", "checkout", "photographed"},
                                           MoveCase{"checkout", "complete", "previewing"},
                                           MoveCase{"complete", nullptr, nullptr},
                                           MoveCase{"registered", nullptr, nullptr},
                                           MoveCase{"cancelled", nullptr, nullptr},
                                           MoveCase{nullptr, nullptr, nullptr}),
                         [](const auto& info) {
                             // The name must not be built from a null pointer, so the case without
                             // a status gets a word of its own.
                             return std::string(info.param.from != nullptr ? info.param.from
                                                                           : "absent");
                         });

TEST_F(LocalStoreTest, DirectChangesApplyWhateverTheStatus)
{
    // Starting from "complete", which the step moves refuse to leave, shows that these moves don't
    // look at the current status.
    storeInPreferences({record(1, "complete"), record(2, "photographed")});
    LocalStore& s = loaded();

    EXPECT_TRUE(s.move(StageMove::checkIn, 1));
    EXPECT_EQ(stored(1)["status"], "checked_in");
    EXPECT_TRUE(s.move(StageMove::undoCheckIn, 1));
    EXPECT_EQ(stored(1)["status"], "registered");
    EXPECT_TRUE(s.move(StageMove::start, 1));
    // Starting only raises the active flag; the status stays as it was.
    EXPECT_EQ(stored(1)["is_queue_active"], true);
    EXPECT_EQ(stored(1)["status"], "registered");
    EXPECT_TRUE(s.move(StageMove::cancel, 1));
    EXPECT_EQ(stored(1)["status"], "cancelled");
    EXPECT_EQ(stored(1)["is_queue_active"], false);
    // Restoring does not bring back the status from before the cancellation, which was
    // "registered" here, but puts the record at "checked_in".
    EXPECT_TRUE(s.move(StageMove::restore, 1));
    EXPECT_EQ(stored(1)["status"], "checked_in");

    EXPECT_TRUE(s.move(StageMove::retake, 2));
    const Json retaken = stored(2);
    EXPECT_EQ(retaken["status"], "checked_in");
    EXPECT_EQ(retaken["is_retake"], true);
    EXPECT_EQ(retaken["is_queue_active"], false);
    // Five moves on record 1 and one on record 2, each starting one save.
    EXPECT_EQ(s.savesStarted(), 6u);
}

TEST_F(LocalStoreTest, UnknownIdChangesNothing)
{
    storeInPreferences({record(1, "checked_in")});
    LocalStore& s = loaded();
    EXPECT_FALSE(s.move(StageMove::checkIn, 9));
    EXPECT_FALSE(s.move(StageMove::advance, 9));
    EXPECT_FALSE(s.reassign(9, QStringLiteral("camera")));
    EXPECT_EQ(s.savesStarted(), 0u);
    // Loading from the preferences does not create the file either; it takes a change to do that.
    EXPECT_FALSE(QFile::exists(stateFile()));
}

TEST_F(LocalStoreTest, ReassignAppendsTheStationLastThenReplacesItInPlace)
{
    storeInPreferences({record(1, "checked_in")});
    LocalStore& s = loaded();

    EXPECT_TRUE(s.reassign(1, QStringLiteral("camera")));
    // The expected order is that of the seeded record with the new key at the end.
    std::vector<std::string> expected = keys(record(1, "checked_in"));
    expected.push_back("current_station");
    EXPECT_EQ(keys(stored(1)), expected);
    EXPECT_EQ(stored(1)["current_station"], "camera");

    // The key exists by now, so only its value may change. The advance that follows must leave the
    // station alone, even though the status moves on.
    EXPECT_TRUE(s.reassign(1, QStringLiteral("preview")));
    EXPECT_TRUE(s.move(StageMove::advance, 1));
    EXPECT_EQ(keys(stored(1)), expected);
    EXPECT_EQ(stored(1)["current_station"], "preview");
}

// --- Queues, overview and days ----------------------------------------------------------

TEST_F(LocalStoreTest, QueuesHoldTodaysRecordsOfTheirStagesBySortOrder)
{
    // Sort order and status would put this record in the camera queue; only its creation day keeps
    // it out.
    Json yesterday = record(9, "checked_in");
    yesterday["created_at"] = "2026-12-15T16:00:00";
    // Records 1 and 10 share sort order 1, and 3 and 5 share 5, to test ties. Record 2 sorts at
    // 20, so it comes last in the host queue despite its low id.
    storeInPreferences({record(1, "registered"), record(2, "checked_in", 20),
                        record(3, "elf_processed", 5), record(4, "photographed"),
                        record(5, "previewing"), record(6, "checkout"), record(7, "complete"),
                        record(8, "cancelled"), yesterday, record(10, "photographed", 1)});
    LocalStore& s = loaded();

    const auto queue = [&](const char* station) {
        return ids(s.getQueue(QString::fromUtf8(station)));
    };
    // The camera queue takes "checked_in" and "elf_processed", so record 3 at 5 comes before
    // record 2 at 20. The elf queue takes just the first of these stages.
    EXPECT_EQ(queue("camera"), (QList<qint64>{3, 2}));
    EXPECT_EQ(queue("elf"), (QList<qint64>{2}));
    EXPECT_EQ(queue("preview"), (QList<qint64>{10, 4}));
    // Two station names for the same queue of photographed records.
    EXPECT_EQ(queue("santa"), queue("preview"));
    EXPECT_EQ(queue("checkout"), (QList<qint64>{5, 6}));
    // Equal sort orders keep the order of creation.
    EXPECT_EQ(queue("host"), (QList<qint64>{1, 10, 4, 3, 5, 6, 7, 8, 2}));

    const OverviewStats o = s.getOverview();
    // Ten records are stored and yesterday's is left out, which gives 9. Cancelled and complete
    // ones count here too.
    EXPECT_EQ(o.totalRegistered, 9);
    EXPECT_EQ(o.totalCheckedIn, 2);
    EXPECT_EQ(o.totalComplete, 2);
    EXPECT_EQ(o.totalWaiting, 1);
    EXPECT_EQ(o.totalInProgress, 4);
}

TEST_F(LocalStoreTest, YesterdaysRecordIsOnlyInTheAllTimeList)
{
    // The clock must be set before the record is created, because "created_at" is taken from it.
    setClock(QStringLiteral("2026-12-15"), QTime(9, 55));
    LocalStore& s = loaded();
    // Reserved for the following day on purpose: the day a record belongs to comes from its
    // creation, not from its reservation.
    s.createRegistration(Json{{"reservation_time", "2026-12-16T10:00:00"}});
    s.move(StageMove::checkIn, 1);

    // The same store lives past midnight, so the current day can't be something it remembered at
    // load.
    setClock(kToday, QTime(9, 0));
    EXPECT_EQ(ids(s.getAllRegistrations()), (QList<qint64>{1}));
    EXPECT_EQ(ids(s.getRegistrationsForDate(QStringLiteral("2026-12-15"))), (QList<qint64>{1}));
    EXPECT_TRUE(s.getRegistrationsForDate(kToday).isEmpty());
    EXPECT_TRUE(s.getQueue(QStringLiteral("camera")).isEmpty());
    EXPECT_TRUE(s.getQueue(QStringLiteral("host")).isEmpty());
    EXPECT_EQ(s.getOverview(), OverviewStats{});
    // The reservation is for 10:00 on what is now today, yet no slot may show it, since the record
    // was created the day before.
    for (const TimeSlot& slot : s.generateSchedule().timeSlots) {
        EXPECT_TRUE(slot.reservations.isEmpty()) << slot.startTime.toStdString();
    }
}

// --- Schedule ------------------------------------------------------------------------

TEST_F(LocalStoreTest, ScheduleHas96FiveMinuteSlotsOfFour)
{
    const ScheduleData schedule = loaded().generateSchedule();
    EXPECT_TRUE(schedule.hasSchedule);
    EXPECT_TRUE(schedule.blocks.isEmpty());
    // Stops the test on a wrong size, because the lines below index into the list. Eight hours
    // from 09:00 to 17:00 in steps of 5 minutes make 480 / 5 = 96 slots.
    ASSERT_EQ(schedule.timeSlots.size(), 96);
    EXPECT_EQ(schedule.timeSlots.first().slotId, 1);
    EXPECT_EQ(schedule.timeSlots.first().startTime, "09:00");
    // Index 13 is 13 * 5 = 65 minutes after 09:00. Slot ids count from one, so this is slot 14.
    EXPECT_EQ(schedule.timeSlots[13].startTime, "10:05");
    EXPECT_EQ(schedule.timeSlots.last().slotId, 96);
    EXPECT_EQ(schedule.timeSlots.last().startTime, "16:55");
    for (const TimeSlot& slot : schedule.timeSlots) {
        EXPECT_EQ(slot.capacity, 4);
        EXPECT_FALSE(slot.serviceId);
        EXPECT_EQ(slot.bookedCount, 0);
    }
}

TEST_F(LocalStoreTest, ReservationsLandInTheSlotOfTheirTime)
{
    // Builds a record with a reservation time and a party of three, so that the party size can be
    // told apart from the number of reservations.
    const auto at = [](qint64 id, const char* time, const char* status = "registered") {
        Json r = record(id, status);
        r["reservation_time"] = time;
        r["group_size"] = 3;
        return r;
    };
    // One second before the next slot, so it must be rounded down to 10:05. Being cancelled does
    // not remove it from the slot.
    Json late = at(2, "2026-12-16T10:09:59.000", "cancelled");
    late["is_late"] = true;
    // 17:00 is the first minute past the last slot and 08:55 lies before the first. A time with an
    // offset is converted to UTC, so 12:00+02:00 counts as 10:00; times without one are taken as
    // written.
    storeInPreferences({at(1, "2026-12-16T10:07:00"), late, at(3, "2026-12-16T17:00:00"),
                        at(4, "2026-12-16T08:55:00"), at(5, "half past ten"),
                        at(6, "2026-12-16T12:00:00+02:00"), at(7, "2026-12-16T16:59:00"),
                        record(8, "registered")});
    const ScheduleData schedule = loaded().generateSchedule();

    // Maps a record id to its slot id. A record in no slot has no entry, so the size check below
    // also covers those that must be left out.
    QHash<qint64, qint64> slotOf;
    for (const TimeSlot& slot : schedule.timeSlots) {
        // The count is of reservations, not of people: a party of three adds one.
        EXPECT_EQ(slot.bookedCount, slot.reservations.size());
        for (const SlotReservation& r : slot.reservations) {
            slotOf.insert(*r.localId, slot.slotId);
        }
    }
    EXPECT_EQ(slotOf.value(1), 14);  // 10:05
    EXPECT_EQ(slotOf.value(2), 14);
    EXPECT_EQ(slotOf.value(6), 13);  // 10:00 in UTC
    // 16:59 is 479 minutes after 09:00, and 479 / 5 rounded down is 95, the index of slot 96.
    EXPECT_EQ(slotOf.value(7), 96);
    EXPECT_EQ(slotOf.size(), 4);  // 17:00, 08:55, no date-time, no time: nowhere

    // Index 13 holds slot 14. Its reservations are expected in stored order, record 1 before
    // record 2.
    const SlotReservation& first = schedule.timeSlots[13].reservations[0];
    EXPECT_EQ(first.fullName(), "Guest 1");
    EXPECT_EQ(first.partySize, 3);
    EXPECT_TRUE(first.isLocal);
    EXPECT_EQ(first.status, "registered");
    EXPECT_FALSE(first.isLate);
    EXPECT_FALSE(first.confirmationCode);
    const SlotReservation& second = schedule.timeSlots[13].reservations[1];
    EXPECT_EQ(second.localId, 2);
    EXPECT_TRUE(second.isLate);
    EXPECT_TRUE(second.isCancelled());
}

TEST_F(LocalStoreTest, ASlotTakesMoreThanItsCapacity)
{
    LocalStore& s = loaded();
    for (int i = 0; i < 5; ++i) {
        // Five bookings for a slot with a capacity of four. The capacity is information for the
        // reader of the schedule, not a limit that createRegistration() enforces.
        s.createRegistration(Json{{"reservation_time", "2026-12-16T09:00:00.000"}});
    }
    const TimeSlot slot = s.generateSchedule().timeSlots.first();
    EXPECT_EQ(slot.bookedCount, 5);
    EXPECT_EQ(slot.reservations.size(), 5);
}

// --- Load and save ----------------------------------------------------------------------

TEST_F(LocalStoreTest, UnreadableStoredListIsIgnoredButTheCountersAreRead)
{
    // A list cut off in the middle, valid JSON that is no list, and null. In all three cases the
    // store starts with no records but keeps counting from the stored numbers, so ids and codes
    // are not handed out again.
    for (const char* text : {"[{\"id\": 1,", "{\"id\": 1}", "null"}) {
        platform.preferences.setText(QStringLiteral("local_store_registrations"),
                                     QString::fromUtf8(text));
        platform.preferences.setInteger(QStringLiteral("local_store_next_id"), 40);
        platform.preferences.setInteger(QStringLiteral("local_store_next_code"), 412);
        LocalStore& s = loaded();
        EXPECT_TRUE(s.getAllRegistrations().isEmpty()) << text;
        const Registration r = s.createRegistration(Json::object());
        EXPECT_EQ(r.id, 40) << text;
        EXPECT_EQ(r.code, "412") << text;
        // The order matters. Destroying the store writes its state, so the file can be removed
        // only afterwards; if it stayed, the next round would read it instead of the preferences.
        store.reset();
        QFile::remove(stateFile());
    }
}

TEST_F(LocalStoreTest, LoadReadsOncePerRun)
{
    storeInPreferences({record(1, "checked_in")});
    LocalStore& s = loaded();
    // Changes the source behind the loaded store. If the second load() read again, record 2 and
    // the counter of 50 would show up below.
    storeInPreferences({record(1, "checked_in"), record(2, "checked_in")});
    platform.preferences.setInteger(QStringLiteral("local_store_next_id"), 50);
    QCoro::waitFor(s.load());
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(ids(s.getAllRegistrations()), (QList<qint64>{1}));
    // No counter was stored at the first load, so the next id follows from the highest one in the
    // list, 1 + 1.
    EXPECT_EQ(s.nextId(), 2);
}

TEST_F(LocalStoreTest, ANextIdBehindTheListIsMovedPastIt)
{
    // Handing out id 2 again would leave one of the two records out of reach.
    storeInPreferences({record(1, "checked_in"), record(2, "checked_in")});
    // The counter says 2 while id 2 is taken, so it has to move to 3.
    platform.preferences.setInteger(QStringLiteral("local_store_next_id"), 2);
    EXPECT_EQ(loaded().createRegistration(Json::object()).id, 3);
}

TEST_F(LocalStoreTest, UnreadableRecordsAreKeptButNeverShown)
{
    // A record that is fine except for one field of the wrong type; the plain string seeded next
    // to it is no object at all.
    Json wrongType = record(2, "checked_in");
    wrongType["email"] = 42;
    storeInPreferences({record(1, "checked_in"), wrongType, Json("not a record")});
    LocalStore& s = loaded();
    EXPECT_EQ(ids(s.getAllRegistrations()), (QList<qint64>{1}));
    EXPECT_EQ(ids(s.getQueue(QStringLiteral("host"))), (QList<qint64>{1}));
    EXPECT_EQ(s.getOverview().totalRegistered, 1);

    // Any change would do here. It makes the store write its whole list, which shows whether the
    // unreadable entries survive.
    s.move(StageMove::checkIn, 1);
    s.waitForSaves();
    // Parsed twice, since the list is JSON text inside a JSON string.
    const Json saved = json::parse(fileRoot()["local_store_registrations"].get<std::string>());
    ASSERT_EQ(saved.size(), 3u);
    // Kept at their old positions and with their content untouched, the wrong value included.
    EXPECT_EQ(saved[1], wrongType);
    EXPECT_EQ(saved[2], "not a record");
}

TEST_F(LocalStoreTest, EveryChangeIsSavedAsThreePreferenceKeysInAFileOfItsOwn)
{
    LocalStore& s = loaded();
    // Brings its own code, so it uses an id but draws nothing from the code counter.
    s.createRegistration(Json{{"first_name", "Ada"}, {"code", "ABC"}});
    s.createRegistration(Json{{"first_name", "Bo"}});
    s.reassign(1, QStringLiteral("camera"));
    s.waitForSaves();

    // The form the preference store writes: exactly the three keys, typed.
    const Json root = fileRoot();
    EXPECT_EQ(keys(root), (std::vector<std::string>{"local_store_next_code", "local_store_next_id",
                                                    "local_store_registrations"}));
    // Two records used ids 1 and 2. Only the second drew a code, 100, which leaves the counter at
    // 101.
    EXPECT_EQ(root["local_store_next_id"], 3);
    EXPECT_EQ(root["local_store_next_code"], 101);
    ASSERT_TRUE(root["local_store_registrations"].is_string());
    const Json list = json::parse(root["local_store_registrations"].get<std::string>());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], s.storedObjects()[0]);
    EXPECT_EQ(list[1], s.storedObjects()[1]);
    // The file used while saving must be gone once the saves are done.
    EXPECT_FALSE(QFile::exists(stateFile() + QStringLiteral(".saving")));
    // The app's preference store is left alone.
    EXPECT_TRUE(platform.preferences.values.isEmpty());

    // The next run reads the file, key order and all, and not the preferences.
    const QList<Json> before = s.storedObjects();
    // A decoy: if the preferences were still read, record 7 would replace the two saved ones.
    storeInPreferences({record(7, "checked_in")});
    // Replaces the first store, so "s" must not be used from here on; its records were copied
    // beforehand for the comparison.
    LocalStore& again = loaded();
    EXPECT_EQ(again.storedObjects(), before);
    EXPECT_EQ(keys(again.storedObjects().first()), keys(before.first()));
    EXPECT_EQ(again.nextId(), 3);
    EXPECT_EQ(again.nextCode(), 101);
}

TEST_F(LocalStoreTest, AStoreGoingAwayPutsItsNewestStateOnDisk)
{
    LocalStore& s = loaded();
    // A hundred changes in quick succession, without waiting for a save. Ids start at one, hence i
    // + 1.
    for (int i = 0; i < 50; ++i) {
        s.createRegistration(Json::object());
        s.move(StageMove::checkIn, i + 1);
    }
    // Has to be a copy, because the store it comes from is destroyed on the next line.
    const QList<Json> newest = s.storedObjects();
    store.reset();
    // What the new store reads must include the last move, so destruction may not drop a state
    // that was still waiting to be saved.
    EXPECT_EQ(loaded().storedObjects(), newest);
}

TEST_F(LocalStoreTest, ALeftoverOfAnInterruptedSaveIsIgnoredAndRemoved)
{
    LocalStore& s = loaded();
    s.createRegistration(Json::object());
    // Lets the real save finish first, so that it can't touch the file planted below.
    s.waitForSaves();
    QFile leftover(stateFile() + QStringLiteral(".saving"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    // Cut off after the key, as if writing had stopped there, so it would not parse.
    leftover.write("{\"local_store_next_id\":");
    leftover.close();

    // One record was saved, so the next id of 2 shows that the complete file was read and not the
    // leftover.
    EXPECT_EQ(loaded().nextId(), 2);
    EXPECT_FALSE(leftover.exists());
}

}  // namespace
