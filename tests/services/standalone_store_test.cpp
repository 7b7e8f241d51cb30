/*
 * Checks the stand-alone guest queue and its field settings, both kept as JSON text in
 * preferences. The tests drive a StandaloneStore over fake preferences and a fake clock, and
 * reload() swaps in a new store over the same preferences, so what is seen afterwards has been
 * through storage. Queue changes are signalled before they are written, field settings after, and
 * both orders are pinned down. Where signals or writes are counted, the spy and the starting count
 * are taken after the setup, because a reload destroys the store that a spy watches.
 */
#include "services/standalone_store.h"
#include "fake_platform.h"

#include <QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <limits>

using namespace vorn;
using namespace vorn::test;

namespace {

// A local time without an offset, the same form in which created_at is stored, so it compares
// equal after a reload.
const QDateTime kStart(QDate(2026, 12, 16), QTime(10, 0));

// QCoro::waitFor never returns from a task that throws: catch it in a coroutine.
template <class T>
QCoro::Task<> catchInto(QCoro::Task<T> task, std::exception_ptr* error)
{
    // The task is taken by value so that this coroutine owns it while suspended. The pointer must
    // stay valid until the coroutine ends, which holds because the caller blocks in waitFor. A
    // normal result is dropped.
    try {
        co_await task;
    } catch (...) {
        *error = std::current_exception();
    }
}

// Gives true for a PreferencesWriteError alone. A task that succeeds and one that throws something
// else both give false, so a test using this also fixes the type of the error.
template <class T>
bool failsWithWriteError(QCoro::Task<T> task)
{
    std::exception_ptr error;
    QCoro::waitFor(catchInto(std::move(task), &error));
    // An exception_ptr cannot be asked for its type, so it is thrown again and sorted by the
    // handlers.
    try {
        if (error) {
            std::rethrow_exception(error);
        }
    } catch (const PreferencesWriteError&) {
        return true;
    } catch (...) {
    }
    return false;
}

class StandaloneStoreTest : public ::testing::Test {
protected:
    // The preferences and the clock come before the store because it is built from them and must
    // be destroyed first.
    FakePreferences prefs;
    FakeClock clock;
    std::unique_ptr<StandaloneStore> store = std::make_unique<StandaloneStore>(prefs, clock);

    // The store has already been built by its member initialiser at this point. The clock is set
    // before a test adds or loads anything, which is when the time is read.
    StandaloneStoreTest() { clock.current = kStart; }

