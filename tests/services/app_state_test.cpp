#include "fake_platform.h"
#include "services/app_state.h"
#include "state_shapes.h"

#include <QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace vorn;
using namespace vorn::test;

namespace {

class AppStateTest : public ::testing::Test {
protected:
    FakePlatform platform;
    std::unique_ptr<AppState> state;

    AppState& make()
    {
        state = std::make_unique<AppState>(platform.services());
        return *state;
    }
    AppState& loaded()
    {
        make();
        QCoro::waitFor(state->loadPreferences());
        return *state;
    }
    QVariant stored(const char* key) const
    {
        return platform.preferences.values.value(QString::fromLatin1(key));
    }
};

TEST_F(AppStateTest, FirstStartLeavesModeUnchosenAndTouchesNothing)
{
    AppState& s = make();
    QSignalSpy spy(&s, &AppState::changed);
    QCoro::waitFor(s.loadPreferences());
    EXPECT_TRUE(s.preferencesLoaded());
    EXPECT_FALSE(s.appMode());
    EXPECT_FALSE(s.serverUrl());
    EXPECT_TRUE(s.lanSyncEnabled());
    EXPECT_EQ(s.handoffStation(), "checkout");
    EXPECT_EQ(s.api(), nullptr);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(platform.preferences.values.isEmpty());
    EXPECT_EQ(platform.credentials.reads, 0);
    EXPECT_TRUE(platform.browsers.isEmpty());
}

TEST_F(AppStateTest, StoredServerWithoutModeIsCoordinated)
{
    platform.preferences.setText(QStringLiteral("server_url"), QStringLiteral("http://127.0.0.1:8585"));
    AppState& s = loaded();
    EXPECT_EQ(s.appMode(), AppMode::coordinated);
    EXPECT_EQ(stored("app_mode").toString(), "coordinated");
}

TEST_F(AppStateTest, StoredValuesAreRead)
{
    auto& p = platform.preferences;
    p.setText(QStringLiteral("app_mode"), QStringLiteral("standalone"));
    p.setBoolean(QStringLiteral("lan_sync_enabled"), false);
    p.setText(QStringLiteral("handoff_station"), QStringLiteral("preview"));
    p.setText(QStringLiteral("station_type"), QStringLiteral("customer_data"));
    p.setInteger(QStringLiteral("idle_timeout_minutes"), 9);
    AppState& s = loaded();
    EXPECT_EQ(s.appMode(), AppMode::standalone);
    EXPECT_FALSE(s.lanSyncEnabled());
    EXPECT_EQ(s.handoffStation(), "preview");
    EXPECT_EQ(s.stationType(), StationType::customerData);
    EXPECT_EQ(s.overrides().idleTimeoutMinutes, 9);
}

TEST_F(AppStateTest, UnknownModeAndStationNamesGiveNone)
{
    platform.preferences.setText(QStringLiteral("app_mode"), QStringLiteral("Coordinated"));
    platform.preferences.setText(QStringLiteral("station_type"), QStringLiteral("customerData"));
    AppState& s = loaded();
    EXPECT_FALSE(s.appMode());
    EXPECT_FALSE(s.stationType());
}

TEST_F(AppStateTest, CachedThemeIsRestoredAndDamageIgnored)
{
    platform.preferences.setText(QStringLiteral("cached_theme"), QStringLiteral(R"({"id": "winter"})"));
    platform.preferences.setText(QStringLiteral("cached_theme_catalog"),
                                 QStringLiteral(R"([{"id": "a"}, {"id": "b"}])"));
    EXPECT_EQ(loaded().theme()->id, "winter");
    EXPECT_EQ(state->themeCatalog().size(), 2);

    platform.preferences.setText(QStringLiteral("cached_theme_catalog"), QStringLiteral("[{\"id\": 1}]"));
    EXPECT_FALSE(loaded().theme());
    EXPECT_TRUE(state->themeCatalog().isEmpty());
}

TEST_F(AppStateTest, OverridesRoundTripThroughTheStore)
{
    AppState& s = loaded();
    QSignalSpy spy(&s, &AppState::changed);
    QCoro::waitFor(s.setShowScheduleOverride(false));
    s.setShowWalkInOverride(true);
    s.setThemeOverride(QStringLiteral("winter"));
    s.setIdleEnabled(true);
    s.setIdleTimeoutOverride(12);
    s.setIdleTransition(QStringLiteral("slide"));
    s.setEmergencyOpsEnabled(true);
    s.setMessagingOpsEnabled(true);
    EXPECT_EQ(spy.count(), 8);
    EXPECT_EQ(LocalOverrides::load(platform.preferences), s.overrides());
    EXPECT_EQ(stored("idle_timeout_minutes").toLongLong(), 12);

    s.setIdleTimeoutOverride(std::nullopt);
    s.setThemeOverride(std::nullopt);
    QCoro::waitFor(s.setShowScheduleOverride(std::nullopt));
    EXPECT_FALSE(platform.preferences.contains(QStringLiteral("idle_timeout_minutes")));
    EXPECT_FALSE(platform.preferences.contains(QStringLiteral("override_theme_id")));
    EXPECT_FALSE(platform.preferences.contains(QStringLiteral("override_show_schedule")));
    EXPECT_TRUE(platform.preferences.contains(QStringLiteral("idle_transition")));
}

struct ScheduleCase {
    std::optional<StationType> station;
    std::optional<bool> overrideValue;
    bool cameraScheduleEnabled;
    bool expected;
};

TEST_F(AppStateTest, ShowScheduleAndWalkInByStation)
{
    const std::vector<ScheduleCase> cases = {
        {StationType::host, std::nullopt, false, true},
        {StationType::host, false, true, false},
        {StationType::camera, std::nullopt, true, true},
        {StationType::camera, std::nullopt, false, false},
        {StationType::camera, true, false, true},
        {StationType::kiosk, true, true, false},
        {StationType::elf, std::nullopt, true, false},
        {std::nullopt, true, true, false},
    };
    for (const auto& c : cases) {
        AppState s(platform.services());
        LocalOverrides o;
        o.showSchedule = c.overrideValue;
        o.showWalkIn = c.overrideValue;
        StationConfig config;
        config.cameraScheduleEnabled = c.cameraScheduleEnabled;
        config.cameraWalkInEnabled = c.cameraScheduleEnabled;
        if (c.station) {
            s.settings().setStationType(*c.station);
        }
        s.settings().setOverrides(o);
        editData(s, [&](StationData& d) { d.config = config; });
        EXPECT_EQ(s.showSchedule(), c.expected);
        EXPECT_EQ(s.showWalkIn(), c.expected);
    }
}

TEST_F(AppStateTest, EffectiveThemeTakesCatalogPaletteAndCoreAppearance)
{
    AppState& s = make();
    ServerTheme current = ServerTheme::fromJson(
        json::parse(std::string_view(R"({"id": "cur", "appearanceMode": "dark", "hasLogo": true})")));
    ServerTheme chosen = ServerTheme::fromJson(json::parse(std::string_view(
        R"({"id": "alt", "name": "Alt", "appearanceMode": "light", "alwaysDark": true,
            "light": {"bg": "#123456"}})")));
    editTheme(s, [&](ThemeData& t) {
        t.theme = current;
        t.catalog = {chosen};
    });

    EXPECT_EQ(s.effectiveTheme()->id, "cur");
    LocalOverrides o;
    o.themeId = QStringLiteral("missing");
    s.settings().setOverrides(o);
    EXPECT_EQ(s.effectiveTheme()->id, "cur");

    o.themeId = QStringLiteral("alt");
    s.settings().setOverrides(o);
    const ServerTheme t = *s.effectiveTheme();
    EXPECT_EQ(t.id, "alt");
    EXPECT_EQ(t.name, "Alt");
    EXPECT_TRUE(t.alwaysDark);
    EXPECT_EQ(t.light.bg, QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(t.appearanceMode, "dark");
    EXPECT_TRUE(t.hasLogo);
    EXPECT_FALSE(t.hasBackground);

    editTheme(s, [](ThemeData& t) { t.theme.reset(); });
    EXPECT_EQ(s.effectiveTheme()->appearanceMode, "system");
    EXPECT_FALSE(s.effectiveTheme()->hasLogo);
}

TEST_F(AppStateTest, NamesAndHost)
{
    AppState& s = make();
    editStatus(s, [](ConnectionStatus& c) {
        c.eventName = QStringLiteral("Winter Fair");
        c.locationName = QString();
    });
    EXPECT_EQ(s.displayEventName(), "Winter Fair");
    editStatus(s, [](ConnectionStatus& c) { c.locationName = QStringLiteral("Mall East"); });
    EXPECT_EQ(s.displayEventName(), "Mall East");

    s.settings().setServerUrl(QStringLiteral("http://10.1.2.3:8585"));
    EXPECT_EQ(s.serverHostName(), "10.1.2.3");
    s.settings().setServerUrl(QStringLiteral("not a url"));
    EXPECT_FALSE(s.serverHostName());
    s.settings().forgetServerUrl();
    EXPECT_FALSE(s.serverHostName());
}

TEST_F(AppStateTest, ViewDateWithoutBackend)
{
    AppState& s = make();
    EXPECT_TRUE(s.viewingToday());
    EXPECT_EQ(s.viewDate(), "");
    QCoro::waitFor(s.setViewDate(QStringLiteral("2026-12-15")));
    EXPECT_FALSE(s.viewingToday());
    EXPECT_EQ(s.viewDate(), "2026-12-15");
}

TEST_F(AppStateTest, StationAndHandoffAreStored)
{
    AppState& s = loaded();
    QSignalSpy spy(&s, &AppState::changed);
    s.setStationType(StationType::customerData);
    EXPECT_EQ(stored("station_type").toString(), "customer_data");
    QCoro::waitFor(s.setHandoffStation(QStringLiteral("preview")));
    EXPECT_EQ(stored("handoff_station").toString(), "preview");
    EXPECT_GE(spy.count(), 2);
    s.setAppMode(AppMode::standalone);
    EXPECT_EQ(stored("app_mode").toString(), "standalone");
    EXPECT_EQ(s.appMode(), AppMode::standalone);
}

}  // namespace
