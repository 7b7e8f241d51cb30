/*
 * Runs the idle picture sync against a fake Core and a temporary support directory, then compares
 * the returned paths, the requests made and the files on disk. A sync asks for the list, fetches
 * what is new, changed or missing, removes unlisted files and records the versions in
 * manifest.json. The fixture's list and serve set what the Core answers, and setting an answer
 * again replaces the earlier one, so a test changes the Core between two calls of sync. Later
 * tests fill the folder with odd names and links to show that the sync writes and deletes inside
 * it alone.
 */
#include "services/idle_image_service.h"

#include "fake_core.h"
#include "fake_platform.h"
#include "qt_printers.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace vorn;
using namespace vorn::test;

namespace {

// Size and modified time together form the version kept in the manifest, here
// "512:2025-12-01T10:00:00". Changing either one makes the picture count as changed.
Json picture(const char* name, Json size = 512, Json modified = "2025-12-01T10:00:00")
{
    Json entry = Json::object();
    entry["name"] = name;
    entry["size"] = std::move(size);
    entry["modified"] = std::move(modified);
    return entry;
}

// A Core with a list of pictures, and the support directory of a device.
class IdleImageSyncTest : public ::testing::Test {
protected:
    void SetUp() override { core.start(); }

    // Runs one whole sync to its end and lets its exceptions through. A null token gives a session
    // without one.
    QStringList sync(std::optional<QString> token = QStringLiteral("tok"))
    {
        return runTask(
            IdleImageService::sync(system, timings, CoreSession(core.baseUrl(), std::move(token))));
    }

    void list(Json images)
    {
        Json body = Json::object();
        body["images"] = std::move(images);
        core.answer("GET", "/api/idle/images", FakeAnswer::json(body));
    }

    void serve(const QString& name, const QByteArray& bytes)
    {
        // The name goes in undecorated, because the fake Core matches on the decoded path; the
        // encoded form is seen in a request's target.
        core.answer("GET", "/api/idle/images/" + name, FakeAnswer::text(bytes, 200, "image/png"));
    }

    qsizetype downloads(const QString& name) const
    {
        return core.requestCount("GET", "/api/idle/images/" + name);
    }

    // Asks the service itself for the folder, so the tests look where the sync works.
    QString folder() const { return IdleImageService::folderIn(system.applicationSupportDir()); }
    QString path(const QString& name) const { return folder() + u'/' + name; }

