#include "services/idle_image_service.h"

#include "json/json_readers.h"
#include "platform/system_info.h"
#include "services/background.h"
#include "services/backend_errors.h"
#include "services/http_client.h"
#include "services/network_util.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace vorn {

namespace {

const QString kManifest = QStringLiteral("manifest.json");

QNetworkRequest pictureRequest(const CoreSession& session, const QString& path, Millis stallLimit)
{
    QNetworkRequest request = session.request(path);
    request.setTransferTimeout(static_cast<int>(stallLimit.count()));
    return request;
}

// Only what a sync wrote itself counts: a link could lead anywhere, a device or
// a pipe could stall the read, and the sync replaces either with a real file.
bool isPlainFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink();
}

// QSaveFile writes through a link to wherever it points: a link is removed first,
// so that the new file lands in the folder and nothing elsewhere changes.
bool replaceFile(const QString& path, const QByteArray& bytes)
{
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        return false;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// The previous manifest; anything unreadable counts as none.
Json readManifest(const QDir& dir)
{
    QFile file(dir.filePath(kManifest));
    if (!isPlainFile(file.fileName()) || !file.open(QIODevice::ReadOnly)) {
        return Json::object();
    }
    const QByteArray text = file.readAll();
    Json manifest = Json::parse(text.begin(), text.end(), nullptr, false);
    return manifest.is_object() ? manifest : Json::object();
}

void writeManifest(const QDir& dir, const Json& manifest)
{
    if (!replaceFile(dir.filePath(kManifest), json::dump(manifest))) {
        throw std::runtime_error("the idle picture manifest cannot be written");
    }
}

// The "images" list of the Core's answer; none when the answer is not one.
std::optional<Json> pictureList(const HttpResponse& response)
{
    if (response.status != 200) {
        return std::nullopt;
    }
    Json body = Json::parse(response.body.begin(), response.body.end(), nullptr, false);
    if (!body.is_object()) {
        return std::nullopt;
    }
    const Json* images = json::given(body, "images");
    if (images == nullptr) {
        return Json::array();
    }
    if (!images->is_array()) {
        return std::nullopt;
    }
    return *images;
}

// Entries without a name, or with one that is not text, are left out.
QString pictureName(const Json& entry)
{
    if (!entry.is_object()) {
        return {};
    }
    return json::textIfText(json::given(entry, "name")).value_or(QString());
}

QString textForm(const Json* value)
{
    if (value == nullptr) {
        return QStringLiteral("null");
    }
    if (value->is_string()) {
        return json::toQString(value->get_ref<const std::string&>());
    }
    return QString::fromUtf8(json::dump(*value));
}

// Which version of a picture the Core holds: its size and time, e.g. "512:2025-12-01T10:00:00".
std::string versionText(const Json& entry)
{
    return json::toStd(textForm(json::given(entry, "size")) + u':' +
                       textForm(json::given(entry, "modified")));
}

void removeUnlisted(const QDir& dir, const QSet<QString>& wanted)
{
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() != kManifest && !wanted.contains(entry.fileName())) {
            // Removes a link itself, never what it points to; a failure waits for the next sync.
            QFile::remove(entry.filePath());
        }
    }
}

QStringList cachedPaths(const QDir& dir)
{
    QStringList paths;
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!entry.filePath().endsWith(kManifest)) {
            paths.append(entry.filePath());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

QCoro::Task<> download(CoreSession session, QString name, QString path, Millis stallLimit)
{
    const QNetworkRequest request = pictureRequest(
        session,
        QStringLiteral("/api/idle/images/") + QString::fromLatin1(QUrl::toPercentEncoding(name)),
        stallLimit);
    HttpResponse response;
    try {
        response = co_await Http::send(request, "GET");
    } catch (const TransportError&) {
        co_return;  // asked for again at the next sync while no file of that name exists
    }
    if (response.status != 200) {
        co_return;
    }
    // On a worker thread: a large picture written and synced to disk would stall
    // the screen. The picture only replaces the old file once it is complete.
    std::function<bool()> write = [path, bytes = response.body] {
        return replaceFile(path, bytes);
    };
    QFuture<bool> written = runInBackground<bool>(std::move(write));
    co_await written;
}

QCoro::Task<QStringList> syncFolder(QString folder, CoreSession session, Millis stallLimit)
{
    // A folder that is a link leads elsewhere, where the sync would delete
    // whatever the Core does not list: it is not used at all.
    if (QFileInfo(folder).isSymLink()) {
        throw std::runtime_error("the idle picture folder is a link");
    }
    if (!QDir().mkpath(folder)) {
        throw std::runtime_error("the idle picture folder cannot be created");
    }
    const QDir dir(folder);
    const Json previous = readManifest(dir);

    std::optional<Json> images;
    const QNetworkRequest listRequest =
        pictureRequest(session, QStringLiteral("/api/idle/images"), stallLimit);
    try {
        images = pictureList(co_await Http::send(listRequest, "GET"));
    } catch (const TransportError&) {
    }
    if (!images) {
        co_return cachedPaths(dir);
    }

    Json manifest = Json::object();
    QSet<QString> wanted;
    for (const Json& entry : *images) {
        const QString name = pictureName(entry);
        if (!IdleImageService::isUsableName(name)) {
            continue;
        }
        const std::string key = json::toStd(name);
        const std::string version = versionText(entry);
        manifest[key] = version;
        wanted.insert(name);

        const QString path = dir.filePath(name);
        const auto known = previous.find(key);
        if (known != previous.end() && *known == version && isPlainFile(path)) {
            continue;
        }
        co_await download(session, name, path, stallLimit);
    }

    removeUnlisted(dir, wanted);
    writeManifest(dir, manifest);
    co_return cachedPaths(dir);
}

}  // namespace

QCoro::Task<QStringList> IdleImageService::sync(const SystemInfo& system, const Timings& timings,
                                                CoreSession session)
{
    const QString supportDir = system.applicationSupportDir();
    if (supportDir.isEmpty()) {
        // Without it the folder would land at the root of the file system.
        throw std::runtime_error("no application-support directory");
    }
    return syncFolder(folderIn(supportDir), std::move(session), timings.idleSyncStall);
}

QString IdleImageService::folderIn(const QString& supportDir)
{
    return supportDir + QStringLiteral("/idle_images");
}

bool IdleImageService::isUsableName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u".." ||
        name.compare(kManifest, Qt::CaseInsensitive) == 0) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

}  // namespace vorn
