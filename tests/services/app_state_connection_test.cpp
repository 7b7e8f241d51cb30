#include "app_state_fixture.h"
#include "fake_core.h"
#include "fake_platform.h"
#include "services/api_service.h"
#include "services/app_state.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

Timings quick()
{
    Timings t;
    t.dataPoll = 100ms;
    t.configPoll = 1000ms;
    t.requestLimit = 500ms;
    t.relaunchWait = 300ms;
    t.watchdogStatusLimit = 200ms;
    t.watchdogRelaunchLimit = 300ms;
    return t;
}

Json registration(qint64 id, const char* status)
{
    return Json{{"id", id}, {"first_name", "Ada"}, {"last_name", "Lovelace"}, {"status", status}};
}

class ConnectionTest : public ::testing::Test {
protected:
    FakeCore core;
    FakePlatform platform;
    std::unique_ptr<AppState> state;

    void SetUp() override
    {
        core.start();
        core.answer("GET", "/api/status", FakeAnswer::json(Json{{"event_name", "Winter Fair"}}));
        core.answer("GET", "/api/queue/camera",
                    FakeAnswer::json(Json::array({registration(1, "checked_in")})));
        core.answer("GET", "/api/registrations",
                    FakeAnswer::json(Json::array({registration(1, "checked_in"),
                                                  registration(2, "registered")})));
        core.answer("GET", "/api/overview", FakeAnswer::json(Json{{"total_registered", 2}}));
        for (const char* doc : {"/api/config/stations", "/api/config/sections",
                                "/api/config/fields", "/api/config/entitlements",
                                "/api/config/theme"}) {
            core.answer("GET", doc, FakeAnswer::json(Json::object()));
        }
        core.answer("GET", "/api/config/themes", FakeAnswer::json(Json{{"themes", Json::array()}}));
    }

    void storeStation(const QString& url)
    {
        platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("coordinated"));
        platform.preferences.setText(QStringLiteral("server_url"), url);
        platform.preferences.setText(QStringLiteral("station_type"), QStringLiteral("camera"));
    }

    AppState& start()
    {
        state = std::make_unique<AppState>(platform.services(), quick());
        QCoro::waitFor(state->loadPreferences());
        return *state;
    }
};

TEST_F(ConnectionTest, StoredStationPollsWithItsToken)
{
    storeStation(core.baseUrl());
    const QString authority = core.baseUrl().mid(QStringLiteral("http://").size());
    platform.credentials.entries.insert(QStringLiteral("device_token::") + authority,
                                        QStringLiteral("tok-123"));
    AppState& s = start();
    EXPECT_TRUE(s.connected());
    EXPECT_EQ(s.eventName(), "Winter Fair");
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.requestCount("GET", "/api/overview") >= 3; }, 3000));
    EXPECT_EQ(s.queue().size(), 1);
    EXPECT_EQ(s.registrations().size(), 2);
    ASSERT_TRUE(s.overview());
    EXPECT_EQ(s.overview()->totalRegistered, 2);

    const auto polls = core.requests("GET", "/api/registrations");
    ASSERT_FALSE(polls.isEmpty());
    EXPECT_EQ(polls.first().queryValue(QStringLiteral("date")), s.api()->todayDateString());
    for (const RecordedRequest& r : core.requests()) {
        EXPECT_EQ(r.header(QStringLiteral("X-Device-Token")), "tok-123") << r.path.toStdString();
    }
    s.stopPolling();
}

}  // namespace
