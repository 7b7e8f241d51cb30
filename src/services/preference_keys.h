/*
 * Fixes one storage name for each of seven settings; inline gives the program a single copy of
 * each string, and a changed string no longer finds a value stored under the old one.
 */
#pragma once

#include <QString>

// The preference keys the application state owns.
namespace vorn::prefkeys {

inline const QString serverUrl = QStringLiteral("server_url");
inline const QString cachedTheme = QStringLiteral("cached_theme");
inline const QString cachedThemeCatalog = QStringLiteral("cached_theme_catalog");
inline const QString appMode = QStringLiteral("app_mode");
inline const QString lanSyncEnabled = QStringLiteral("lan_sync_enabled");
inline const QString handoffStation = QStringLiteral("handoff_station");
inline const QString stationType = QStringLiteral("station_type");

}  // namespace vorn::prefkeys