    QByteArray read(const QString& file) const
    {
        QFile f(file);
        // The marker keeps a file that cannot be opened apart from an empty one when a comparison
        // fails.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void write(const QString& file, const QByteArray& bytes) const
    {
        // QFile does not create folders, and some tests write here before a sync has made the
        // cache folder.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    Json manifest() const { return json::parse(read(path("manifest.json"))); }

    QStringList filesInFolder() const
    {
        // Hidden and System bring in dot files and dangling links, which a plain listing would
        // leave out. Sub-folders are not listed.
        return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    }

    FakeCore core;
    FakeSystemInfo system;
    Timings timings;
};

TEST_F(IdleImageSyncTest, DownloadsInListOrderWithTokenAndReturnsSortedPaths)
{
    list(Json::array({picture("c.jpg"), picture("a.jpg", 7, "t1"), picture("b.jpg")}));
    serve("a.jpg", "AAA");
    serve("b.jpg", "BBB");
    serve("c.jpg", "CCC");

    EXPECT_EQ(sync(), QStringList({path("a.jpg"), path("b.jpg"), path("c.jpg")}));

    QStringList asked;
    for (const RecordedRequest& r : core.requests()) {
        asked.append(r.path);
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.header("X-Device-Token"), "tok") << r.path.toStdString();
    }
    // The requests follow the Core's order c, a, b, while the returned paths are sorted a, b, c.
    // The manifest below keeps the Core's order too.
    EXPECT_EQ(asked, QStringList({"/api/idle/images", "/api/idle/images/c.jpg",
                                  "/api/idle/images/a.jpg", "/api/idle/images/b.jpg"}));
    EXPECT_EQ(read(path("a.jpg")), "AAA");
    EXPECT_EQ(read(path("c.jpg")), "CCC");
    EXPECT_EQ(json::dump(manifest()),
              R"({"c.jpg":"512:2025-12-01T10:00:00","a.jpg":"7:t1","b.jpg":"512:2025-12-01T10:00:00"})");
}

TEST_F(IdleImageSyncTest, NoTokenNoHeader)
{
    list(Json::array({picture("a.jpg")}));
    serve("a.jpg", "A");

    sync(std::nullopt);

    // The list and one picture. Checking the count first keeps the loop from passing on an empty
    // record.
    ASSERT_EQ(core.requests().size(), 2);
    for (const RecordedRequest& r : core.requests()) {
        EXPECT_FALSE(r.hasHeader("X-Device-Token")) << r.path.toStdString();
    }
}

TEST_F(IdleImageSyncTest, DownloadsOnlyWhatIsNewChangedOrMissing)
{
    list(Json::array({picture("same.jpg"), picture("changed.jpg"), picture("gone.jpg")}));
    serve("same.jpg", "same");
    serve("changed.jpg", "old");
    serve("gone.jpg", "gone v1");
    sync();

    QFile::remove(path("gone.jpg"));  // deleted by hand; the manifest still names it
    serve("changed.jpg", "new");
    serve("gone.jpg", "gone v2");
    // The size stays 512 and the new time alone marks changed.jpg. The entry for gone.jpg is the
    // same as before, so its missing file is the one reason to fetch it again.
    list(Json::array({picture("same.jpg"), picture("changed.jpg", 512, "2025-12-02T09:00:00"),
                      picture("gone.jpg")}));
    const QStringList paths = sync();

    EXPECT_EQ(downloads("same.jpg"), 1);
    EXPECT_EQ(downloads("changed.jpg"), 2);
    EXPECT_EQ(downloads("gone.jpg"), 2);
    EXPECT_EQ(read(path("changed.jpg")), "new");
    EXPECT_EQ(read(path("gone.jpg")), "gone v2");
    EXPECT_EQ(paths.size(), 3);
}

TEST_F(IdleImageSyncTest, EntriesWithoutUsableNameAreIgnored)
{
    Json nameless = picture("x");
    nameless.erase("name");
    Json numbered = picture("x");
    numbered["name"] = 12;
    // In order: no name, an empty name, a null name, a number as name, a bare string instead of an
    // object, and one good entry. The bad ones must not spoil the good one.
    list(Json::array({nameless, picture(""), Json{{"name", nullptr}}, numbered, "a.jpg",
                      picture("a.jpg")}));
    serve("a.jpg", "A");

    EXPECT_EQ(sync(), QStringList({path("a.jpg")}));
    EXPECT_EQ(core.requests().size(), 2);
    EXPECT_EQ(manifest().size(), 1U);
    EXPECT_TRUE(manifest().contains("a.jpg"));
}

TEST_F(IdleImageSyncTest, DeletesWhatTheCoreNoLongerLists)
{
    // None of these was fetched by a sync or stands in a manifest; being an unlisted file in the
    // folder is enough to be deleted, hidden or not. The file in the sub-folder stays, as the
    // cleanup does not go down into folders.
    write(path("notes.txt"), "stray");
    write(path(".hidden"), "stray");
    write(path("old.jpg"), "old");
    write(path("sub/kept.jpg"), "in a sub-folder");
    list(Json::array({picture("a.jpg")}));
    serve("a.jpg", "A");

    EXPECT_EQ(sync(), QStringList({path("a.jpg")}));
    EXPECT_EQ(filesInFolder(), QStringList({"a.jpg", "manifest.json"}));
    EXPECT_EQ(read(path("sub/kept.jpg")), "in a sub-folder");

    // An empty list is a valid answer and clears the folder, unlike the unusable answers in the
    // next test.
    list(Json::array());
    EXPECT_EQ(sync(), QStringList());
    EXPECT_EQ(filesInFolder(), QStringList({"manifest.json"}));
}

TEST_F(IdleImageSyncTest, BadListAnswersLeaveTheFolderUntouched)
{
    list(Json::array({picture("a.jpg"), picture("b.jpg")}));
    serve("a.jpg", "A");
    serve("b.jpg", "B");
    const QStringList before = sync();
    // Placed after the good sync as a probe: a later sync that got as far as cleaning up would
    // delete it. It also turns up in the returned paths, which shows that after a bad answer they
    // come from the folder's content and not from a list.
    write(path("stray.txt"), "stray");
    const QByteArray manifestBefore = read(path("manifest.json"));
    // Appending keeps the sorted order, since "stray.txt" comes after "b.jpg".
    const QStringList withStray = QStringList(before) << path("stray.txt");

    const std::vector<std::pair<const char*, FakeAnswer>> answers = {
        {"401", FakeAnswer::json(Json{{"error", "pairing_required"}}, 401)},
        {"500", FakeAnswer::empty(500)},
        {"204", FakeAnswer::empty(204)},
        {"not JSON", FakeAnswer::text("<html>")},
        {"a list", FakeAnswer::json(Json::array())},
        {"images not a list", FakeAnswer::json(Json{{"images", "a.jpg"}})},
        {"cut short", [] {
             // Sent whole, this body would be a valid empty list and clear the folder. Cut after 3
             // bytes it must count as no answer at all.
             FakeAnswer a = FakeAnswer::json(Json{{"images", Json::array()}});
             a.cutAfter = 3;
             return a;
         }()},
    };
    for (const auto& [what, answer] : answers) {
        core.answer("GET", "/api/idle/images", answer);
        EXPECT_EQ(sync(), withStray) << what;
        EXPECT_EQ(read(path("manifest.json")), manifestBefore) << what;
    }
    core.stop();
    EXPECT_EQ(sync(), withStray) << "no Core";
    // Still the one download of the first sync: no bad answer led to a picture request.
    EXPECT_EQ(downloads("a.jpg"), 1);
}

TEST_F(IdleImageSyncTest, NamesArePercentEncodedInTheRequestAndKeptOnDisk)
{
    list(Json::array({picture("summer pic #1.jpg")}));
    serve("summer pic #1.jpg", "S");

    EXPECT_EQ(sync(), QStringList({path("summer pic #1.jpg")}));
    const auto asked = core.requests("GET", "/api/idle/images/summer pic #1.jpg");
    ASSERT_EQ(asked.size(), 1);
    // Left as it is, the "#" would begin a URL fragment and the request would end at "summer pic
    // ". Encoded as %23 it stays part of the name.
    EXPECT_EQ(asked[0].target, "/api/idle/images/summer%20pic%20%231.jpg");
    EXPECT_EQ(read(path("summer pic #1.jpg")), "S");
}

TEST_F(IdleImageSyncTest, FailedDownloadsNeverLeaveAPartPicture)
{
    list(Json::array({picture("kept.jpg"), picture("new.jpg")}));
    serve("kept.jpg", "version one");
    core.answer("GET", "/api/idle/images/new.jpg", FakeAnswer::empty(404));
    EXPECT_EQ(sync(), QStringList({path("kept.jpg")}));

    // A changed picture cut short: the older picture stays in use and, as the
    // manifest records the new version, is not asked for again until the next one.
    FakeAnswer cut = FakeAnswer::text("version two, complete", 200, "image/png");
    // Only "versi" arrives of the full text, so a file written straight to its final place would
    // now hold five bytes.
    cut.cutAfter = 5;
    core.answer("GET", "/api/idle/images/kept.jpg", cut);
    // Size 2 instead of 512 changes the version and makes the sync fetch kept.jpg again.
    list(Json::array({picture("kept.jpg", 2), picture("new.jpg")}));
    serve("new.jpg", "N");
    EXPECT_EQ(sync(), QStringList({path("kept.jpg"), path("new.jpg")}));
    EXPECT_EQ(read(path("kept.jpg")), "version one");
    EXPECT_EQ(filesInFolder(), QStringList({"kept.jpg", "manifest.json", "new.jpg"}));

    sync();
    EXPECT_EQ(downloads("kept.jpg"), 2);
    EXPECT_EQ(downloads("new.jpg"), 2);  // missing after the 404, so asked again once
}

TEST_F(IdleImageSyncTest, HostileNamesNeverReachOutsideTheFolder)
{
    // Seen from the cache folder this file is "../x", the first hostile name, and its absolute
    // path is in the list as well. A name taken literally would overwrite it.
    const QString sentinel = system.applicationSupportDir() + QStringLiteral("/x");
    write(sentinel, "sentinel");
    write(path("keep.jpg"), "old");
    sync();  // no list yet: 404, nothing changes
    const QStringList hostile = {"../x",   "a/b",           "..",  ".",
                                 "manifest.json", "MANIFEST.JSON", sentinel, "a\\b",
                                 "..\\x",  QStringLiteral("a") + QChar(0) + "b",
                                 "tab\there", "line\nbreak"};
    Json images = Json::array();
    for (const QString& name : hostile) {
        Json entry = picture("");
        // The name is set apart from picture(), whose const char* parameter would end the name
        // with the zero character at that character.
        entry["name"] = json::toStd(name);
        images.push_back(entry);
        // Each bad name has an answer ready, so a sync that asked for one would have bytes to
        // write and the checks below would notice.
        core.answer("GET", "/api/idle/images/" + name, FakeAnswer::text("evil"));
    }
    images.push_back(picture("keep.jpg"));
    list(images);
    serve("keep.jpg", "K");

    EXPECT_EQ(sync(), QStringList({path("keep.jpg")}));

    EXPECT_EQ(read(sentinel), "sentinel");
    // The folder and the sentinel are all the support directory may hold, so a file written beside
    // the folder would show up here.
    EXPECT_EQ(QDir(system.applicationSupportDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"idle_images", "x"}));
    EXPECT_EQ(filesInFolder(), QStringList({"keep.jpg", "manifest.json"}));
    EXPECT_EQ(manifest().size(), 1U);
    EXPECT_EQ(core.requests().size(), 3);  // two lists and keep.jpg
}

TEST_F(IdleImageSyncTest, LinksInTheFolderAreReplacedOrRemovedNeverFollowed)
{
    const QString sentinel = system.applicationSupportDir() + QStringLiteral("/x");
    write(sentinel, "sentinel");
    QDir().mkpath(folder());
    // One link has a listed name and one an unlisted name. Writing through the first would change
    // the sentinel; the second has to go without its target being touched.
    ASSERT_TRUE(QFile::link(sentinel, path("a.jpg")));
    ASSERT_TRUE(QFile::link(sentinel, path("stray.jpg")));
    list(Json::array({picture("a.jpg")}));
    serve("a.jpg", "A");

    sync();

    EXPECT_EQ(read(sentinel), "sentinel");
    EXPECT_FALSE(QFileInfo(path("a.jpg")).isSymLink());
    EXPECT_EQ(read(path("a.jpg")), "A");
    EXPECT_FALSE(QFileInfo(path("stray.jpg")).exists());
}

// Everything below `root` without following links, one line per entry: its
// relative path and the file's bytes, or what else the entry is.
QStringList tree(const QString& root)
{
    QStringList entries;
    // Subdirectories without FollowSymlinks lists a link but does not enter it, and System makes
    // dangling links show up.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        QString what;
        // Links are tested first because isDir looks at the target: a link to a folder would
        // otherwise be reported as a plain folder.
        if (entry.isSymLink()) {
            what = QStringLiteral("link to ") + entry.symLinkTarget();
        } else if (entry.isDir()) {
            what = QStringLiteral("folder");
        } else {
            QFile f(entry.filePath());
            what = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll())
                                               : QStringLiteral("unreadable");
        }
        entries.append(QDir(root).relativeFilePath(entry.filePath()) + QStringLiteral(": ") + what);
    }
    // The iterator promises no order, and two snapshots are compared as whole lists.
    entries.sort();
    return entries;
}