    // Gives an empty string when no queue has been stored, which differs from the "[]" of a queue
    // that was emptied.
    QString storedQueue() const { return prefs.values.value(StandaloneStore::queueKey).toString(); }
    // A fresh store, as after a restart, loaded from what is stored now.
    StandaloneStore& reload()
    {
        // The previous store is destroyed here, so references to it and to its entries must not be
        // used after a reload.
        store = std::make_unique<StandaloneStore>(prefs, clock);
        QCoro::waitFor(store->load());
        return *store;
    }
    StandaloneStore& loadQueue(const QString& text)
    {
        // Replaces the whole stored text, past the store's own writer, so a test can supply
        // duplicates or damaged data that add() would not produce.
        prefs.values[StandaloneStore::queueKey] = text;
        return reload();
    }
    StandaloneEntry add(const QString& name) { return QCoro::waitFor(store->add({.name = name})); }
    QStringList names(const QList<StandaloneEntry>& entries) const
    {
        QStringList out;
        for (const StandaloneEntry& e : entries) {
            out.append(e.name);
        }
        return out;
    }
};

TEST_F(StandaloneStoreTest, GuestsAddedInOneMillisecondGetTheTimeAndASequenceFromZero)
{
    clock.current = QDateTime::fromMSecsSinceEpoch(1781604000123);
    const StandaloneEntry first =
        QCoro::waitFor(store->add({.name = "Ann", .phone = "555-0100", .groupSize = 3}));
    const StandaloneEntry second = add("Ben");

    // An id is the time in milliseconds, a dash and the sequence. Ann and Ben share the time
    // 1781604000123, so the sequence alone tells them apart.
    EXPECT_EQ(first.id, "1781604000123-0");
    EXPECT_EQ(second.id, "1781604000123-1");
    EXPECT_EQ(first.status, StandaloneStatus::walkin);
    EXPECT_EQ(first.createdAt, clock.current);
    EXPECT_EQ(first.phone, "555-0100");
    EXPECT_EQ(first.groupSize, 3);
    // A guest added without a group size counts as one person.
    EXPECT_EQ(second.groupSize, 1);
    EXPECT_EQ(store->entries(), (QList<StandaloneEntry>{first, second}));

    // The sequence is per run: a restart counts from zero again.
    clock.current = clock.current.addMSecs(5);
    // The clock has moved on by 5 ms, so Cleo's id differs from Ann's although its sequence is 0
    // again.
    reload();
    EXPECT_EQ(add("Cleo").id, "1781604000128-0");
}

TEST_F(StandaloneStoreTest, MovesFollowTheLanesAndChangeNothingAtTheEnds)
{
    using S = StandaloneStatus;
    // The rows pair the three lanes with both directions. When changes is false, the move must
    // cause neither a signal nor a write.
    struct Case {
        S from;
        bool forward;
        S to;
        bool changes;
    };
    const Case cases[] = {
        {S::walkin, true, S::inProgress, true},  {S::inProgress, true, S::resolved, true},
        {S::resolved, true, S::resolved, false}, {S::walkin, false, S::walkin, false},
        {S::inProgress, false, S::walkin, true}, {S::resolved, false, S::inProgress, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(standaloneStatusName(c.from).toStdString() +
                     (c.forward ? " advance" : " moveBack"));
        // Clears the guest left by the previous row, so that the new store starts empty.
        prefs.values.clear();
        reload();
        const QString id = add("Ann").id;
        // A new guest starts as a walk-in. One advance brings it to inProgress, and a second one,
        // below, to resolved.
        if (c.from != S::walkin) {
            QCoro::waitFor(store->advance(id));
        }
        if (c.from == S::resolved) {
            QCoro::waitFor(store->advance(id));
        }
        // Taken after the setup, whose add and advances write and signal as well.
        const int writesBefore = prefs.writes;
        QSignalSpy spy(store.get(), &StandaloneStore::changed);

        QCoro::waitFor(c.forward ? store->advance(id) : store->moveBack(id));

        EXPECT_EQ(store->entry(id)->status, c.to);
        EXPECT_EQ(spy.count(), c.changes ? 1 : 0);
        EXPECT_EQ(prefs.writes - writesBefore, c.changes ? 1 : 0);
        // This comes last in the pass because the reload destroys the store that the spy is
        // watching. It also shows that an end lane stays as it was in storage.
        EXPECT_EQ(reload().entry(id)->status, c.to);
    }
}

TEST_F(StandaloneStoreTest, UnknownIdsChangeNothing)
{
    add("Ann");
    const QString before = storedQueue();
    const int writes = prefs.writes;
    QSignalSpy spy(store.get(), &StandaloneStore::changed);

    QCoro::waitFor(store->advance("nobody"));
    QCoro::waitFor(store->moveBack("nobody"));
    // An update does not create a guest for an id it cannot find. Unlike remove, these three
    // operations skip both the signal and the write in that case.
    QCoro::waitFor(store->update("nobody", {.name = "Zed"}));

    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(prefs.writes, writes);
    EXPECT_EQ(storedQueue(), before);
    EXPECT_EQ(names(store->entries()), QStringList{"Ann"});
}

TEST_F(StandaloneStoreTest, AGuestKeepsItsPlaceThroughMovesAndLanesListInAddedOrder)
{
    add("Ann");
    const QString ben = add("Ben").id;
    const QString cleo = add("Cleo").id;

    QCoro::waitFor(store->advance(ben));
    EXPECT_EQ(names(store->byStatus(StandaloneStatus::walkin)), (QStringList{"Ann", "Cleo"}));
    // Ben returns to the middle and not to the end, because a move changes the status and leaves
    // the entry where it is in the list.
    QCoro::waitFor(store->moveBack(ben));
    EXPECT_EQ(names(store->entries()), (QStringList{"Ann", "Ben", "Cleo"}));
    EXPECT_EQ(names(store->byStatus(StandaloneStatus::walkin)),
              (QStringList{"Ann", "Ben", "Cleo"}));

    // Cleo advances before Ben, yet the lane lists Ben first: the order follows adding, not the
    // time of the move.
    QCoro::waitFor(store->advance(cleo));
    QCoro::waitFor(store->advance(ben));
    EXPECT_EQ(names(store->byStatus(StandaloneStatus::inProgress)), (QStringList{"Ben", "Cleo"}));
    EXPECT_EQ(names(reload().byStatus(StandaloneStatus::inProgress)), (QStringList{"Ben", "Cleo"}));
}

TEST_F(StandaloneStoreTest, UpdateReplacesTheGuestsDetailsButNotStatusOrTime)
{
    const StandaloneEntry ann = QCoro::waitFor(
        store->add({.name = "Ann", .email = "ann@example.com", .groupSize = 2, .notes = "VIP"}));
    QCoro::waitFor(store->advance(ann.id));
    // Ten minutes pass before the update, so a creation time that was wrongly renewed would no
    // longer equal kStart.
    clock.current = kStart.addSecs(600);

    // The details are replaced as a whole, not merged. The email and the notes are not given here,
    // so the old ones are gone afterwards.
    QCoro::waitFor(store->update(ann.id, {.name = "Ann B", .phone = "555-0101", .groupSize = 4}));

    const StandaloneEntry e = *store->entry(ann.id);
    EXPECT_EQ(e.guest(), (StandaloneGuest{.name = "Ann B", .phone = "555-0101", .groupSize = 4}));
    EXPECT_EQ(e.status, StandaloneStatus::inProgress);
    EXPECT_EQ(e.createdAt, kStart);
    EXPECT_EQ(*reload().entry(ann.id), e);
}

TEST_F(StandaloneStoreTest, RemoveTakesEveryGuestWithTheIdAndClearTakesTheResolved)
{
    // Written by hand because the id "a" has to occur twice. Ann's entries have no status, which
    // is allowed and reads as a walk-in.
    loadQueue(R"([{"id": "a", "name": "Ann"}, {"id": "b", "name": "Ben", "status": "resolved"},
                  {"id": "a", "name": "Ann again"}, {"id": "c", "name": "Cleo",
                  "status": "resolved"}, {"id": "d", "name": "Dan", "status": "inProgress"}])");

    QCoro::waitFor(store->remove("a"));
    EXPECT_EQ(names(store->entries()), (QStringList{"Ben", "Cleo", "Dan"}));
    // Ben and Cleo are resolved and go. Dan is in progress and stays.
    QCoro::waitFor(store->clearResolved());
    EXPECT_EQ(names(store->entries()), QStringList{"Dan"});
    EXPECT_EQ(names(reload().entries()), QStringList{"Dan"});
}

TEST_F(StandaloneStoreTest, RemoveAndClearNotifyAndSaveEvenWhenNothingGoes)
{
    add("Ann");
    QSignalSpy spy(store.get(), &StandaloneStore::changed);
    const int writes = prefs.writes;

    QCoro::waitFor(store->clearResolved());
    QCoro::waitFor(store->remove("nobody"));

    // Removing and clearing do not check whether anything matched, so listeners must expect a
    // signal after which the queue is the same as before.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(prefs.writes - writes, 2);
    EXPECT_EQ(names(store->entries()), QStringList{"Ann"});
}

TEST_F(StandaloneStoreTest, QueueChangesNotifyBeforeTheyAreStored)
{
    // Collects the stored text as it stands at the moment of each signal, which makes the order of
    // signalling and writing visible.
    QStringList storedAtNotify;
    QObject::connect(store.get(), &StandaloneStore::changed,
                     [&] { storedAtNotify.append(storedQueue()); });

    const QString id = add("Ann").id;
    const QString afterAdd = storedQueue();
    QCoro::waitFor(store->advance(id));
    const QString afterAdvance = storedQueue();
    QCoro::waitFor(store->remove(id));

    // Each listener sees the new state in memory while the store still holds the
    // one before it.
    EXPECT_EQ(storedAtNotify, (QStringList{QString(), afterAdd, afterAdvance}));
    // If advancing left the stored text the same, the comparison above could not tell the states
    // before and after that write apart.
    EXPECT_NE(afterAdd, afterAdvance);
    // An emptied queue is written as an empty list; its key is not removed.
    EXPECT_EQ(storedQueue(), "[]");
}

TEST_F(StandaloneStoreTest, SaveFieldsStoresFirstThenNotifies)
{
    QStringList storedAtNotify;
    QObject::connect(store.get(), &StandaloneStore::changed, [&] {
        storedAtNotify.append(prefs.values.value(StandaloneStore::fieldsKey).toString());
    });

    // fields() hands out the settings themselves, so these edits are in memory at once but reach
    // storage and listeners only through saveFields().
    store->fields().email = true;
    store->fields().groupSize = false;
    QCoro::waitFor(store->saveFields());

    // All four keys are written in a fixed order, including those not touched. The single signal
    // already finds this text stored, the reverse of what the queue does.
    const QString expected = R"({"email":true,"phone":false,"group_size":false,"notes":false})";
    EXPECT_EQ(storedAtNotify, QStringList{expected});
    EXPECT_EQ(reload().fields(), (StandaloneFields{.email = true, .groupSize = false}));
}

TEST_F(StandaloneStoreTest, TheQueueIsStoredWithEveryKeyInItsOrder)
{
    // Single-digit parts and 42 ms show the padding: the stored time reads 09:07:05.042.
    clock.current = QDateTime(QDate(2026, 12, 16), QTime(9, 7, 5, 42));
    QCoro::waitFor(store->add({.name = "Zoë \"Z\"", .phone = "555-0100", .groupSize = 2}));
    // The id is read back, not spelled out, because its milliseconds since the epoch depend on the
    // time zone of the machine running the test.
    const QString id = store->entries().first().id;
    QCoro::waitFor(store->advance(id));

    // Details that were not given are written as null, so the keys do not vary between guests. The
    // quotes in the name are escaped, while the ë is stored as it is.
    EXPECT_EQ(storedQueue(),
              QStringLiteral(R"([{"id":"%1","name":"Zoë \"Z\"","email":null,"phone":"555-0100",)"
                             R"("group_size":2,"notes":null,"status":"inProgress",)"
                             R"("created_at":"2026-12-16T09:07:05.042"}])")
                  .arg(id));
}

