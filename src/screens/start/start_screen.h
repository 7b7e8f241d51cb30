#pragma once

#include "kit/keyed_list.h"
#include "models/station_type.h"
#include "screens/start/manual_entry.h"
#include "screens/start/pairing_form.h"
#include "screens/start/start_screen_model.h"

#include <QPixmap>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace vorn {

class AppState;
class Button;
class ConnectedLine;
class FrostedCard;
class LoopClock;
class ModeCard;
class RenderScheduler;
class Spinner;
class StartRadar;
class ThemedLabel;

// Takes a Coordinated station from nothing to a working connection: finds the
// Core (or lets the user pick one or type its address), says why a known Core
// cannot be reached and offers a relaunch, takes the pairing code, and lets the
// user choose the station's job. It changes nothing itself: every action calls
// AppState, and the screen redraws from AppState on every change.
class StartScreen : public QWidget {
    Q_OBJECT
public:
    explicit StartScreen(AppState& state, QWidget* parent = nullptr);
    ~StartScreen() override;

    // What the screen shows now (after a pending render).
    const StartView& view() const { return view_; }
    StartPhase phase() const { return view_.phase; }
    bool isManualEntryOpen() const { return manualEntry_->isOpen(); }
    bool isPairingBusy() const { return pairing_->isBusy(); }
    // Renders now when a change is pending (tests, and before reading the screen).
    void flush();

    TextField* addressField() const { return manualEntry_->addressField(); }
    TextField* codeField() const { return pairing_->codeField(); }
    TextField* deviceNameField() const { return pairing_->deviceNameField(); }
    // The row of a discovered Core, by its announced name.
    ModeCard* serverRow(const QString& name) const;
    ModeCard* stationRow(StationType type) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildNotFound();
    QWidget* buildConnectFailed();
    QWidget* buildStations();

    void render();
    void renderServers();
    void renderConnectFailed();
    void setGlowColor(const QColor& color);
    void onDiscovery(const QList<DiscoveredServer>& servers);

    void rescan();
    void updateEdgeGlow();
    // Stops discovery and the timers: the screen is going.
    void leave();

    AppState& state_;
    RenderScheduler* renderer_;
    QList<DiscoveredServer> discovered_;
    bool notFoundElapsed_ = false;
    StartView view_;
    bool rendered_ = false;
    bool left_ = false;

    QTimer* notFoundTimer_;
    QTimer* retryTimer_;
    LoopClock* ripple_;
    LoopClock* glow_;
    QVariantAnimation* glowShift_ = nullptr;
    double glowIntensity_ = 0;
    QColor glowColor_;   // the radial glow, shifting to the phase colour
    QColor edgeColor_;   // the edge glow, the phase colour
    QPixmap background_;     // the backdrop and the radial glow, at the current size
    QColor backgroundGlow_;  // the radial glow's colour in background_

    FrostedCard* card_;
    StartRadar* radar_;
    ConnectedLine* connectedLine_;
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    ThemedLabel* detail_;
    Spinner* connecting_;
    KeyedList<QString>* servers_;
    QWidget* notFound_;
    QWidget* connectFailed_;
    Button* relaunch_;
    Button* retry_;
    PairingForm* pairing_;
    QWidget* stations_;
    QList<ModeCard*> stationRows_;
    ManualEntry* manualEntry_;
    Button* changeServer_;
};

}  // namespace vorn
