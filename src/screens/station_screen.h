#pragma once

#include "models/station_type.h"
#include "screens/station_screen_model.h"

#include <QCoroTask>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace vorn {

class AppState;
class StandaloneStore;
class Button;
class NavigationBar;
class RenderScheduler;
class Spinner;
class ThemedLabel;

// The theme's background image, scaled to cover the whole area and cropped,
// over the palette's background colour.
class StationBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit StationBackdrop(QWidget* parent = nullptr);

    void setImage(const QPixmap& image);
    const QPixmap& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap image_;
    QPixmap scaled_;  // the image cropped to the current size
};

// What a station without data shows while the Core cannot be reached.
class DisconnectedPanel : public QWidget {
    Q_OBJECT
public:
    explicit DisconnectedPanel(AppState& state, QWidget* parent = nullptr);

    void setView(const DisconnectedPanelView& view);
    ThemedLabel* message() const { return message_; }
    Spinner* spinner() const { return spinner_; }
    Button* relaunchButton() const { return relaunch_; }
    Button* retryButton() const { return retry_; }

private:
    ThemedLabel* message_;
    Spinner* spinner_;
    Button* relaunch_;
    Button* retry_;
};

// The frame around the station a device works as: keeps the Core polled while it
// is on screen, carries the navigation bar (offline mark, event logo, station
// name, settings), the theme's background, the status banners above the station,
// and the idle screensaver and connection pulse around the page. The kiosk is
// shown alone. It follows AppState and replaces the station only when the
// station type changes.
class StationScreen : public QWidget {
    Q_OBJECT
public:
    StationScreen(AppState& state, StandaloneStore& standalone, QWidget* parent = nullptr);
    ~StationScreen() override;

    void renderNow();
    const StationFrame& frame() const { return frame_; }
    // Null while the kiosk is shown alone.
    NavigationBar* navigationBar() const { return bar_; }
    QWidget* offlineIcon() const { return offlineIcon_; }
    StationBackdrop* backdrop() const { return backdrop_; }
    DisconnectedPanel* disconnectedPanel() const { return panel_; }
    // The station screen shown, or null while the disconnected panel stands in.
    QWidget* station() const { return station_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    // Builds the framed page, or the bare kiosk.
    void arrange(bool bare);
    void showStation(std::optional<StationType> type);
    QWidget* makeStation(std::optional<StationType> type);
    void openSettings();
    void showThemeImages();

    AppState& state_;
    StandaloneStore& standalone_;
    QPointer<AppState> stateGuard_;
    QVBoxLayout* layout_;
    StationFrame frame_;
    bool arranged_ = false;
    bool pollingStarted_ = false;

    QWidget* outer_ = nullptr;  // what the layout holds: the wrapped page or the kiosk
    NavigationBar* bar_ = nullptr;
    QWidget* offlineIcon_ = nullptr;
    StationBackdrop* backdrop_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    DisconnectedPanel* panel_ = nullptr;
    QWidget* station_ = nullptr;
    std::optional<StationType> stationType_;
    bool stationMade_ = false;

    qint64 logoKey_ = 0;  // the pictures shown, by their cache keys
    qint64 backgroundKey_ = 0;
    RenderScheduler* renderer_;
};

}  // namespace vorn