TEST_F(StandaloneStoreTest, StoredGuestsAreReadLeniently)
{
    struct Case {
        // A fragment of JSON put after the id and name of one stored guest.
        const char* entry;
        StandaloneEntry expected;  // id "x", name "N" unless the case says otherwise
    };
    // A day after the dates in the rows, so a time that was read cannot be mistaken for the
    // fallback to the time of loading.
    const QDateTime loadTime = kStart.addDays(1);
    // Builds the expected guest from the defaults and applies the one difference that the row is
    // about.
    const auto guest = [&](auto change) {
        StandaloneEntry e{.id = "x", .name = "N", .createdAt = loadTime};
        change(e);
        return e;
    };
    const auto same = [](StandaloneEntry&) {};
    const auto at = [](QDateTime t) { return [t](StandaloneEntry& e) { e.createdAt = t; }; };
    const QDate day(2026, 12, 16);
    // Times with an offset are converted to local time. 10:07:05+01:00 is the same instant as
    // 09:07:05Z, so both rows expect the same value.
    const QDateTime utcStamp(day, QTime(9, 7, 5), Qt::UTC);
    const qint64 max = std::numeric_limits<qint64>::max();
    // Group sizes are cut towards zero, so 2.7 gives 2 and -3.9 gives -3, and numbers too large
    // for qint64 stop at its maximum. An unknown status falls back to walk-in and an unusable
    // date, such as month 13, to the time of loading. A fraction is read as part of a second: .1
    // is 100 ms and .123456 is cut to 123 ms.
    const Case cases[] = {
        {R"("status": "bogus")", guest(same)},
        {R"("status": 5)", guest(same)},
        {R"("status": "inProgress")",
         guest([](StandaloneEntry& e) { e.status = StandaloneStatus::inProgress; })},
        {R"("group_size": 2.7)", guest([](StandaloneEntry& e) { e.groupSize = 2; })},
        {R"("group_size": -3.9)", guest([](StandaloneEntry& e) { e.groupSize = -3; })},
        {R"("group_size": 1e300)", guest([&](StandaloneEntry& e) { e.groupSize = max; })},
        {R"("group_size": 18446744073709551615)",
         guest([&](StandaloneEntry& e) { e.groupSize = max; })},
        {R"("group_size": null, "email": null)", guest(same)},
        {R"("created_at": "not a date")", guest(same)},
        {R"("created_at": 12)", guest(same)},
        {R"("created_at": "2026-13-01T00:00:00.000")", guest(same)},
        {R"("created_at": "2026-12-16T09:07:05.123456")",
         guest(at(QDateTime(day, QTime(9, 7, 5, 123))))},
        {R"("created_at": "2026-12-16T09:07:05.1")",
         guest(at(QDateTime(day, QTime(9, 7, 5, 100))))},
        {R"("created_at": "2026-12-16 09:07")", guest(at(QDateTime(day, QTime(9, 7))))},
        {R"("created_at": "2026-12-16")", guest(at(QDateTime(day, QTime(0, 0))))},
        {R"("created_at": "20261216T090705")", guest(at(QDateTime(day, QTime(9, 7, 5))))},
        {R"("created_at": "2026-12-16T09:07:05Z")", guest(at(utcStamp.toLocalTime()))},
        {R"("created_at": "2026-12-16T10:07:05+01:00")", guest(at(utcStamp.toLocalTime()))},
    };
    // Must be set before the queue is loaded, because the time of loading is what fills in a
    // missing created_at.
    clock.current = loadTime;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const QString text = QStringLiteral(R"([{"id": "x", "name": "N", %1}])").arg(c.entry);
        const QList<StandaloneEntry> loaded = loadQueue(text).entries();
        ASSERT_EQ(loaded.size(), 1);
        EXPECT_EQ(loaded.first(), c.expected);
    }
}

