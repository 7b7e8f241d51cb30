/*
 * Checks the service that answers the app's API calls from the device's own store, with no Core
 * behind it. Each test runs one task at a time to its end and then looks at the answer or straight
 * at the shared store, which api reads and changes. Calls fall into three groups: those carried
 * out on the store, those with a fixed harmless answer, and those that throw LocalModeUnsupported.
 * The fake clock decides what counts as today, so tests about days set it before they create
 * records.
 */
#include "services/local_api_service.h"
#include "fake_platform.h"
#include "qt_printers.h"
#include "run_task.h"
#include "services/backend_errors.h"
#include "services/local_store.h"

#include <QCoroTask>
#include <QTemporaryDir>

#include <gtest/gtest.h>


using namespace vorn;
using namespace vorn::test;

namespace {

class LocalApiServiceTest : public ::testing::Test {
protected:
    FakePlatform platform;
    QTemporaryDir dir;
    // Built from the platform's parts and a path in dir, and used by api, so the order of these
    // members matters: what is used is declared first and destroyed last.
    LocalStore store{platform.preferences, platform.clock,
                     dir.filePath(QStringLiteral("local_store.json"))};
    std::unique_ptr<LocalApiService> api;

    void SetUp() override
    {
        // The store is loaded to the end before api exists, so no test meets a half-loaded store.
        QCoro::waitFor(store.load());
        api = std::make_unique<LocalApiService>(store, platform.clock);
    }

    template <class T>
    T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task));
    }
};

TEST_F(LocalApiServiceTest, TodayIsTheDevicesDate)
{
    // The date comes from the fake clock, not from the machine running the test.
    EXPECT_EQ(api->todayDateString(), "2026-12-16");
}

TEST_F(LocalApiServiceTest, FixedAnswers)
{
    const CoreStatus status = run(api->getStatus());
    EXPECT_EQ(status.eventName, "Local Mode");
    EXPECT_FALSE(status.locationName);
    EXPECT_FALSE(status.cloud) << "no cloud status at all";
    const OperationsCapabilities capabilities = run(api->getOperationsCapabilities());
    EXPECT_FALSE(capabilities.manager || capabilities.training || capabilities.cloudReady);
    EXPECT_TRUE(capabilities.minuteChoices.isEmpty());
    const EntitlementConfig entitlements = run(api->getConfigEntitlements());
    EXPECT_FALSE(entitlements.enabled);
    EXPECT_EQ(entitlements.addMode, "presets");
    EXPECT_EQ(entitlements.presetValues, QList<qint64>{1});
    EXPECT_EQ(entitlements.sliderMax, 10);
    // Reading and adding refuse alike, and do so in an ordinary answer with ok false, not by
    // throwing.
    for (const Entitlements& refusal : {run(api->getEntitlements(QStringLiteral("K1"))),
                                        run(api->addEntitlements(QStringLiteral("K1"), 2))}) {
        EXPECT_FALSE(refusal.ok);
        EXPECT_EQ(refusal.error, "Not available in local mode");
    }
    EXPECT_EQ(run(api->declareBlocksClosure({1}, QStringLiteral("m"), QStringLiteral("r"))),
              ClosureResult{});
    const NotificationResult notification =
        run(api->sendPersonNotification(QStringLiteral("delay"), 5, QStringLiteral("s")));
    EXPECT_TRUE(notification.error);
    EXPECT_EQ(notification.message, "Not available in local mode");
    EXPECT_EQ(run(api->getConfigFields()), FieldConfig{});
    EXPECT_TRUE(run(api->getConfigThemes()).isEmpty());
    EXPECT_FALSE(run(api->getCatalog()));
    EXPECT_TRUE(run(api->lookupReservations(QStringLiteral("Lovelace"), true)).isEmpty());
    EXPECT_TRUE(run(api->refreshSchedule()));
    // No booking with this code was made here; the schedule calls answer true all the same.
    EXPECT_TRUE(run(api->scheduleCheckin(QStringLiteral("C1"))));
    EXPECT_TRUE(run(api->scheduleArrive(QStringLiteral("C1"))));
    EXPECT_TRUE(run(api->scheduleCancel(QStringLiteral("C1"))));
    // The first code of a store without records: none of the calls above has used one up.
    EXPECT_EQ(run(api->getNextCode()), "100");
}

TEST_F(LocalApiServiceTest, ThemeRequestFails)
{
    // The single theme throws, while the list of themes above is just empty.
    EXPECT_THROW(run(api->getConfigTheme()), LocalModeUnsupported);
}

TEST_F(LocalApiServiceTest, MovesAnswerTrueEvenWhenNothingMoves)
{
    // No record has id 99. Callers cannot tell from a true answer that something moved.
    EXPECT_TRUE(run(api->move(StageMove::advance, 99)));
    EXPECT_TRUE(run(api->move(StageMove::returnToQueue, 99)));
    EXPECT_TRUE(run(api->reassign(99, QStringLiteral("camera"))));
    const Registration r = *run(api->createRegistration(Json::object()));
    EXPECT_TRUE(run(api->move(StageMove::advance, r.id)));  // registered: no move
    // The one save belongs to the creation. Moves that change nothing, on a missing id or from the
    // wrong status, start no save.
    EXPECT_EQ(store.savesStarted(), 1u);
    // Here the record does move. undoCheckIn stands last, and the status checked after the loop is
    // "registered" again.
    for (StageMove move :
         {StageMove::checkIn, StageMove::start, StageMove::advance, StageMove::returnToQueue,
          StageMove::retake, StageMove::cancel, StageMove::restore, StageMove::undoCheckIn}) {
        EXPECT_TRUE(run(api->move(move, r.id)));
    }
    EXPECT_EQ(store.getAllRegistrations().first().status, "registered");
}