// Links of every kind in the folder, under the manifest's name, a listed
// picture's or an unlisted one's: a link is replaced or removed, never followed.
TEST_F(IdleImageSyncTest, NothingOutsideTheFolderIsWrittenOrDeletedWhateverItHolds)
{
    const QString outside = system.applicationSupportDir() + QStringLiteral("/outside");
    write(outside + QStringLiteral("/file.txt"), "precious");
    write(outside + QStringLiteral("/dir/inner.txt"), "inner");
    // Snapshot of names and contents, so a file that is created, changed or deleted outside shows
    // up as a difference.
    const QStringList before = tree(outside);
    QDir().mkpath(folder());
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), path("a.jpg")));
    // The target does not exist. Writing through this link would create new.jpg outside, which the
    // snapshot would reveal.
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/new.jpg"), path("b.jpg")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/dir"), path("linked folder")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/gone.jpg"), path("dangling.jpg")));
    list(Json::array({picture("a.jpg"), picture("b.jpg")}));
    serve("a.jpg", "A");
    serve("b.jpg", "B");

    const std::vector<std::pair<const char*, QString>> manifestLinks = {
        {"a file", outside + QStringLiteral("/file.txt")},
        {"a folder", outside + QStringLiteral("/dir")},
        {"nothing", outside + QStringLiteral("/manifest.json")},
        {"the folder itself", folder()},
    };
    for (const auto& [what, target] : manifestLinks) {
        // After the first round this is the ordinary file the last sync wrote. It is removed to
        // make room for the next link; remove deletes a link itself, not its target.
        QFile::remove(path("manifest.json"));
        ASSERT_TRUE(QFile::link(target, path("manifest.json"))) << what;

        EXPECT_EQ(sync(), QStringList({path("a.jpg"), path("b.jpg")})) << what;

        // In the round named "nothing" the target is missing, so following the link would add a
        // manifest.json to the outside folder.
        EXPECT_EQ(tree(outside), before) << what;
        EXPECT_FALSE(QFileInfo(path("manifest.json")).isSymLink()) << what;
        EXPECT_EQ(json::dump(manifest()),
                  R"({"a.jpg":"512:2025-12-01T10:00:00","b.jpg":"512:2025-12-01T10:00:00"})")
            << what;
    }
    EXPECT_EQ(read(path("a.jpg")), "A");
    EXPECT_EQ(read(path("b.jpg")), "B");
    // A link to a folder is not a file: like a sub-folder, it is left alone.
    EXPECT_EQ(filesInFolder(), QStringList({"a.jpg", "b.jpg", "manifest.json"}));
    EXPECT_TRUE(QFileInfo(path("linked folder")).isSymLink());

    // A current picture that became a link is fetched again in its place.
    const qsizetype fetched = downloads("a.jpg");
    // The manifest still holds the current version of a.jpg, so the link in its place is what must
    // cause the new download.
    QFile::remove(path("a.jpg"));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/file.txt"), path("a.jpg")));
    sync();
    EXPECT_EQ(tree(outside), before);
    EXPECT_FALSE(QFileInfo(path("a.jpg")).isSymLink());
    EXPECT_EQ(read(path("a.jpg")), "A");
    EXPECT_EQ(downloads("a.jpg"), fetched + 1);
    // The count was taken for a.jpg, but b.jpg had been downloaded equally often by then. That it
    // still matches shows the last sync left b.jpg alone.
    EXPECT_EQ(downloads("b.jpg"), fetched);
}