TEST_F(StandaloneStoreTest, UnreadableGuestsAreSkippedAndTheRestLoad)
{
    // A guest needs a text id. A name, group size or note of the wrong type drops that guest
    // alone, as do elements that are not objects. The last one has just an id and still loads,
    // with an empty name and a group of one.
    const StandaloneStore& s = loadQueue(R"([
        {"id": "1", "name": "Ann"},
        {"name": "no id"},
        {"id": 7, "name": "number id"},
        {"id": "2", "name": 5},
        {"id": "3", "name": "N", "group_size": "3"},
        {"id": "4", "name": "N", "notes": [[[1]]]},
        "a text", 12, null, [],
        {"id": "5"}
    ])");
    ASSERT_EQ(s.entries().size(), 2);
    EXPECT_EQ(s.entries()[0].name, "Ann");
    EXPECT_EQ(s.entries()[1].id, "5");
    EXPECT_EQ(s.entries()[1].name, "");
    EXPECT_EQ(s.entries()[1].groupSize, 1);
}

TEST_F(StandaloneStoreTest, UnreadableStoredDataIsIgnored)
{
    // Brackets nested 100000 deep, which a parser that recurses without a limit could answer by
    // running out of stack.
    const QString deep = QString("[").repeated(100000) + QString("]").repeated(100000);
    // The texts range from empty and cut-off JSON to broken characters. fromUtf8 replaces invalid
    // bytes itself, so that row reaches the store as replacement characters, whereas the lone
    // surrogate is passed on as it is.
    const QString texts[] = {
        "",
        "not json",
        R"({"id": "1"})",
        "[{\"id\": \"1\", \"name\": \"Ann\"}",  // cut off
        QString::fromUtf8("[{\"id\": \"1\", \"name\": \"\xff\xfe\"}]"),
        QString("[{\"id\": \"1\", \"name\": \"") + QChar(0xD800) + "\"}]",
        deep,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        prefs.values[StandaloneStore::fieldsKey] = R"({"email": true})";
        StandaloneStore& s = loadQueue(text);
        EXPECT_TRUE(s.loaded());
        // Damage to the queue does not stop the fields being read.
        EXPECT_TRUE(s.fields().email);
        // This leaves open whether a text with damaged characters still yields its guest. It
        // requires just that anything loaded is the guest with id "1".
        for (const StandaloneEntry& e : s.entries()) {
            EXPECT_EQ(e.id, "1");
        }
    }
    // A stored value of another type is not there at all.
    prefs.values[StandaloneStore::queueKey] = qint64(5);
    EXPECT_TRUE(reload().entries().isEmpty());
}

