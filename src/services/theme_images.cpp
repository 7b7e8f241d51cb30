/*
 * Fetches the theme's logo and background picture and keeps them in memory. follow() makes one key
 * for each picture, want() compares it with the key its slot holds and asks fetch() for a picture
 * the cache lacks, and load() puts the result into the cache, which image() reads. A slot runs one
 * fetch at a time; when its key changes meanwhile, load() looks at the new key as it ends. A
 * failed fetch starts the slot's timer, which leads back to fetch().
 */
#include "services/theme_images.h"

#include "services/backend_errors.h"
#include "services/background.h"
#include "services/core_session.h"
#include "services/detached.h"
#include "services/http_client.h"
#include "services/network_util.h"
#include "services/timed_requests.h"

#include <QCoroFuture>
#include <QPointer>
#include <QTimer>

namespace vorn {

namespace {

QString cacheKey(ThemeImages::Kind kind, const QString& key)
{
    return (kind == ThemeImages::Kind::logo ? QStringLiteral("logo\n") : QStringLiteral("bg\n")) +
           key;
}

}  // namespace

ThemeImages::ThemeImages(const Timings& timings, QObject* parent)
    : QObject(parent), timings_(timings)
{
    for (Kind kind : {Kind::logo, Kind::background}) {
        Slot& s = slot(kind);
        s.retry = new QTimer(this);
        s.retry->setSingleShot(true);
        connect(s.retry, &QTimer::timeout, this, [this, kind] { fetch(kind); });
    }
}

ThemeImages::~ThemeImages() = default;

void ThemeImages::follow(const std::optional<QString>& serverUrl,
                         const std::optional<ServerTheme>& theme)
{
    // Keyed by the theme as well: a new theme may bring new pictures at the same
    // address.
    const auto keyFor = [&](bool has) {
        // Address A and theme t1 give "A\nt1". Without an address, a theme or the picture itself
        // the key is empty, which stands for nothing wanted.
        return serverUrl && theme && has ? *serverUrl + u'\n' + theme->id : QString();
    };
    const QString url = serverUrl.value_or(QString());
    want(Kind::logo, keyFor(theme && theme->hasLogo), url);
    want(Kind::background, keyFor(theme && theme->hasBackground), url);
}

QImage ThemeImages::image(Kind kind) const
{
    const Slot& s = kind == Kind::logo ? logo_ : background_;
    return s.key.isEmpty() ? QImage() : cache_.value(cacheKey(kind, s.key));
}

void ThemeImages::want(Kind kind, const QString& key, const QString& serverUrl)
{
    Slot& s = slot(kind);
    if (key == s.key) {
        return;
    }
    // Asked before the key changes: image() goes by the slot's key, so afterwards the old picture
    // could no longer be found.
    const bool shown = !image(kind).isNull();
    s.key = key;
    s.serverUrl = serverUrl;
    // A pending retry belonged to the former key.
    s.retry->stop();
    if (!key.isEmpty() && !cache_.contains(cacheKey(kind, key))) {
        fetch(kind);
    }
    // Covers a picture that went and one taken from the cache; a picture still to be fetched is
    // announced by load().
    if (shown || !image(kind).isNull()) {
        Q_EMIT changed();
    }
}

void ThemeImages::fetch(Kind kind)
{
    Slot& s = slot(kind);
    if (s.key.isEmpty() || s.fetching || cache_.contains(cacheKey(kind, s.key))) {
        return;
    }
    s.fetching = true;
    detach(load(kind, s.key, s.serverUrl), "fetching a theme picture");
}

QCoro::Task<> ThemeImages::load(Kind kind, QString key, QString serverUrl)
{
    // This object may be destroyed during the waits below, and the slot may move on to another
    // key; hence the pointer and the parameters held by value.
    QPointer alive(this);
    QImage image;
    // A plain picture request: the device token is not sent with it.
    const QNetworkRequest request =
        CoreSession(serverUrl, std::nullopt)
            .request(kind == Kind::logo ? QStringLiteral("/api/theme/logo")
                                        : QStringLiteral("/api/theme/background"),
                     {}, CoreSession::Credential::none);
    try {
        TimedRequests requests(timings_.requestLimit);
        auto sent = requests.start([&] { return Http::send(request, "GET"); });
        const HttpResponse response = co_await std::move(sent);
        if (isSuccess(response.status)) {
            // A large background would stall the screen while it is decoded.
            std::function<QImage()> decode = [bytes = response.body] {
                return QImage::fromData(bytes);
            };
            QFuture<QImage> decoded = runInBackground<QImage>(std::move(decode));
            image = co_await decoded;
        }
    } catch (const TransportError&) {
        // Tried again after a while.
    }
    if (!alive) {
        co_return;
    }
    Slot& s = slot(kind);
    s.fetching = false;
    // Stored under the key it was asked for, even when another is wanted by now, so going back to
    // that theme needs no new fetch.
    if (!image.isNull()) {
        cache_.insert(cacheKey(kind, key), image);
    }
    if (s.key != key) {
        // Another picture is wanted now; it may be one that waited for this fetch.
        fetch(kind);
        co_return;
    }
    // A transport error, an unsuccessful status and bytes that do not decode all end up here, as
    // each leaves the image null.
    if (image.isNull()) {
        s.retry->start(timings_.themeImageRetry);
        co_return;
    }
    Q_EMIT changed();
}

}  // namespace vorn
