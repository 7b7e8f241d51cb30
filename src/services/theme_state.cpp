/*
 * Holds the current theme, the theme catalog and the paths of the idle pictures, and tells when
 * they change. restoreCached() fills theme and catalog from the preference store without a signal,
 * load() replaces both from the backend and writes them back to the store, and syncIdleImages()
 * replaces only the paths. Both coroutines gather their results in local variables and touch the
 * members only after checking that the object, and for load() the backend, is still the one they
 * began with.
 */
#include "services/theme_state.h"

#include "platform/preferences.h"
#include "services/backend_guard.h"
#include "services/connection.h"
#include "services/idle_image_service.h"
#include "services/preference_keys.h"
#include "services/timed_requests.h"

#include <QPointer>

#include <stdexcept>

namespace vorn {

ThemeState::ThemeState(PlatformServices platform, const Timings& timings,
                       const Connection& connection, QObject* parent)
    : QObject(parent),
      platform_(std::move(platform)),
      timings_(timings),
      connection_(connection),
      images_(timings, this)
{
}

void ThemeState::setData(ThemeData data)
{
    data_ = std::move(data);
    Q_EMIT changed();
}

std::optional<ServerTheme> ThemeState::effectiveTheme(
    const std::optional<QString>& overrideId) const
{
    if (!overrideId) {
        return data_.theme;
    }
    // An override changes the palette alone. If the candidate has a logo but the current theme has
    // none, the result has none; without a current theme both picture flags are false and the
    // appearance mode is "system".
    for (const ServerTheme& candidate : data_.catalog) {
        if (candidate.id == *overrideId) {
            // The chosen palette, but what the Core serves (logo, background, how
            // to follow the system) stays the current theme's.
            ServerTheme chosen = candidate;
            chosen.appearanceMode =
                data_.theme ? data_.theme->appearanceMode : QStringLiteral("system");
            chosen.hasBackground = data_.theme && data_.theme->hasBackground;
            chosen.hasLogo = data_.theme && data_.theme->hasLogo;
            return chosen;
        }
    }
    // The catalog may lack the override's id; the result is then the current theme, which can be
    // empty too.
    return data_.theme;
}

void ThemeState::restoreCached()
{
    const Preferences& prefs = *platform_.preferences;
    const auto themeText = prefs.text(prefkeys::cachedTheme);
    const auto catalogText = prefs.text(prefkeys::cachedThemeCatalog);
    try {
        // Both texts are parsed into copies first, so a damaged catalog cannot leave a newly read
        // theme beside the old catalog. A text that is not stored keeps the value already held.
        std::optional<ServerTheme> theme = data_.theme;
        QList<ServerTheme> catalog = data_.catalog;
        if (themeText) {
            theme = ServerTheme::fromJson(json::parse(themeText->toUtf8()));
        }
        if (catalogText) {
            catalog = ServerTheme::listFromJson(json::parse(catalogText->toUtf8()));
        }
        data_.theme = std::move(theme);
        data_.catalog = std::move(catalog);
    } catch (const JsonError&) {
        // A damaged cache is ignored; the Core's theme replaces it once it answers.
    }
}

QCoro::Task<> ThemeState::load()
{
    const BackendGuard guard(this, connection_);
    const std::shared_ptr<Backend> backend = guard.backend();
    if (!backend) {
        co_return;
    }
    std::optional<ServerTheme> theme;
    std::optional<QList<ServerTheme>> catalog;
    try {
        // One limit spans both requests, which run one after the other: of 5 s, a theme that takes
        // 3 s leaves the catalog 2 s.
        TimedRequests requests(timings_.requestLimit);
        auto current = requests.start([&] { return backend->getConfigTheme(); });
        theme = co_await std::move(current);
        auto offered = requests.start([&] { return backend->getConfigThemes(); });
        catalog = co_await std::move(offered);
    } catch (const BackendError&) {
        // The theme in force stays.
    } catch (const JsonError&) {
    }
    // Theme and catalog are taken together or not at all: if the catalog fails, the theme that did
    // arrive is dropped. The guard keeps an answer from a replaced backend out of the data and the
    // store.
    if (!guard || !theme || !catalog) {
        co_return;
    }
    data_.theme = std::move(theme);
    data_.catalog = std::move(*catalog);
    Q_EMIT changed();
    Json list = Json::array();
    for (const ServerTheme& offered : data_.catalog) {
        list.push_back(offered.toJson());
    }
    platform_.preferences->setText(prefkeys::cachedTheme,
                                   QString::fromUtf8(json::dump(data_.theme->toJson())));
    platform_.preferences->setText(prefkeys::cachedThemeCatalog,
                                   QString::fromUtf8(json::dump(list)));
}

QCoro::Task<> ThemeState::syncIdleImages(CoreSession session)
{
    // Two syncs over one folder would fetch the same pictures twice and race on the
    // manifest; the next configuration poll catches up with anything skipped here.
    if (idleSyncBusy_) {
        co_return;
    }
    // Nothing waits between the test and this line, so a second call made during the sync finds
    // the flag set.
    idleSyncBusy_ = true;
    QPointer alive(this);
    QStringList paths;
    // Tells a failed sync from one that found no pictures: both leave the list empty, but only the
    // second may clear what is shown.
    bool synced = false;
    try {
        paths = co_await IdleImageService::sync(*platform_.system, timings_, std::move(session));
        synced = true;
    } catch (const std::runtime_error&) {
        // A failing disk keeps the pictures already shown.
    }
    // Once the object is gone, not even the busy flag may be written.
    if (!alive) {
        co_return;
    }
    idleSyncBusy_ = false;
    // The order of the paths counts as well: the same pictures in another order are a change.
    if (synced && paths != data_.idleImages) {
        data_.idleImages = std::move(paths);
        Q_EMIT changed();
    }
}

}  // namespace vorn
