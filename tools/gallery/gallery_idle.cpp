/*
 * Shows the idle screensaver with a picture, with a themed card and with no theme at all. Each
 * entry goes through screensaver(), which replaces the fixture's state with one whose idle times
 * are tiny, then sets overrides, station type and theme data, and only then reads the facts for
 * the widget. That order matters, because settings made on the earlier state would be lost with
 * it.
 */
#include "gallery.h"
#include "screens/station/station_screen_model.h"
#include "widgets/idle_screensaver.h"

#include <QDir>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace vorn::gallery {

namespace {

using namespace std::chrono_literals;

// A wide picture, so that the cut of "cover" shows at the sides.
QString paintedPicture(Fixture& f)
{
    // Scaled to fill the default 1024 x 768, the picture becomes 1536 x 768, so 512 pixels of its
    // width do not fit.
    QImage image(1600, 800, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 800);
    sky.setColorAt(0, QColor("#0B1D3A"));
    sky.setColorAt(1, QColor("#3C6E9F"));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#F4F1E8"));
    painter.drawEllipse(QPointF(1180, 220), 90, 90);
    painter.setBrush(QColor("#E9EEF5"));
    painter.drawRect(0, 620, 1600, 180);
    painter.setBrush(QColor("#1F4D2E"));
    // Draws ten triangles, from x = 60 to x = 1590; the right edge of the image cuts the last one.
    // Their feet at 640 lie 20 pixels inside the pale ground that starts at 620.
    for (int x = 60; x < 1600; x += 170) {
        painter.drawPolygon(QPolygonF({QPointF(x, 640), QPointF(x + 60, 420), QPointF(x + 120, 640)}));
    }
    // Painting has to be finished before the image is saved.
    painter.end();
    const QString path = QDir(f.platform.system.applicationSupportDir()).filePath("winter.png");
    image.save(path);
    return path;
}

// The idle copy is given for camera alone, so screensaver() must set the camera station type for
// it to apply.
ServerTheme winterTheme()
{
    return ServerTheme::fromJson(json::parse(R"({
        "id": "winter", "name": "Winter", "appearanceMode": "system",
        "light": {"bg": "#F6EFE6", "panel": "#FFFFFF", "heading": "#8B1E2D", "accent": "#B3243A"},
        "dark": {"bg": "#15161A", "panel": "#23252B", "heading": "#F4D9A0", "accent": "#E0A43B"},
        "idleCopy": {"camera": {"title": "Photos with Santa",
                                "subtitle": "Santa is feeding the reindeer. Back in a few minutes!",
                                "icon": "🎅"}}})"));
}

// The screensaver over a plain page, set to come up at once.
QWidget* screensaver(Fixture& f, QStringList pictures, std::optional<ServerTheme> theme)
{
    Timings timings;
    // With a minute of 1 ms, the timeout of 1 minute set below passes after about 1 ms, well
    // within the settle time.
    timings.idleMinute = 1ms;
    timings.idleTransition = 0ms;
    f.state = std::make_unique<AppState>(f.platform.services(), timings);
    LocalOverrides overrides;
    overrides.idleEnabled = true;
    overrides.idleTimeoutMinutes = 1;
    f.state->settings().setOverrides(overrides);
    f.state->settings().setStationType(StationType::camera);
    f.state->themeState().setData(
        {.theme = std::move(theme), .catalog = {}, .idleImages = std::move(pictures)});
    auto* saver = new IdleScreensaver(f.state->timings(), new QLabel(QStringLiteral("Station page")));
    saver->setFacts(idleFacts(*f.state));
    return saver;
}

}  // namespace

VORN_GALLERY({.screen = "idle",
              .state = "slideshow",
              .build = [](Fixture& f) { return screensaver(f, {paintedPicture(f)}, winterTheme()); },
              .settle = 400ms});

VORN_GALLERY({.screen = "idle",
              .state = "card",
              .build = [](Fixture& f) { return screensaver(f, {}, winterTheme()); },
              .settle = 300ms});

VORN_GALLERY({.screen = "idle",
              .state = "card-no-theme",
              .build = [](Fixture& f) { return screensaver(f, {}, std::nullopt); },
              .settle = 300ms});

VORN_GALLERY({.screen = "idle",
              .state = "card-narrow",
              .size = {480, 800},
              .build = [](Fixture& f) { return screensaver(f, {}, winterTheme()); },
              .settle = 300ms});

}  // namespace vorn::gallery