// A cache folder that is itself a link leads elsewhere, where a sync would
// delete whatever the Core does not list: it is not used at all.
TEST_F(IdleImageSyncTest, AFolderThatIsALinkIsNotUsed)
{
    const QString elsewhere = system.applicationSupportDir() + QStringLiteral("/elsewhere");
    write(elsewhere + QStringLiteral("/holiday.jpg"), "someone's picture");
    // The link stands where the sync would otherwise have its folder, and holiday.jpg is in no
    // list, so a cleanup there would delete it.
    ASSERT_TRUE(QFile::link(elsewhere, folder()));
    const QStringList before = tree(elsewhere);
    list(Json::array({picture("a.jpg")}));
    serve("a.jpg", "A");

    EXPECT_THROW(sync(), std::runtime_error);

    EXPECT_EQ(tree(elsewhere), before);
    EXPECT_TRUE(QFileInfo(folder()).isSymLink());
    // The refusal comes before the list is even asked for.
    EXPECT_EQ(core.requests().size(), 0);
}

TEST(IdleImageService, UsableNames)
{
    // Dots and the manifest's name are harmless as part of a longer name; what counts is the whole
    // name.
    for (const char* name : {"a.jpg", "summer pic.png", "..a", "a..b", "manifest.json.jpg",
                             "Ünïcödé.jpg"}) {
        EXPECT_TRUE(IdleImageService::isUsableName(QString::fromUtf8(name))) << name;
    }
    // The manifest's name is refused in any letter case, because on a file system that ignores
    // case "Manifest.Json" would be the manifest itself. Separators of both kinds and control
    // characters are refused too.
    for (const char* name : {"", ".", "..", "../a", "a/b", "/abs", "a\\b", "manifest.json",
                             "Manifest.Json", "a\x7f", "\x1b[31m"}) {
        EXPECT_FALSE(IdleImageService::isUsableName(QString::fromUtf8(name))) << name;
    }
}

TEST(IdleImageService, RefusesToWorkWithoutASupportDirectory)
{
    class NoSupportDir : public FakeSystemInfo {
    public:
        // Without this directory there is no place for the cache folder, and the sync must throw
        // instead of working on some other path.
        QString applicationSupportDir() const override { return {}; }
    } system;
    EXPECT_THROW(runTask(IdleImageService::sync(system, Timings{}, CoreSession("http://127.0.0.1:1", {}))),
                 std::runtime_error);
}

}  // namespace
