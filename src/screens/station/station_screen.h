#pragma once

#include "models/station_type.h"
#include "screens/station/station_screen_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace vorn {

class AppState;
class StandaloneStore;
class CloudBanner;
class ConnectionPulseBorder;
class DisconnectedPanel;
class IdleScreensaver;
class NavigationBar;
class OfflineBanner;
class RenderScheduler;
class StationBackdrop;

// The frame around the station a device works as: keeps the Core polled while it
// is on screen, carries the navigation bar (offline mark, event logo, station
// name, settings), the theme's background, the status banners above the station,
// and the idle screensaver and connection pulse around the page. The kiosk is
// shown alone. It follows AppState, hands the status pieces their facts on every
// render, and replaces the station only when the station type changes. Which
// screen a station type shows comes from the station registry.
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
    void renderStatus();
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
    OfflineBanner* offlineBanner_ = nullptr;
    CloudBanner* cloudBanner_ = nullptr;
    IdleScreensaver* idle_ = nullptr;
    ConnectionPulseBorder* pulse_ = nullptr;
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