TEST_F(StandaloneStoreTest, StoredFieldsDefaultPerKeyAndAreIgnoredWhenUnreadable)
{
    struct Case {
        const char* text;
        StandaloneFields expected;
    };
    // A missing or null key takes its default. One value of the wrong type discards the whole
    // record: with "phone" as text, the valid "email": true is lost too. The number 0 is not
    // accepted as false.
    const Case cases[] = {
        {R"({})", {}},
        {R"({"phone": true, "notes": true})", {.phone = true, .notes = true}},
        {R"({"email": null, "group_size": null})", {}},
        {R"({"group_size": false})", {.groupSize = false}},
        {R"({"email": true, "phone": "yes"})", {}},
        {R"({"group_size": 0})", {}},
        {R"([true])", {}},
        {"no json", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        prefs.values[StandaloneStore::fieldsKey] = QString::fromUtf8(c.text);
        EXPECT_EQ(reload().fields(), c.expected);
    }
}

TEST_F(StandaloneStoreTest, LoadRunsOnceAndAlwaysMarksLoaded)
{
    prefs.values[StandaloneStore::queueKey] = "garbage";
    QSignalSpy spy(store.get(), &StandaloneStore::changed);
    EXPECT_FALSE(store->loaded());
    // Garbage still ends in a loaded store and one signal, so those waiting for the load are not
    // left hanging.
    QCoro::waitFor(store->load());
    EXPECT_TRUE(store->loaded());
    EXPECT_EQ(spy.count(), 1);

    prefs.values[StandaloneStore::queueKey] = R"([{"id": "1", "name": "Ann"}])";
    // The queue is readable by now, but a second load on the same store does nothing: no entries,
    // no further signal.
    QCoro::waitFor(store->load());
    EXPECT_TRUE(store->entries().isEmpty());
    EXPECT_EQ(spy.count(), 1);
    // Loading does not write, so unreadable text stays in storage until a change is saved over it.
    EXPECT_EQ(prefs.writes, 0);
}

TEST_F(StandaloneStoreTest, AFailedWriteFailsTheOperationAfterTheChangeIsShown)
{
    add("Ann");
    // Set after Ann was stored, so the failures belong to the operations under test.
    prefs.failWrites = true;
    QSignalSpy spy(store.get(), &StandaloneStore::changed);

    EXPECT_TRUE(failsWithWriteError(store->add({.name = "Ben"})));
    // The change is not rolled back. Ben stays in the queue in memory although the write failed,
    // and the caller learns of it through the exception.
    EXPECT_EQ(names(store->entries()), (QStringList{"Ann", "Ben"}));
    store->fields().notes = true;
    EXPECT_TRUE(failsWithWriteError(store->saveFields()));
    EXPECT_TRUE(store->fields().notes);
    // One signal from each failed operation: saveFields() writes first, yet it still notifies when
    // that write throws.
    EXPECT_EQ(spy.count(), 2);
}

}  // namespace
