#pragma once

#include "models/station_type.h"
#include "screens/start_screen_model.h"
#include "widgets/keyed_list.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QTimer;
class QVariantAnimation;

namespace vorn {

class AppState;
class Button;
class FrostedCard;
class ModeCard;
class RenderScheduler;
class Spinner;
class StartRadar;
class TextField;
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
    bool isManualEntryOpen() const { return manualOpen_; }
    bool isPairingBusy() const { return pairingBusy_; }
    // Renders now when a change is pending (tests, and before reading the screen).
    void flush();

    TextField* addressField() const { return address_; }
    TextField* codeField() const { return code_; }
    TextField* deviceNameField() const { return deviceName_; }
    // The row of a discovered Core, by its announced name.
    ModeCard* serverRow(const QString& name) const;
    ModeCard* stationRow(StationType type) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildNotFound();
    QWidget* buildConnectFailed();
    QWidget* buildPairing();
    QWidget* buildStations();
    QWidget* buildManualEntry();

    void render();
    void renderServers();
    void renderConnectFailed();
    void renderPairing();
    void setGlowColor(const QColor& color);
    void setManualOpen(bool open);
    void onDiscovery(const QList<DiscoveredServer>& servers);

    void rescan();
    void connectManually();
    void onCodeEdited(const QString& text);
    QCoro::Task<> submitPairing();
    void updateEdgeGlow();
    // Stops discovery and the timers: the screen is going.
    void leave();

    AppState& state_;
    RenderScheduler* renderer_;
    QList<DiscoveredServer> discovered_;
    bool notFoundElapsed_ = false;
    bool manualOpen_ = false;
    bool pairingBusy_ = false;
    StartView view_;
    bool rendered_ = false;
    bool left_ = false;

    QTimer* notFoundTimer_;
    QTimer* retryTimer_;
    QVariantAnimation* ripple_;
    QVariantAnimation* glow_;
    QVariantAnimation* glowShift_ = nullptr;
    QPointer<QVariantAnimation> manualFade_;
    double glowIntensity_ = 0;
    QColor glowColor_;   // the radial glow, shifting to the phase colour
    QColor edgeColor_;   // the edge glow, the phase colour

    FrostedCard* card_;
    StartRadar* radar_;
    QWidget* connectedLine_;
    ThemedLabel* title_;
    ThemedLabel* subtitle_;
    ThemedLabel* detail_;
    Spinner* connecting_;
    KeyedList<QString>* servers_;
    QWidget* notFound_;
    QWidget* connectFailed_;
    Button* relaunch_;
    Button* retry_;
    QWidget* pairing_;
    TextField* code_;
    TextField* deviceName_;
    ThemedLabel* pairingError_;
    Button* pair_;
    QWidget* stations_;
    QList<ModeCard*> stationRows_;
    QWidget* manualEntry_;
    Button* manualToggle_;
    QWidget* manualPanel_;
    TextField* address_;
    Button* changeServer_;
};

}  // namespace vorn
