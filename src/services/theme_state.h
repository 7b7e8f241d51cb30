#pragma once

#include "models/server_theme.h"
#include "platform/platform_services.h"
#include "services/core_session.h"
#include "services/theme_images.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace vorn {

class Connection;

// The look of the event: the Core's current theme and the themes it offers, kept in
// the preference store for the next start, and the idle slideshow's pictures.
struct ThemeData {
    std::optional<ServerTheme> theme;
    QList<ServerTheme> catalog;
    QStringList idleImages;  // full paths of the pictures on disk

    bool operator==(const ThemeData&) const = default;
};

class ThemeState : public QObject {
    Q_OBJECT
public:
    ThemeState(PlatformServices platform, const Timings& timings, const Connection& connection,
               QObject* parent = nullptr);

    const ThemeData& data() const { return data_; }
    // Shows a look known from elsewhere, whole (a test, the gallery).
    void setData(ThemeData data);

    // The theme to show: the catalog theme of the device's override, when the catalog
    // has it, with what the Core serves (logo, background, how to follow the system)
    // taken from the current theme; otherwise the current theme.
    std::optional<ServerTheme> effectiveTheme(const std::optional<QString>& overrideId) const;

    // The theme and catalog kept from the last run; a damaged cache changes nothing.
    void restoreCached();
    // Loads the current theme and the catalog from the backend in use and keeps them
    // for the next start; a failure keeps what is shown.
    QCoro::Task<> load();
    // Brings the idle pictures in line with the Core's (a failing disk keeps those
    // shown). Two syncs never run at once; a sync asked for meanwhile is skipped.
    QCoro::Task<> syncIdleImages(CoreSession session);

    ThemeImages& images() { return images_; }

Q_SIGNALS:
    void changed();

private:
    PlatformServices platform_;
    const Timings& timings_;
    const Connection& connection_;
    ThemeData data_;
    bool idleSyncBusy_ = false;
    ThemeImages images_;
};

}  // namespace vorn
