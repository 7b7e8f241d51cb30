#include "services/local_api_service.h"
#include "fake_platform.h"
#include "qt_printers.h"
#include "run_task.h"
#include "services/api_errors.h"
#include "services/local_store.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

using namespace vorn;
using namespace vorn::test;

namespace {

class LocalApiServiceTest : public ::testing::Test {
protected:
    FakePlatform platform;
    QTemporaryDir dir;
    LocalStore store{platform.preferences, platform.clock,
                     dir.filePath(QStringLiteral("local_store.json"))};
    std::unique_ptr<LocalApiService> api;

    void SetUp() override
    {
        QCoro::waitFor(store.load());
        api = std::make_unique<LocalApiService>(store, platform.clock);
    }

    template <class T>
    T run(QCoro::Task<T> task)
    {
        return runTask(std::move(task));
    }
};

TEST_F(LocalApiServiceTest, IsALocalBackendWithoutToken)
{
    EXPECT_EQ(api->baseUrl(), "local://");
    EXPECT_FALSE(api->token());
    EXPECT_EQ(api->todayDateString(), "2026-12-16");
}

TEST_F(LocalApiServiceTest, FixedAnswers)
{
    EXPECT_EQ(run(api->getStatus()), Json::parse(R"({"event_name":"Local Mode"})"));
    EXPECT_EQ(run(api->getOperationsCapabilities()),
              Json::parse(R"({"manager":false,"training":false,"cloud_ready":false,
                              "minute_choices":[]})"));
    EXPECT_EQ(run(api->getConfigEntitlements()),
              Json::parse(R"({"enabled":false,"addMode":"presets","presetValues":[1],
                              "sliderMax":10})"));
    const Json entitlementRefusal =
        Json::parse(R"({"ok":false,"error":"Not available in local mode"})");
    EXPECT_EQ(run(api->getEntitlements(QStringLiteral("K1"))), entitlementRefusal);
    EXPECT_EQ(run(api->addEntitlements(QStringLiteral("K1"), 2)), entitlementRefusal);
    const Json operationsRefusal =
        Json::parse(R"({"error":true,"message":"Not available in local mode"})");
    EXPECT_EQ(
        run(api->declareBlocksClosure(Json::array({1}), QStringLiteral("m"), QStringLiteral("r"))),
        operationsRefusal);
    EXPECT_EQ(run(api->sendPersonNotification(QStringLiteral("delay"), 5, QStringLiteral("s"))),
              operationsRefusal);
    EXPECT_EQ(run(api->getConfigFields()), Json::object());
    EXPECT_EQ(run(api->getConfigThemes()), Json::array());
    EXPECT_FALSE(run(api->getCatalog()));
    EXPECT_TRUE(run(api->lookupReservations(QStringLiteral("Lovelace"), true)).isEmpty());
    EXPECT_TRUE(run(api->refreshSchedule()));
    EXPECT_TRUE(run(api->scheduleCheckin(QStringLiteral("C1"))));
    EXPECT_TRUE(run(api->scheduleArrive(QStringLiteral("C1"))));
    EXPECT_TRUE(run(api->scheduleCancel(QStringLiteral("C1"))));
    EXPECT_EQ(run(api->getNextCode()), "100");
}

TEST_F(LocalApiServiceTest, ThemeRequestFails)
{
    try {
        run(api->getConfigTheme());
        FAIL() << "a theme was answered";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no theme in local mode");
    }
}

TEST_F(LocalApiServiceTest, MovesAnswerTrueEvenWhenNothingMoves)
{
    EXPECT_TRUE(run(api->advance(99)));
    EXPECT_TRUE(run(api->returnToQueue(99)));
    EXPECT_TRUE(run(api->reassign(99, QStringLiteral("camera"))));
    const Registration r = *run(api->createRegistration(Json::object()));
    EXPECT_TRUE(run(api->advance(r.id)));  // registered: no move
    EXPECT_EQ(store.savesStarted(), 1u);
    for (auto op :
         {&LocalApiService::checkin, &LocalApiService::start, &LocalApiService::advance,
          &LocalApiService::returnToQueue, &LocalApiService::retake, &LocalApiService::cancel,
          &LocalApiService::restore, &LocalApiService::uncheckin}) {
        EXPECT_TRUE(run(((*api).*op)(r.id)));
    }
    EXPECT_EQ(store.getAllRegistrations().first().status, "registered");
}

TEST_F(LocalApiServiceTest, WalkInReturnsTheRecordAsCreatedWhileTheStoreHasItStarted)
{
    const std::optional<Registration> created =
        run(api->createWalkIn(Json{{"first_name", "Ada"}, {"last_name", "Lovelace"}}));
    ASSERT_TRUE(created);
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
    EXPECT_EQ(tomorrow->timeSlots.first().reservations.size(), 1);
}

TEST_F(LocalApiServiceTest, CompositeOperationsRunOnTheStore)
{
    const std::optional<Registration> test = run(api->createTestCustomer());
    ASSERT_TRUE(test);
    EXPECT_TRUE(test->isTest());
    EXPECT_EQ(store.getNextCode(), "100");

    store.cancel(test->id);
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
    EXPECT_TRUE(store.getAllRegistrations().isEmpty());
}

// What Local Mode does not answer fails at once, as it does with no Core to reach.
TEST_F(LocalApiServiceTest, OperationsItDoesNotAnswerFailLikeAnUnreachableCore)
{
    QElapsedTimer timer;
    timer.start();
    const auto fails = [&](auto task, const char* name) {
        EXPECT_THROW(run(std::move(task)), TransportError) << name;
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
    EXPECT_FALSE(run(api->verifyStationPIN(QStringLiteral("1234"))));
    EXPECT_FALSE(api->token());
    std::cout << "11 refused operations took " << timer.elapsed() << " ms\n";
}

}  // namespace