TEST_F(LocalApiServiceTest, WalkInReturnsTheRecordAsCreatedWhileTheStoreHasItStarted)
{
    const std::optional<Registration> created =
        run(api->createWalkIn(Json{{"first_name", "Ada"}, {"last_name", "Lovelace"}}));
    ASSERT_TRUE(created);
    // The answer is a copy from before the guest was started, so a caller that needs the present
    // status has to read the queue again.
    EXPECT_EQ(created->status, "registered");
    EXPECT_EQ(created->isQueueActive, false);

    const QList<Registration> camera = run(api->getQueue(QStringLiteral("camera")));
    ASSERT_EQ(camera.size(), 1);
    EXPECT_EQ(camera[0].id, created->id);
    EXPECT_EQ(camera[0].status, "checked_in");
    EXPECT_EQ(camera[0].isQueueActive, true);
}

TEST_F(LocalApiServiceTest, ReadsComeFromTheStore)
{
    // The clock is set back a day for the first record, so id 1 belongs to the 15th and id 2 to
    // the 16th. Both are reserved for the 17th, which shows that the day filter goes by creation
    // and not by reservation.
    platform.clock.current = QDateTime(QDate(2026, 12, 15), QTime(12, 0));
    run(api->createRegistration(Json{{"reservation_time", "2026-12-17T09:00:00"}}));
    platform.clock.current = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
    run(api->createRegistration(Json{{"reservation_time", "2026-12-17T09:00:00"}}));

    EXPECT_EQ(run(api->getRegistrations(std::nullopt)).size(), 2);
    const QList<Registration> yesterday = run(api->getRegistrations(QStringLiteral("2026-12-15")));
    ASSERT_EQ(yesterday.size(), 1);
    EXPECT_EQ(yesterday[0].id, 1);
    EXPECT_EQ(run(api->getOverview()).totalWaiting, 1);

    // Always today's slots, whatever the day asked for.
    const std::optional<ScheduleData> tomorrow =
        run(api->getSchedule(QStringLiteral("2026-12-17")));
    ASSERT_TRUE(tomorrow);
    EXPECT_EQ(*tomorrow, store.generateSchedule());
    // Two records share the 09:00 reservation, yet the first slot holds one.
    EXPECT_EQ(tomorrow->timeSlots.first().reservations.size(), 1);
}

TEST_F(LocalApiServiceTest, CompositeOperationsRunOnTheStore)
{
    const std::optional<Registration> test = run(api->createTestCustomer());
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->isTest());
    // A test customer does not use up a code: the next one is still "100".
    EXPECT_EQ(store.getNextCode(), "100");

    // Cancelled first, so that return_to_queue has a record to bring back.
    store.move(StageMove::cancel, test->id);
    FoundBooking booking;
    booking.id = test->id;
    booking.action = QStringLiteral("return_to_queue");
    EXPECT_TRUE(run(api->checkInBooking(booking, true)));
    const Registration back = store.getAllRegistrations().first();
    EXPECT_EQ(back.status, "checked_in");
    EXPECT_EQ(back.isQueueActive, true);
}

TEST_F(LocalApiServiceTest, CreateWithAValueOfTheWrongTypeFails)
{
    EXPECT_THROW(run(api->createRegistration(Json{{"group_size", "two"}})), JsonError);
    EXPECT_THROW(run(api->createWalkIn(Json{{"last_name", false}})), JsonError);
    // Both calls failed before anything was stored, so no half-filled record is left behind.
    EXPECT_TRUE(store.getAllRegistrations().isEmpty());
}

// What Local Mode cannot do fails at once, with its own error, which callers take
// as they take a Core that cannot be reached.
TEST_F(LocalApiServiceTest, OperationsItCannotDoFailWithATypedError)
{
    // The parameter is auto because each call returns a task of another result type. ADD_FAILURE
    // records without throwing, so it does not end up in the catch, and an exception of another
    // type leaves the lambda and fails the test.
    const auto fails = [&](auto task, const char* name) {
        try {
            run(std::move(task));
            ADD_FAILURE() << name << " was answered";
        } catch (const LocalModeUnsupported& e) {
            // The message has to name the operation, which tells a maintainer which call was not
            // supported.
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
            // Being a TransportError too, it is caught by handlers written for an unreachable
            // Core.
            EXPECT_NE(dynamic_cast<const TransportError*>(&e), nullptr);
        }
    };
    fails(api->getRegistration(1), "getRegistration");
    fails(api->updateRegistration(1, Json::object()), "updateRegistration");
    fails(api->reorder({1, 2}), "reorder");
    fails(api->setCatalogSelection(1, 2, {}), "setCatalogSelection");
    fails(api->getOrder(1), "getOrder");
    fails(api->getLatestHandoff(QStringLiteral("checkout")), "getLatestHandoff");
    fails(api->getOperationsBlocks(), "getOperationsBlocks");
    fails(api->getConfigSections(), "getConfigSections");
    fails(api->getConfigStations(), "getConfigStations");
    fails(api->pair(QStringLiteral("12345678"), QStringLiteral("Desk")), "pair");
    // The exception in this row: a PIN check answers false, as for a wrong PIN, and does not
    // throw.
    EXPECT_FALSE(run(api->verifyStationPIN(QStringLiteral("1234"))));
}

}  // namespace
