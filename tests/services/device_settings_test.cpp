/*
 * Checks that device settings survive a restart, by running two DeviceSettings objects over the
 * preferences of one FakePlatform. The first object's setters have to write through on their own,
 * since no save call follows them, and the second object is read only after load(). The other test
 * loads a store without usable values and expects the defaults, which loading must not write back.
 */
#include "services/device_settings.h"

#include "fake_platform.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vorn;
using namespace vorn::test;

namespace {

TEST(DeviceSettings, WhatIsSetIsStoredAtOnceAndReadBackByTheNextStart)
{
    FakePlatform platform;
    DeviceSettings settings(platform.preferences);
    QSignalSpy changed(&settings, &DeviceSettings::changed);
    settings.setAppMode(AppMode::coordinated);
    settings.setServerUrl(QStringLiteral("http://10.0.0.5:8585"));
    settings.setStationType(StationType::customerData);
    settings.setLanSyncEnabled(false);
    settings.setHandoffStation(QStringLiteral("preview"));
    LocalOverrides overrides;
    overrides.idleEnabled = true;
    overrides.themeId = QStringLiteral("ember");
    settings.setOverrides(overrides);
    // Five single setters and one setOverrides() call make six signals. The two override fields
    // travel in one struct and so count once.
    EXPECT_EQ(changed.count(), 6);

    DeviceSettings next(platform.preferences);
    QSignalSpy loaded(&next, &DeviceSettings::changed);
    next.load();
    EXPECT_EQ(loaded.count(), 0) << "the caller announces the loaded state";
    EXPECT_EQ(next.appMode(), AppMode::coordinated);
    EXPECT_EQ(next.serverUrl(), "http://10.0.0.5:8585");
    EXPECT_EQ(next.serverHostName(), "10.0.0.5");
    EXPECT_EQ(next.stationType(), StationType::customerData);
    EXPECT_FALSE(next.lanSyncEnabled());
    EXPECT_EQ(next.handoffStation(), "preview");
    EXPECT_EQ(next.overrides(), overrides);

    next.forgetServerUrl();
    EXPECT_FALSE(platform.preferences.text(QStringLiteral("server_url")));
    EXPECT_FALSE(next.serverHostName());
}

TEST(DeviceSettings, NothingStoredReadsAsTheDefaults)
{
    FakePlatform platform;
    // This spelling is no id that load() accepts, so the station type below has to stay unset.
    platform.preferences.setText(QStringLiteral("station_type"), QStringLiteral("customerData"));
    DeviceSettings settings(platform.preferences);
    settings.load();
    EXPECT_FALSE(settings.appMode());
    EXPECT_FALSE(settings.serverUrl());
    EXPECT_FALSE(settings.stationType()) << "the value name is not the station's id";
    EXPECT_TRUE(settings.lanSyncEnabled());
    EXPECT_EQ(settings.handoffStation(), "checkout");
    EXPECT_EQ(settings.overrides(), LocalOverrides{});
    EXPECT_FALSE(platform.preferences.text(QStringLiteral("app_mode"))) << "nothing written";
}

}  // namespace
