/*
 * Checks JsonFilePreferences by writing through one object and reading through another on the same
 * path, so that values can only have travelled through the file. Other tests put raw bytes or
 * stray files in place before opening, or block the folder, to pin down what happens with damaged
 * content, failed writes and leftovers. Each test has its own temporary folder.
 */
#include "platform/adapters/json_file_preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vorn;

namespace {

class JsonFilePreferencesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The "config" folder does not exist at first, so the store has to create it on its first
    // write. This initializer uses dir, which must therefore stay declared above it.
    QString path = dir.filePath(QStringLiteral("config/preferences.json"));

    // Replaces the whole file, since WriteOnly truncates. Bytes are written as given, so the
    // content may be invalid JSON or UTF-8, and the QFile closes on return, before a test opens
    // the store.
    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(JsonFilePreferencesTest, TypedValuesSurviveAReopen)
{
    {
        JsonFilePreferences p(path);
        p.setText(QStringLiteral("server_url"), QStringLiteral("http://127.0.0.1:8585"));
        p.setText(QStringLiteral("looks_like_bool"), QStringLiteral("true"));
        p.setText(QStringLiteral("name"), QStringLiteral("Zoë 🎅"));
        p.setBoolean(QStringLiteral("lan_sync_enabled"), false);
        p.setInteger(QStringLiteral("local_store_next_id"), 40);
        // This is 2^53 + 1, which a double cannot hold. A number that passed through a double
        // would come back as 9007199254740992.
        p.setInteger(QStringLiteral("big"), 9007199254740993LL);
        p.setReal(QStringLiteral("ratio"), 2.5);
        p.setText(QStringLiteral("gone"), QStringLiteral("x"));
        p.remove(QStringLiteral("gone"));
    }
    // The writer has been destroyed by now, so everything below is read from the file.
    JsonFilePreferences p(path);
    EXPECT_EQ(p.text(QStringLiteral("server_url")), "http://127.0.0.1:8585");
    EXPECT_EQ(p.text(QStringLiteral("looks_like_bool")), "true");
    // The text "true" has no boolean value: the type is kept with the entry and not guessed from
    // its content.
    EXPECT_FALSE(p.boolean(QStringLiteral("looks_like_bool")));
    EXPECT_EQ(p.text(QStringLiteral("name")), QStringLiteral("Zoë 🎅"));
    EXPECT_EQ(p.boolean(QStringLiteral("lan_sync_enabled")), false);
    // This expects an empty result, unlike the line above, which expects a stored false.
    EXPECT_FALSE(p.text(QStringLiteral("lan_sync_enabled")));
    EXPECT_EQ(p.integer(QStringLiteral("local_store_next_id")), 40);
    EXPECT_FALSE(p.boolean(QStringLiteral("local_store_next_id")));
    EXPECT_EQ(p.integer(QStringLiteral("big")), 9007199254740993LL);
    EXPECT_EQ(p.real(QStringLiteral("ratio")), 2.5);
    // Asking for 2.5 as an integer gives nothing rather than 2.
    EXPECT_FALSE(p.integer(QStringLiteral("ratio")));
    EXPECT_FALSE(p.contains(QStringLiteral("gone")));
}

TEST_F(JsonFilePreferencesTest, EachWriteIsOnDiskAtOnce)
{
    JsonFilePreferences writer(path);
    writer.setText(QStringLiteral("app_mode"), QStringLiteral("standalone"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The writer is still alive here, so the write cannot have waited for its destructor. The
    // match also depends on compact JSON with no space after the colon.
    EXPECT_TRUE(file.readAll().contains("\"app_mode\":\"standalone\""));
}

TEST_F(JsonFilePreferencesTest, AnUnreadableFileStartsEmptyAndIsReplacedByTheNextWrite)
{
    // The contents are an object cut short, valid JSON that is not an object, and an empty file.
    for (const QByteArray& bytes :
         {QByteArray("{\"a\": tru"), QByteArray("[1, 2]"), QByteArray()}) {
        SCOPED_TRACE(bytes.toStdString());
        writeFile(bytes);
        JsonFilePreferences p(path);
        EXPECT_FALSE(p.contains("a"));
        EXPECT_TRUE(p.setBoolean("a", true));
        EXPECT_EQ(JsonFilePreferences(path).boolean("a"), true);
    }
}

TEST_F(JsonFilePreferencesTest, ABrokenUtf8ByteCostsOnlyItsOwnText)
{
    // The byte 0xFF never occurs in UTF-8 and reads back as U+FFFD, while its neighbours survive.
    // The number is 2^64 - 1, above the signed 64-bit maximum of 9223372036854775807, so that
    // entry is dropped.
    writeFile(
        "{\"app_mode\": \"standalone\", \"name\": \"Zo\xff\", \"huge\": 18446744073709551615}");
    const JsonFilePreferences p(path);
    EXPECT_EQ(p.text("app_mode"), "standalone");
    EXPECT_EQ(p.text("name"), QStringLiteral("Zo\uFFFD"));
    EXPECT_FALSE(p.contains("huge"));
}

TEST_F(JsonFilePreferencesTest, AWriteThatCannotReachTheDiskSaysSoAndIsKeptForTheNext)
{
    // A plain file where the folder should be: not even root can write there.
    QFile blocker(dir.filePath(QStringLiteral("config")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    JsonFilePreferences p(path);
    // The failed save is reported by the return value, but the new value stays in memory. The next
    // successful save then writes both entries.
    EXPECT_FALSE(p.setText("first", "kept"));
    EXPECT_EQ(p.text("first"), "kept");

    ASSERT_TRUE(blocker.remove());
    EXPECT_TRUE(p.setText("second", "also"));
    const JsonFilePreferences reopened(path);
    EXPECT_EQ(reopened.text("first"), "kept");
    EXPECT_EQ(reopened.text("second"), "also");
    // Hidden files are listed too, so a temporary file left by either save would show up here.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"preferences.json"});
}

TEST_F(JsonFilePreferencesTest, OpeningRemovesWhatAKilledSaveLeftBehind)
{
    writeFile(R"({"a": true})");
    const QDir folder(QFileInfo(path).absolutePath());
    // Of these four, only the first has the store's file name followed by a dot and exactly six
    // characters. The others have three characters, seven characters or another base name, and
    // must survive.
    const QStringList names = {"preferences.json.Ab3dE9", "preferences.json.bak",
                               "preferences.json.Ab3dE9x", "other.json.Ab3dE9"};
    for (const QString& name : names) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    const JsonFilePreferences p(path);

    EXPECT_EQ(p.boolean("a"), true);
    EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"other.json.Ab3dE9", "preferences.json", "preferences.json.Ab3dE9x",
                           "preferences.json.bak"}));
}

}  // namespace
