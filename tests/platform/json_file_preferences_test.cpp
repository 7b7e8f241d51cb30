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
    QString path = dir.filePath(QStringLiteral("config/preferences.json"));

    void writeFile(const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(JsonFilePreferencesTest, ValuesKeepTheirTypeAcrossARestart)
{
    {
        JsonFilePreferences p(path);
        EXPECT_TRUE(p.setText("t", "Zoë"));
        EXPECT_TRUE(p.setBoolean("b", false));
        EXPECT_TRUE(p.setInteger("i", 9007199254740993));
        EXPECT_TRUE(p.setReal("r", 2.0));
        EXPECT_TRUE(p.setText("gone", "x"));
        EXPECT_TRUE(p.remove("gone"));
    }
    const JsonFilePreferences p(path);
    EXPECT_EQ(p.text("t"), "Zoë");
    EXPECT_EQ(p.boolean("b"), false);
    EXPECT_EQ(p.integer("i"), 9007199254740993);
    EXPECT_EQ(p.real("r"), 2.0);
    EXPECT_FALSE(p.contains("gone"));
    // A typed read of another type answers none.
    EXPECT_FALSE(p.text("b"));
    EXPECT_FALSE(p.integer("r"));
    EXPECT_FALSE(p.real("i"));
    EXPECT_FALSE(p.boolean("t"));
}

TEST_F(JsonFilePreferencesTest, AnUnreadableFileStartsEmptyAndIsReplacedByTheNextWrite)
{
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
    EXPECT_FALSE(p.setText("first", "kept"));
    EXPECT_EQ(p.text("first"), "kept");

    ASSERT_TRUE(blocker.remove());
    EXPECT_TRUE(p.setText("second", "also"));
    const JsonFilePreferences reopened(path);
    EXPECT_EQ(reopened.text("first"), "kept");
    EXPECT_EQ(reopened.text("second"), "also");
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"preferences.json"});
}

TEST_F(JsonFilePreferencesTest, OpeningRemovesWhatAKilledSaveLeftBehind)
{
    writeFile(R"({"a": true})");
    const QDir folder(QFileInfo(path).absolutePath());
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
