#pragma once

#include "models/server_theme.h"
#include "services/timings.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

#include <optional>

class QTimer;

namespace vorn {

// The theme's logo and background picture from the Core, for the station frame to
// show. Fetched as plain pictures, without the device token; kept per Core and
// theme, so a theme shown before is not fetched again; a fetch that failed is tried
// again after a while, so a station that started while the Core was down shows
// them once it is back.
class ThemeImages : public QObject {
    Q_OBJECT
public:
    enum class Kind { logo, background };

    explicit ThemeImages(const Timings& timings, QObject* parent = nullptr);
    ~ThemeImages() override;

    // The pictures `theme` calls for from the Core at `serverUrl`: each is fetched
    // unless it is held, under way, or failed a moment ago. With no address, no
    // theme, or a theme without the picture, none is shown.
    void follow(const std::optional<QString>& serverUrl, const std::optional<ServerTheme>& theme);

    // The picture to show now; a null image when there is none (yet).
    QImage image(Kind kind) const;

Q_SIGNALS:
    // A picture arrived or went.
    void changed();

private:
    struct Slot {
        QString key;  // Core and theme of the picture wanted; empty when none is
        QString serverUrl;
        bool fetching = false;
        QTimer* retry = nullptr;  // runs after a failed fetch
    };

    Slot& slot(Kind kind) { return kind == Kind::logo ? logo_ : background_; }
    void want(Kind kind, const QString& key, const QString& serverUrl);
    void fetch(Kind kind);
    QCoro::Task<> load(Kind kind, QString key, QString serverUrl);

    const Timings& timings_;
    Slot logo_;
    Slot background_;
    QHash<QString, QImage> cache_;  // by kind, Core and theme
};

}  // namespace vorn
