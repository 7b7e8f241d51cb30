/*
 * Checks QSettingsPreferences with a temporary JSON file: typed values survive a reopen, a write
 * reaches the file while the writer is still open, and a damaged file yields no value.
 */
#include "platform/adapters/qsettings_preferences.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

TEST(QSettingsPreferences, TypedValuesSurviveAReopen)
{
    // Removes the folder when the test ends, so it must outlive both preference objects below.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    {
        QSettingsPreferences p(path);
        p.setText(QStringLiteral("server_url"), QStringLiteral("http://127.0.0.1:8585"));
        p.setText(QStringLiteral("looks_like_bool"), QStringLiteral("true"));
        p.setText(QStringLiteral("name"), QStringLiteral("Zoë 🎅"));
        p.setBoolean(QStringLiteral("lan_sync_enabled"), false);
        p.setInteger(QStringLiteral("local_store_next_id"), 40);
        // One above 2^53, so a store that kept numbers as doubles would lose the last digit and
        // return 9007199254740992.
        p.setInteger(QStringLiteral("big"), 9007199254740993LL);
        p.setReal(QStringLiteral("ratio"), 2.5);
        p.setText(QStringLiteral("gone"), QStringLiteral("x"));
        p.remove(QStringLiteral("gone"));
    }
    // A second object on the same path, opened after the first was destroyed, has only the file to
    // read from.
    QSettingsPreferences p(path);
    EXPECT_EQ(p.text(QStringLiteral("server_url")), "http://127.0.0.1:8585");
    EXPECT_EQ(p.text(QStringLiteral("looks_like_bool")), "true");
    // Reading an entry as another type gives no value. The text "true" is not turned into a
    // boolean, nor is 40 further down.
    EXPECT_FALSE(p.boolean(QStringLiteral("looks_like_bool")));
    EXPECT_EQ(p.text(QStringLiteral("name")), QStringLiteral("Zoë 🎅"));
    EXPECT_EQ(p.boolean(QStringLiteral("lan_sync_enabled")), false);
    // A stored false is still a value of its own type; asking for it as text gives nothing.
    EXPECT_FALSE(p.text(QStringLiteral("lan_sync_enabled")));
    EXPECT_EQ(p.integer(QStringLiteral("local_store_next_id")), 40);
    EXPECT_FALSE(p.boolean(QStringLiteral("local_store_next_id")));
    EXPECT_EQ(p.integer(QStringLiteral("big")), 9007199254740993LL);
    EXPECT_EQ(p.real(QStringLiteral("ratio")), 2.5);
    EXPECT_FALSE(p.integer(QStringLiteral("ratio")));
    EXPECT_FALSE(p.contains(QStringLiteral("gone")));
}

TEST(QSettingsPreferences, EachWriteIsOnDiskAtOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QSettingsPreferences writer(path);
    writer.setText(QStringLiteral("app_mode"), QStringLiteral("standalone"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The writer has been neither destroyed nor told to save, so the entry must have been written
    // by setText itself. The comparison needs JSON without spaces around the colon.
    EXPECT_TRUE(file.readAll().contains("\"app_mode\":\"standalone\""));
}

TEST(QSettingsPreferences, DamagedFileReadsAsEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prefs.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The content breaks off inside a string, so the key is present in the bytes but the document
    // cannot be parsed.
    file.write("{\"app_mode\": \"standal");
    // Closing flushes the bytes to disk before the store opens the path.
    file.close();
    QSettingsPreferences p(path);
    EXPECT_FALSE(p.text(QStringLiteral("app_mode")));
}
